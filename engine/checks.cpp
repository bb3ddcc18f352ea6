// Member design checks of a solved truss by the steel design code: section
// properties, slenderness, buckling, limit slenderness, coefficients of use
// of the five member groups, and the truss mass.
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace pellidor {

namespace {

// Turns a force in t over an area in cm² into MPa.
constexpr double kMPaPerTonnePerCm2 = 98.1;
constexpr const char* kWrongLengthText = "Ошибочное значение длинны стержня (<=0)!";
constexpr const char* kWrongMassText = "Не правильно расчитана масса фермы !";

// Beyond this effective length (m) a compressed member's limit is fixed.
constexpr double kLongMemberLength = 50.0;

} // namespace

// Returns the area and the in-plane and out-of-plane moments of inertia of a member's section.
// Paired profiles add a parallel-axis term A·e² about the gap between them. For example, y0 = 25
// and Gap = 10 give ey = 2.5 + 0.5 = 3.0.
SectionProps GetSectionProps(const MemberSection& section)
{
    const ProfileRecord& p = section.Profile;
    // Distances (cm) from the profile's centroid to the middle of the gap.
    const double ey = p.y0 / 10 + section.Gap / 20;
    const double ez = p.z0 / 10 + section.Gap / 20;
    // Single profiles take the catalogue values as they are. TubeHeightOutOfPlane swaps the two
    // inertias, and an unlisted kind gets a default SectionProps.
    switch (section.SectKind) {
    case SingleAngle:
    case Channel:
    case IBeam:
    case TeeSection:
    case TubeHeightInPlane:
    case RoundTube: return {p.A, p.Jy, p.Jz};
    case TubeHeightOutOfPlane: return {p.A, p.Jz, p.Jy};
    case AnglesTeeLongLegInPlane:
    // For two profiles back to back, the in-plane inertia is twice the profile's own. The
    // out-of-plane inertia adds each profile's offset ey from the gap's middle.
    case ChannelsAsI: return {2 * p.A, 2 * p.Jy, 2 * (p.A * ey * ey + p.Jz)};
    case AnglesTeeLongLegOutOfPlane: return {2 * p.A, 2 * p.Jz, 2 * (p.A * ez * ez + p.Jy)};
    // A cross of two angles shifts both axes, so both inertias take a parallel-axis term.
    case AnglesCross: return {2 * p.A, 2 * (p.A * ez * ez + p.Jy), 2 * (p.A * ey * ey + p.Jz)};
    default: return {};
    }
}

// Sums area × total length over the five groups, giving cm²·m. Dividing by 10000 turns that into
// m³ before the density is applied. For example, 10 cm² over 20 m is 200, which is 0.02 m³, and at
// density 7.85 that gives 0.157.
double CalcMass(const TrussResult& result, double density, const SectionSet& sections)
{
    const struct {
        SectionGroup group;
        double totalLength;
    } groups[] = {
        {SectionGroup::UpperChord, result.UpperChordTotalLength},
        {SectionGroup::LowerChord, result.LowerChordTotalLength},
        {SectionGroup::Diagonals, result.DiagonalsTotalLength},
        {SectionGroup::SupportDiagonals, result.SupportDiagonalsTotalLength},
        {SectionGroup::Verticals, result.VerticalsTotalLength},
    };
    double volume = 0.0; // cm²·m
    for (const auto& g : groups)
        volume += GetSectionProps(sections[g.group]).A * g.totalLength;
    // A negative sum, which needs a negative area, counts as no mass.
    if (volume < 0)
        volume = 0;
    return checkedValue(volume * density / 10000);
}

double CalcFlex(double length, double A, double J, double mu)
{
    // Radius of gyration i = √(J/A). The length in metres times 100 gives centimetres, so J = 100,
    // A = 4, l = 3 m gives i = 5 and a slenderness of 60.
    const double radiusOfGyration = checkedSqrt(checkedDiv(J, A)); // cm
    return checkedDiv(mu * length * 100, radiusOfGyration);
}

double CalcFlexCond(double lambda, double Ry, double E)
{
    // Conditional slenderness λ·√(Ry/E).
    return checkedValue(lambda * checkedSqrt(checkedDiv(Ry, E)));
}

double CalcPhi(double lambdaBar, double Ry, double E)
{
    const double r = checkedDiv(Ry, E);
    const double x = lambdaBar;
    // A zero slenderness gives phi 0, which runChecks reads as "no buckling factor" and skips
    // CalcAlpha.
    if (x <= 0)
        return 0.0;
    // Three formulas by range of the conditional slenderness, all in x and Ry/E. Past 35 the
    // factor is fixed at 0.017.
    if (x <= 2.5)
        return checkedValue(1 - (0.073 - 5.53 * r) * x * std::sqrt(x));
    if (x <= 4.5)
        return checkedValue(1.47 - 13 * r - (0.371 - 27.3 * r) * x + (0.0275 - 5.53 * r) * x * x);
    if (x <= 35)
        return checkedDiv(332, x * x * (51 - x));
    return 0.017;
}

double CalcAlpha(double N, double Ry, double A, double phi, double Yc)
{
    // The share of the buckling resistance used, with the force in t turned into MPa-cm² units. It
    // is capped at 1.
    const double alpha = checkedDiv(N * kMPaPerTonnePerCm2, phi * A * Ry * Yc);
    return alpha > 1 ? 1.0 : alpha;
}

LimitFlex GetLimitFlex(const MemberSection& section, double alpha, double effectiveLength,
                       bool dynamicLoads, MessageSink& sink)
{
    LimitFlex limit;
    // A single angle gets 210 − 60α. Any other compressed member gets 180 − 60α, or a fixed 120
    // beyond 50 m. With α = 0.5 that is 180 and 150.
    if (section.SectKind == SingleAngle) {
        limit.Compression = 210 - 60 * alpha;
    } else if (effectiveLength > kLongMemberLength) {
        limit.Compression = 120;
    } else if (effectiveLength > 0) {
        limit.Compression = 180 - 60 * alpha;
    } else {
        // A zero or negative length reports the error and leaves a compression limit of 0.
        sink.show(kWrongLengthText, kProgramTitle, MsgIcon::Critical);
        limit.Compression = 0;
    }
    // Dynamic loads tighten tension limits to 250 for chord-like members and 350 for the rest.
    // Otherwise both are 400.
    limit.TensionChords = dynamicLoads ? 250 : 400;
    limit.TensionOther = dynamicLoads ? 350 : 400;
    return limit;
}

ExtremeValue MaxAbsInArray(const std::vector<double>& list)
{
    // Indices are 1-based. Only a strictly larger size replaces the value, so a tie keeps the
    // first index: {-3, 2, 3} gives 3 at index 1.
    ExtremeValue extreme{std::abs(at1(list, 1)), 1};
    for (int k = 2; k <= static_cast<int>(list.size()); ++k)
        if (std::abs(list[k - 1]) > extreme.Value)
            extreme = {std::abs(list[k - 1]), k};
    return extreme;
}

ExtremeValue MinInArray(const std::vector<double>& list)
{
    // Same scan for the smallest signed value. A tie keeps the earliest index.
    ExtremeValue extreme{at1(list, 1), 1};
    for (int k = 2; k <= static_cast<int>(list.size()); ++k)
        if (list[k - 1] < extreme.Value)
            extreme = {list[k - 1], k};
    return extreme;
}

std::vector<double> InnerElements(const std::vector<double>& list)
{
    // Fewer than three elements leave nothing between the ends and raise SubscriptOutOfRange.
    if (list.size() < 3)
        raise(ErrNo::SubscriptOutOfRange);
    return {list.begin() + 1, list.end() - 1};
}

namespace {

// The member force lists as the checks take them: a negligible force is no
// force, also in a result made some other way than by the dispatcher.
TrussResult checkedForces(const TrussResult& r)
{
    // Only the force lists and node loads are copied, so zeroing negligible forces never touches
    // the caller's result.
    TrussResult forces;
    forces.UpperChordForces = r.UpperChordForces;
    forces.LowerChordForces = r.LowerChordForces;
    forces.DiagonalForces = r.DiagonalForces;
    forces.VerticalForces = r.VerticalForces;
    forces.UpperNodeLoads = r.UpperNodeLoads;
    forces.LowerNodeLoads = r.LowerNodeLoads;
    zeroNegligibleForces(forces);
    return forces;
}

// What the checks need to know of one member group beside its section.
struct GroupForces {
    CheckGroup block;
    SectionGroup section;
    const std::vector<double>* forces; // none: the scheme has no such members
    bool chordTensionLimit;            // chords and support diagonals
};

struct CheckInput {
    const TrussInput& in;
    const TrussResult& r;
    double Ry, E, Yc, Gn, density;
    const SectionSet& sections;
    bool dynamicLoads;
    double userLimitFlex;
};

// The lower chord's out-of-plane length: between braced nodes.
double lowerChordLefOut(const TrussInput& in, const std::optional<ChordLayout>& lower, double d)
{
    switch (in.DownPoyasBracing) {
    // Without a lower-chord layout, every-node bracing falls back to the panel length d, and
    // every-second-node bracing to 0.
    case BracingEveryNode: return lower ? lower->longestPanel() : d;
    case BracingEverySecondNode: return lower ? lower->longestTwoPanels() : 0.0;
    case BracingEndsAndMidSpan: return in.Span / 2;
    case BracingEndsOnly: return in.Span;
    default: return 0.0;
    }
}

double upperChordLefOut(const TrussInput& in, double d, double a0)
{
    switch (in.UpPoyasBracing) {
    case BracingEveryNode: return MaxOfTwo(d, a0);
    // Every second node braced: the longer of the regular and support panels plus one regular
    // panel.
    case BracingEverySecondNode: return MaxOfTwo(d, a0) + d;
    case BracingEndsAndMidSpan: return in.Span / 2;
    case BracingEndsOnly: return in.Span;
    default: return 0.0;
    }
}

bool atEitherEnd(const ExtremeValue& extreme, const std::vector<double>& list)
{
    return extreme.Index == 1 || extreme.Index == static_cast<int>(list.size());
}

// The panel a chord's largest force acts in: an end panel where it is at
// either end of the chord.
double panelOfLargestForce(const ChordLayout& chord, const GroupCheck& group,
                           const std::vector<double>& forces)
{
    // Reads MaxAbsForce, so it must run after runChecks has found the extremes.
    return chord.endPanels && atEitherEnd(group.MaxAbsForce, forces) ? chord.endPanel : chord.panel;
}

void setEffectiveLengths(const TrussInput& in, const TrussResult& r, CheckResult& c)
{
    const double d = r.PanelLength;
    const double a0 = in.SupportPanelLength;
    const std::optional<TrussLayout> layout =
        trussLayout(in.TrussType, in.PanelCount, in.Span, a0, d);
    // A type without a layout of its own: an upper chord with end panels and
    // no lower chord.
    const ChordLayout upperChord =
        layout ? layout->upper : ChordLayout{0.0, in.PanelCount, true, a0, d, true};
    const std::optional<ChordLayout> lowerChord =
        layout ? std::optional<ChordLayout>(layout->lower) : std::nullopt;

    GroupCheck& upper = c.UpperChord;
    upper.LefIn = panelOfLargestForce(upperChord, upper, r.UpperChordForces);
    upper.LefOut = upperChordLefOut(in, d, a0);

    GroupCheck& lower = c.LowerChord;
    lower.LefIn = lowerChord ? panelOfLargestForce(*lowerChord, lower, r.LowerChordForces) : 0.0;
    lower.LefOut = lowerChordLefOut(in, lowerChord, d);

    // Types without verticals get a vertical length of 0.
    const double verticalLength = hasVerticals(in.TrussType) ? in.Height : 0.0;
    c.Verticals.LefIn = c.Verticals.LefOut = verticalLength;
    c.Diagonals.LefIn = c.Diagonals.LefOut = r.DiagonalLength;
    c.SupportDiagonals.LefIn = c.SupportDiagonals.LefOut = r.SupportDiagonalLength;
}

// The coefficients of one group once its slenderness, phi and limits are known.
void setCoefficients(const CheckInput& x, const GroupForces& g, GroupCheck& b)
{
    // Strength term A·Ry·Yc that both stability coefficients divide into.
    const double resistance = b.Section.A * x.Ry * x.Yc;
    // A negative minimum means the group is compressed. Stability then uses the largest
    // compression with the load factor Gn, and slenderness is judged against the compression
    // limits.
    if (b.MinForce.Value < 0) {
        const double compression = std::abs(b.MinForce.Value) * x.Gn * kMPaPerTonnePerCm2;
        b.CoefStabilityIn = checkedDiv(compression, b.PhiIn * resistance);
        b.CoefStabilityOut = checkedDiv(compression, b.PhiOut * resistance);
        b.CoefFlexIn = checkedDiv(b.FlexIn, b.LimitIn.Compression);
        b.CoefFlexOut = checkedDiv(b.FlexOut, b.LimitOut.Compression);
    } else {
        const auto tensionLimit = [&](const LimitFlex& l) {
            return g.chordTensionLimit ? l.TensionChords : l.TensionOther;
        };
        // In tension there is no buckling. Slenderness is judged against the chord or other
        // tension limit, as the group's flag chooses.
        b.CoefStabilityIn = b.CoefStabilityOut = 0.0;
        b.CoefFlexIn = checkedDiv(b.FlexIn, tensionLimit(b.LimitIn));
        b.CoefFlexOut = checkedDiv(b.FlexOut, tensionLimit(b.LimitOut));
    }
    // The user's own slenderness limit is checked whether the group is in tension or compression.
    b.CoefUserFlexIn = checkedDiv(b.FlexIn, x.userLimitFlex);
    b.CoefUserFlexOut = checkedDiv(b.FlexOut, x.userLimitFlex);
}

// The steps run across all five groups one after another, so that the
// messages come in the same order whatever group fails.
CheckResult runChecks(const CheckInput& x, MessageSink& sink)
{
    const TrussResult& r = x.r;
    CheckResult c;

    // Sections are set for every group, including one the scheme lacks, so later loops can read
    // them without a guard.
    for (SectionGroup g : kCheckOrder)
        c[checkGroupOf(g)].Section = GetSectionProps(x.sections[g]);

    c.Mass = CalcMass(r, x.density, x.sections);
    // A mass of zero or less is reported, set to 0, and the checks go on.
    if (c.Mass <= 0) {
        sink.show(kWrongMassText, kProgramTitle, MsgIcon::Critical);
        c.Mass = 0;
    }

    const bool noVerticals = !hasVerticals(x.in.TrussType);
    const TrussResult forces = checkedForces(r);
    // The support-diagonal group takes the whole diagonal list, ends and inner together. Its inner
    // elements alone form the diagonals group.
    const std::vector<double> innerDiagonals = InnerElements(forces.DiagonalForces);
    const GroupForces groups[kGroupCount] = {
        {CheckGroup::UpperChord, SectionGroup::UpperChord, &forces.UpperChordForces, true},
        {CheckGroup::LowerChord, SectionGroup::LowerChord, &forces.LowerChordForces, true},
        {CheckGroup::Verticals, SectionGroup::Verticals, noVerticals ? nullptr : &forces.VerticalForces, false},
        {CheckGroup::Diagonals, SectionGroup::Diagonals, &innerDiagonals, false},
        {CheckGroup::SupportDiagonals, SectionGroup::SupportDiagonals, &forces.DiagonalForces, true},
    };

    for (const GroupForces& g : groups) {
        if (!g.forces)
            continue;
        GroupCheck& b = c[g.block];
        b.MaxAbsForce = MaxAbsInArray(*g.forces);
        b.MinForce = MinInArray(*g.forces);
        // Only a compressive minimum is kept; otherwise MinForce is reset to its default.
        if (b.MinForce.Value >= 0)
            b.MinForce = {};
    }

    // Strength uses the largest force by size with Gn, over A·Ry·Yc.
    for (const GroupForces& g : groups) {
        GroupCheck& b = c[g.block];
        if (g.forces)
            b.CoefStrength = checkedDiv(b.MaxAbsForce.Value * x.Gn * kMPaPerTonnePerCm2,
                                        b.Section.A * x.Ry * x.Yc);
    }

    // Effective lengths come after the extremes are known, because chord lengths depend on where
    // the largest force acts.
    setEffectiveLengths(x.in, r, c);

    for (const GroupForces& g : groups) {
        GroupCheck& b = c[g.block];
        if (g.forces) {
            // A slenderness factor μ of 1 throughout.
            b.FlexIn = CalcFlex(b.LefIn, b.Section.A, b.Section.JIn, 1);
            b.FlexOut = CalcFlex(b.LefOut, b.Section.A, b.Section.JOut, 1);
        }
    }

    for (const GroupForces& g : groups) {
        GroupCheck& b = c[g.block];
        // This loop and the next run for every group, including one without members, on the values
        // left at their defaults.
        b.FlexCondIn = CalcFlexCond(b.FlexIn, x.Ry, x.E);
        b.PhiIn = CalcPhi(b.FlexCondIn, x.Ry, x.E);
        b.FlexCondOut = CalcFlexCond(b.FlexOut, x.Ry, x.E);
        b.PhiOut = CalcPhi(b.FlexCondOut, x.Ry, x.E);
    }

    for (const GroupForces& g : groups) {
        GroupCheck& b = c[g.block];
        const double compression = std::abs(b.MinForce.Value);
        // A phi of 0 would divide by zero, so alpha stays 0 there.
        b.AlphaIn = b.PhiIn > 0 ? CalcAlpha(compression, x.Ry, b.Section.A, b.PhiIn, x.Yc) : 0.0;
        b.AlphaOut = b.PhiOut > 0 ? CalcAlpha(compression, x.Ry, b.Section.A, b.PhiOut, x.Yc) : 0.0;
    }

    SilentSink silent; // a scheme without verticals has no length to complain about
    for (const GroupForces& g : groups) {
        GroupCheck& b = c[g.block];
        const MemberSection& section = x.sections[g.section];
        MessageSink& limitSink = g.forces ? sink : silent;
        b.LimitIn = GetLimitFlex(section, b.AlphaIn, b.LefIn, x.dynamicLoads, limitSink);
        b.LimitOut = GetLimitFlex(section, b.AlphaOut, b.LefOut, x.dynamicLoads, limitSink);
    }

    // Coefficients come last: they need phi, slenderness, limits and MinForce from all the steps
    // before.
    for (const GroupForces& g : groups)
        setCoefficients(x, g, c[g.block]);
    return c;
}

} // namespace

CheckResult CheckStress(const TrussInput& input, const TrussResult& result,
                        const SteelValues& steel, const SectionSet& sections, bool dynamicLoads,
                        MessageSink& sink)
{
    // CheckInput is filled by position, so this list must follow the order of its fields.
    const CheckInput x{input,         result,       steel.Ry,      steel.YoungModulus,
                       steel.Yc,      steel.Gn,     steel.Density, sections,
                       dynamicLoads,  steel.LimitSlenderness};
    // A run-time error in any step goes to the sink through trap. Succeeded is set only when every
    // step finished, and CheckDeflection gives no result without it.
    return trap(sink, kProgramTitle, [&] {
        CheckResult checks = runChecks(x, sink);
        checks.Succeeded = true;
        return checks;
    });
}

} // namespace pellidor
