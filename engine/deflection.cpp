// The deflection of a chord by the unit-load method: for every node of the
// chord the truss is solved under a unit load there, and the node's
// deflection is the sum over the members of N·n·l/(E·A); the chord's is the
// node value of the largest size. And the check of that deflection against
// the limit the user chose.
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pellidor {

namespace {

// Turns t·m/(cm²·MPa) into metres.
constexpr double kMetresPerTonneMetrePerCm2MPa = 98.1;

// Sum of R(i)·u(i) over i = first..last of two force lists (1-based).
double productSum(const std::vector<double>& R, const std::vector<double>& u, int first, int last)
{
    double sum = 0.0;
    for (int i = first; i <= last; ++i)
        sum += at1(R, i) * at1(u, i);
    return sum;
}

// Sum over the first and the last member of two force lists.
double endsSum(const std::vector<double>& R, const std::vector<double>& u)
{
    const int last = static_cast<int>(R.size());
    return at1(R, 1) * at1(u, 1) + at1(R, last) * at1(u, last);
}

struct Members {
    const TrussInput& input;
    const TrussResult& design;
    const CheckResult& checks;
    double E;
};

// The deflection (m) of the node that carries the unit load of `unit`.
double nodeDeflection(const Members& m, const TrussResult& unit)
{
    const TrussResult& R = m.design;
    const int nU = static_cast<int>(R.UpperChordForces.size());
    const int nL = static_cast<int>(R.LowerChordForces.size());
    const int nV = static_cast<int>(R.VerticalForces.size());
    const int nD = static_cast<int>(R.DiagonalForces.size());
    const TrussInput& in = m.input;
    const double a0 = in.SupportPanelLength;
    const double d = R.PanelLength;
    const std::optional<TrussLayout> layout =
        trussLayout(in.TrussType, in.PanelCount, in.Span, a0, d);
    // A type without a layout of its own: a lower chord of panels d.
    const ChordLayout lower = layout ? layout->lower : ChordLayout{0.0, nL, false, d, d, false};

    const double upperEnds = endsSum(R.UpperChordForces, unit.UpperChordForces);
    const double upperInner = productSum(R.UpperChordForces, unit.UpperChordForces, 2, nU - 1);
    const double lowerEnds = lower.endPanels ? endsSum(R.LowerChordForces, unit.LowerChordForces) : 0.0;
    const double lowerInner = lower.endPanels
                                  ? productSum(R.LowerChordForces, unit.LowerChordForces, 2, nL - 1)
                                  : productSum(R.LowerChordForces, unit.LowerChordForces, 1, nL);
    const double verticals = productSum(R.VerticalForces, unit.VerticalForces, 1, nV);
    const double innerDiagonals = productSum(R.DiagonalForces, unit.DiagonalForces, 2, nD - 1);
    const double supportDiagonals = endsSum(R.DiagonalForces, unit.DiagonalForces);

    const CheckResult& c = m.checks;
    const auto term = [&](double length, const GroupCheck& group, double sum) {
        return checkedDiv(kMetresPerTonneMetrePerCm2MPa * length, group.Section.A * m.E) * sum;
    };
    return checkedValue(term(a0, c.UpperChord, upperEnds) + term(d, c.UpperChord, upperInner) +
                        term(a0, c.LowerChord, lowerEnds) + term(lower.panel, c.LowerChord, lowerInner) +
                        term(in.Height, c.Verticals, verticals) +
                        term(R.DiagonalLength, c.Diagonals, innerDiagonals) +
                        term(R.SupportDiagonalLength, c.SupportDiagonals, supportDiagonals));
}

// The value of the largest size, with its sign; a rise as large as the
// largest sag gives way to the sag.
double largestBySize(const std::vector<double>& deflections)
{
    double sag = 0.0;
    double rise = 0.0;
    for (double value : deflections) {
        sag = std::max(sag, value);
        rise = std::min(rise, value);
    }
    return -rise > sag ? rise : sag;
}

} // namespace

double CalcMaxProgib(const TrussInput& input, const TrussResult& result, const CheckResult& checks,
                     bool upperChord, double E)
{
    // Nothing was solved: no member to sum over; a panel count no solver
    // takes has no unit-load cases either.
    if (result.NodeCount == 0 || input.PanelCount < 2 || input.PanelCount > kMaxPanelCount)
        return 0.0;

    TrussInput unitCase = input;
    const LoadArraySizes sizes = loadArraySizes(input.TrussType, input.PanelCount);
    unitCase.Pup.assign(sizes.Pup, 0.0);
    unitCase.Qup.assign(sizes.Qup, 0.0);
    unitCase.Pdwn.assign(sizes.Pdwn, 0.0);
    unitCase.Qdwn.assign(sizes.Qdwn, 0.0);
    std::vector<double>& chordLoads = upperChord ? unitCase.Pup : unitCase.Pdwn;

    const Members members{input, result, checks, E};
    SilentSink silent;
    std::vector<double> deflections(chordLoads.size(), 0.0);
    for (std::size_t node = 0; node < chordLoads.size(); ++node) {
        chordLoads[node] = 1.0;
        try {
            deflections[node] = nodeDeflection(members, CalcNorvex(unitCase, silent));
        } catch (const RunError&) {
            // A node whose sums cannot be formed keeps deflection 0.
        }
        chordLoads[node] = 0.0;
    }
    return largestBySize(deflections);
}

namespace {

// The text from its fifth character on.
std::string fromFifthCharacter(const std::string& text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isUtf8ContinuationByte(text[i]) && ++characters == 5)
            return text.substr(i);
    return {};
}

} // namespace

int DeflectionLimitDenominator(const std::string& limitText)
{
    std::string number = fromFifthCharacter(limitText);
    // Read as the user's locale writes numbers: its decimal separator only.
    if (decimalSeparator() != '.' && number.find('.') != std::string::npos)
        raise(ErrNo::TypeMismatch);
    for (char& c : number)
        if (c == decimalSeparator())
            c = '.';
    double value = 0.0;
    if (!parseNumber(number, value) || value != std::trunc(value))
        raise(ErrNo::TypeMismatch);
    if (value < -2147483648.0 || value > 2147483647.0)
        raise(ErrNo::Overflow);
    return static_cast<int>(value);
}

std::optional<DeflectionResult> CheckDeflection(const TrussInput& input, const TrussResult& result,
                                                const CheckResult& checks, bool upperChord,
                                                double E, const std::string& limitText)
{
    if (!checks.Succeeded)
        return std::nullopt;
    DeflectionResult check;
    check.deflection = checkedValue(CalcMaxProgib(input, result, checks, upperChord, E));
    check.allowed = checkedDiv(input.Span, DeflectionLimitDenominator(limitText));
    return check;
}

} // namespace pellidor
