// The truss analysis engine: the records through which the program talks to
// the solvers and the member checks, and the engine's public procedures.
// Pure computation: no windows, no files; messages go to a MessageSink.
#pragma once

#include "messagesink.h"
#include "numtext.h"
#include "runerror.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellidor {

// ---- Truss model ----------------------------------------------------------

// Out-of-plane bracing of a chord.
enum BracingCode : std::int16_t {
    BracingEveryNode = 1,
    BracingEverySecondNode = 2,
    BracingEndsAndMidSpan = 3,
    BracingEndsOnly = 4,
};

// The most upper-chord panels a truss may have; the solvers report a count
// beyond it (or below the scheme's least) as an error.
inline constexpr int kMaxPanelCount = 30;

// The design of one truss as the engine takes it. Load arrays count from 0
// from the left end of their chord; loads are positive downward.
struct TrussInput {
    std::int32_t TrussType = 1;
    double Span = 0.0;               // m
    double Height = 0.0;             // m
    double SupportPanelLength = 0.0; // m
    std::int32_t PanelCount = 0;     // upper-chord panels
    std::vector<double> Pup;         // t, upper-chord nodes
    std::vector<double> Qup;         // t/m, upper-chord panels
    std::vector<double> Pdwn;        // t, lower-chord nodes
    std::vector<double> Qdwn;        // t/m, lower-chord panels
    std::int16_t UpPoyasBracing = BracingEverySecondNode;
    std::int16_t DownPoyasBracing = BracingEverySecondNode;
};

// Square matrix of member forces by joint pair, joints counted from 1.
class ForceMatrix {
public:
    ForceMatrix() = default;
    explicit ForceMatrix(int jointCount)
        : n_(jointCount), cells_(static_cast<std::size_t>(jointCount) * jointCount, 0.0)
    {
    }
    int size() const { return n_; }
    double& at(int a, int b) { return cells_[index(a, b)]; }
    double at(int a, int b) const { return cells_[index(a, b)]; }
    // Every cell, row by row.
    std::span<double> cells() { return cells_; }

private:
    std::size_t index(int a, int b) const
    {
        if (a < 1 || a > n_ || b < 1 || b > n_)
            raise(ErrNo::SubscriptOutOfRange);
        return static_cast<std::size_t>(a - 1) * n_ + (b - 1);
    }
    int n_ = 0;
    std::vector<double> cells_;
};

// What every solver returns. Node-load arrays count from 0; the force lists
// hold members 1.. left to right (element k is list[k-1]).
struct TrussResult {
    std::int32_t NodeCount = 0;
    double Alpha = 0.0; // rad, support diagonals
    double Beta = 0.0;  // rad, inner diagonals
    double PanelLength = 0.0;
    double SupportDiagonalLength = 0.0;
    double DiagonalLength = 0.0;
    std::vector<double> UpperNodeLoads;
    std::vector<double> LowerNodeLoads;
    double Ra = 0.0;
    double Rb = 0.0;
    ForceMatrix Forces;
    std::vector<double> UpperChordForces;
    std::vector<double> LowerChordForces;
    std::vector<double> DiagonalForces; // first and last are the support diagonals
    std::vector<double> VerticalForces;
    bool EquilibriumOk = false;
    double UpperChordTotalLength = 0.0;
    double LowerChordTotalLength = 0.0;
    double SupportDiagonalsTotalLength = 0.0;
    double DiagonalsTotalLength = 0.0;
    double VerticalsTotalLength = 0.0;
};

// ---- Sections -------------------------------------------------------------

// One rolled profile of the catalogue. Texts are the catalogue's fixed-width
// fields decoded to UTF-8, trailing blanks kept (15 and 50 characters).
struct ProfileRecord {
    std::string Name;
    std::string Type;
    double B = 0.0, H = 0.0, t = 0.0, s = 0.0, r1 = 0.0, r2 = 0.0; // mm
    double A = 0.0;              // cm²
    double Jy = 0.0, Jz = 0.0;   // cm⁴
    double P = 0.0;
    double Wy = 0.0, Wz = 0.0;   // cm³
    double y0 = 0.0, z0 = 0.0;   // mm
};

// One catalogue family: its 50-character name and its profiles, counted from 1
// (element k is Profiles[k-1]).
struct ProfileFamily {
    std::string Name;
    std::vector<ProfileRecord> Profiles;
};

// The in-memory catalogue (the main window's ProfileFamilies): all families of the index file, counted from 1 (element i is [i-1]).
using ProfileFamilyList = std::vector<ProfileFamily>;

// Section layout of a member group.
enum SectKind : std::int32_t {
    SingleAngle = 1,
    AnglesTeeLongLegInPlane = 2,
    AnglesTeeLongLegOutOfPlane = 3,
    AnglesCross = 4,
    Channel = 5,
    IBeam = 6,
    TeeSection = 7,
    ChannelsAsI = 8,
    TubeHeightInPlane = 9,
    TubeHeightOutOfPlane = 10,
    RoundTube = 11,
};
inline constexpr int kSectKindCount = 11;

inline bool isPairedLayout(int sectKind)
{
    return sectKind == AnglesTeeLongLegInPlane || sectKind == AnglesTeeLongLegOutOfPlane ||
           sectKind == AnglesCross || sectKind == ChannelsAsI;
}

// The section chosen for one member group.
struct MemberSection {
    std::int32_t FamilyIndex = 1; // into ProfileFamilies, from 1
    std::int32_t SizeIndex = 1;   // within the family, from 1
    double Gap = 0.0;             // mm, between paired profiles
    bool Paired = false;
    ProfileRecord Profile;
    std::int32_t SectKind = SingleAngle;
};

// The five member groups. Four orders are in use; each has its own names.
// Section order: the fields of SectionSet.
enum class SectionGroup { UpperChord = 0, LowerChord, Diagonals, SupportDiagonals, Verticals };
// Check order: the blocks of CheckResult.
enum class CheckGroup { UpperChord = 0, LowerChord, Verticals, Diagonals, SupportDiagonals };
inline constexpr int kGroupCount = 5;

// The member groups in each of the four orders. Element i of an order is the
// group at position i (counted from 0) of that order.
inline constexpr std::array<SectionGroup, kGroupCount> kSectionOrder{
    SectionGroup::UpperChord, SectionGroup::LowerChord, SectionGroup::Diagonals,
    SectionGroup::SupportDiagonals, SectionGroup::Verticals};
inline constexpr std::array<SectionGroup, kGroupCount> kCheckOrder{
    SectionGroup::UpperChord, SectionGroup::LowerChord, SectionGroup::Verticals,
    SectionGroup::Diagonals, SectionGroup::SupportDiagonals};
// Display order on screen: display index i (1..5) shows kDisplayOrder[i - 1].
inline constexpr std::array<SectionGroup, kGroupCount> kDisplayOrder{
    SectionGroup::UpperChord, SectionGroup::LowerChord, SectionGroup::Diagonals,
    SectionGroup::Verticals, SectionGroup::SupportDiagonals};
// The order of the five section blocks in the parameter file.
inline constexpr std::array<SectionGroup, kGroupCount> kParamFileOrder{
    SectionGroup::UpperChord, SectionGroup::LowerChord, SectionGroup::SupportDiagonals,
    SectionGroup::Diagonals, SectionGroup::Verticals};

// The check block of a section group.
CheckGroup checkGroupOf(SectionGroup group);
// The group shown at display index 1..5; raises SubscriptOutOfRange otherwise.
SectionGroup displayGroup(int displayIndex);
// The display index (1..5) of a group.
int displayIndexOf(SectionGroup group);

struct SectionSet {
    MemberSection UpperChord;
    MemberSection LowerChord;
    MemberSection Diagonals;
    MemberSection SupportDiagonals;
    MemberSection Verticals;

    MemberSection& operator[](SectionGroup g);
    const MemberSection& operator[](SectionGroup g) const;
};

// ---- Checks ---------------------------------------------------------------

// The six steel values of a check, read afresh from the design by every run.
struct SteelValues {
    double Ry = 0.0;               // MPa, design resistance
    double YoungModulus = 0.0;     // MPa
    double Yc = 0.0;               // working-condition factor
    double Gn = 0.0;               // reliability factor
    double Density = 0.0;          // t/m³
    double LimitSlenderness = 0.0; // the user's limit
};

struct SectionProps {
    double A = 0.0;    // cm²
    double JIn = 0.0;  // cm⁴, buckling in the truss plane
    double JOut = 0.0; // cm⁴, buckling out of the plane
};

struct LimitFlex {
    double Compression = 0.0;
    double TensionChords = 0.0;
    double TensionOther = 0.0;
};

struct ExtremeValue {
    double Value = 0.0;
    std::int32_t Index = 0; // 1-based position in its list; 0 when cleared
};

struct GroupCheck {
    double AlphaIn = 0.0, AlphaOut = 0.0;
    double FlexIn = 0.0, FlexOut = 0.0;
    double FlexCondIn = 0.0, FlexCondOut = 0.0;
    double PhiIn = 0.0, PhiOut = 0.0;
    SectionProps Section;
    double CoefStrength = 0.0;
    double CoefStabilityIn = 0.0, CoefStabilityOut = 0.0;
    double CoefFlexIn = 0.0, CoefFlexOut = 0.0;
    LimitFlex LimitIn, LimitOut;
    ExtremeValue MaxAbsForce;
    ExtremeValue MinForce;
    double LefIn = 0.0, LefOut = 0.0; // m
    double CoefUserFlexIn = 0.0, CoefUserFlexOut = 0.0;
};

struct CheckResult {
    GroupCheck UpperChord;
    GroupCheck LowerChord;
    GroupCheck Verticals;
    GroupCheck Diagonals;
    GroupCheck SupportDiagonals;
    double Mass = 0.0; // t; read it through checkedMass
    // False when the check ended in an error and the record is the zero
    // record: its zero coefficients are then no pass, and its mass of 0 no
    // mass.
    bool Succeeded = false;

    GroupCheck& operator[](CheckGroup g);
    const GroupCheck& operator[](CheckGroup g) const;
};

// The truss mass (t) the member checks found; none where they ended in an
// error, since the trap hands back the zero record.
inline std::optional<double> checkedMass(const CheckResult& checks)
{
    return checks.Succeeded ? std::optional<double>(checks.Mass) : std::nullopt;
}

// The copies a report keeps of what it reported, with its document: full
// copies taken after the analysis run; the drawings are made from them.
struct ReportCopies {
    TrussInput ReportInput;
    TrussResult ReportResult;
    CheckResult ReportChecks;
    SectionSet ReportSections;
};

} // namespace pellidor

namespace pellidor {

// ---- Procedures -----------------------------------------------------------
// The solvers, the dispatcher and CheckStress trap their own run-time errors,
// report them through the sink and return their neutral value (the zero
// record); the steps they are built from raise RunError instead.

// The solver dispatcher: solves truss types 1..4; 5..10 give the zero result
// silently; any other type is reported. Negligible forces come out as exactly
// 0 (zeroNegligibleForces).
TrussResult CalcNorvex(const TrussInput& input, MessageSink& sink);

// A member force of at most this fraction of the scale of the truss's
// loading (the larger of its largest member force and the sum of its node
// loads' sizes) is what the joint-by-joint subtractions leave of a member
// that carries nothing. The node loads count because loads standing over the
// supports alone leave nothing but such residue in every member.
inline constexpr double kNegligibleForce = 1e-9;

// Stores every negligible force of the result's force lists and force matrix
// as exactly 0; the scale is taken from the result's force lists and node
// loads.
void zeroNegligibleForces(TrussResult& result);

// The member design checks of all five groups and the truss mass. A
// negligible force (kNegligibleForce) counts as no force, also in a result
// that did not come from the dispatcher. After an error the record is the zero record with
// Succeeded false.
CheckResult CheckStress(const TrussInput& input, const TrussResult& result,
                        const SteelValues& steel, const SectionSet& sections, bool dynamicLoads,
                        MessageSink& sink);

// The deflection (m) of the upper (true) or lower chord by the unit-load
// method: the node value of the largest size, with its sign (positive
// downward, negative upward; a rise as large as the largest sag gives the
// sag). Shows nothing; failing steps are skipped.
double CalcMaxProgib(const TrussInput& input, const TrussResult& result, const CheckResult& checks,
                     bool upperChord, double E);

// N of a deflection limit text "1 / N": the whole number from its fifth
// character on, read with the locale's decimal separator. Raises TypeMismatch
// when that is no whole number and Overflow when it does not fit a 32-bit
// whole number.
int DeflectionLimitDenominator(const std::string& limitText);

// The deflection of a chord against span / N of the limit: its size counts,
// whichever way the chord moves.
struct DeflectionResult {
    double deflection = 0.0; // m, with its sign: negative is upward
    double allowed = 0.0;    // m
    bool exceeded() const { return std::abs(deflection) > allowed; }
};

// The deflection check of the results window, the main window and the
// report: CalcMaxProgib, then the limit read. None when the member checks
// ended in an error: without the sections' areas the deflection would read
// 0, a pass; the limit is then not read. Raises when the deflection is no
// number, the limit text gives no N or N is 0.
std::optional<DeflectionResult> CheckDeflection(const TrussInput& input, const TrussResult& result,
                                                const CheckResult& checks, bool upperChord,
                                                double E, const std::string& limitText);

// What the results window and the report say where the member checks ended
// in an error: in place of the coefficients (and of the values behind them),
// of the deflection, and of the mass with the reactions that include it.
inline constexpr const char* kMemberChecksNotDone = "Проверка элементов фермы не выполнена";
inline constexpr const char* kDeflectionNotComputed =
    "Прогиб не вычислен: проверка элементов фермы не выполнена";
inline constexpr const char* kMassNotComputed =
    "Масса не вычислена: проверка элементов фермы не выполнена";

// The solvers of truss types 1..4. Each traps its own errors under its own
// name ("CalcNorvex1" ..) and then returns the zero result.
TrussResult CalcNorvex1(const TrussInput& input, MessageSink& sink);
TrussResult CalcNorvex2(const TrussInput& input, MessageSink& sink);
TrussResult CalcNorvex3(const TrussInput& input, MessageSink& sink);
TrussResult CalcNorvex4(const TrussInput& input, MessageSink& sink);

// The truss's own weight as the panel loads carry it: while Added, Load (t/m)
// is included once in every panel load of both chords.
struct OwnWeightInLoads {
    bool Added = false;
    double Load = 0.0;
};

struct SupportReactions {
    double Ra = 0.0; // t, left support, upward
    double Rb = 0.0; // t, right support, upward
};

// The reactions of the user's loads alone: the solved ones when the own weight
// is not in the loads, else those of the input solved once more without it
// (zeros when that solve fails). Shows nothing.
SupportReactions reactionsOfUserLoads(const TrussInput& input, const TrussResult& result,
                                      const OwnWeightInLoads& ownWeight);

// The reactions the results show "without" and "with" the truss's mass, and
// the mass. With the own weight in the solved loads, the solved reactions are
// those "with" and userLoads (reactionsOfUserLoads) those "without"; else the
// solved ones are "without" and "with" adds half the mass to each support.
// Where the member checks ended in an error there is no mass, and so no
// reactions "with" it; those "without" do not depend on it and stand.
struct MassAndReactions {
    double Mass = 0.0; // t
    SupportReactions With;
};
struct ReactionsAndMass {
    SupportReactions Without;
    std::optional<MassAndReactions> WithMass; // none after a failed check
};
ReactionsAndMass reactionsWithoutAndWithMass(const TrussResult& result, const CheckResult& checks,
                                             bool ownWeightInLoads,
                                             const SupportReactions& userLoads);

// ---- Truss types ----------------------------------------------------------
// What follows from a truss scheme, kept here once for every layer.

// Sizes of the four load arrays that the solver of a truss type reads (the
// bounds the main window gives its load arrays). Type 5, drawn but neither
// solved nor offered, has lower-chord arrays too; the other types without a
// solver get empty lower-chord arrays.
struct LoadArraySizes {
    int Pup = 0, Qup = 0, Pdwn = 0, Qdwn = 0;
};
LoadArraySizes loadArraySizes(int trussType, int panelCount);

// The types the window offers and the engine solves: 1..4.
bool isOfferedTrussType(int trussType);
// Whether the lower-chord load arrays of a type have bounds of their own
// (types 1..5); the arrays of other types keep whatever bounds they have.
bool hasLowerChordLoads(int trussType);

// The panel counts a type is offered with: First, First + Step, .. Last.
// Type 3, whose diagonals span half a panel, takes every count from 2; the
// others take even counts from 4.
struct PanelCountRange {
    int First = 0;
    int Last = 0;
    int Step = 1;
    bool operator==(const PanelCountRange&) const = default;
};
PanelCountRange offeredPanelCounts(int trussType);
bool isOfferedPanelCount(int trussType, int panelCount);

// Every truss type but 3 has verticals. Type 3's solver gives all-zero
// vertical forces, and the checks, the result windows and the report leave
// them out.
bool hasVerticals(int trussType);
// Whether the end panels take the length the user gives; type 3's end panels
// are regular panels of span / panel count.
bool takesEndPanelLength(int trussType);
// Whether the given end panels leave no room for the inner panels: a type
// that takes their length, a length given (positive) and two of them not
// shorter than the span. The inner panel (span - 2 × end panel) / (n - 2)
// would be 0 or negative.
bool endPanelsTooLong(int trussType, double span, double endPanel);
// Whether the diagonals are steeper than about 65 degrees: height × panel
// count / span above 2.2 (4.4 for type 3, whose diagonals span half a panel)
// or, where the end panels have a length of their own, height / end panel
// above 2.2. The lengths must be positive.
bool diagonalsTooSteep(int trussType, double span, double height, double endPanel,
                       int panelCount);

// ---- Chord layout and node positions --------------------------------------

// How a truss type divides one of its chords, in whatever unit its lengths
// were given: where the chord's first node stands (from the left end of the
// upper chord), its panels, and whether it ends over the right support.
struct ChordLayout {
    double start = 0.0;
    int panels = 0;
    bool endPanels = false;  // the first and the last panel have a length of their own
    double endPanel = 0.0;
    double panel = 0.0;      // every panel that is no end panel
    bool toRightSupport = false;

    // The length of panel i, from 0.
    double panelLength(int i) const
    {
        return endPanels && (i == 0 || i == panels - 1) ? endPanel : panel;
    }
    // The longest panel, and the longest run of two neighbouring panels.
    double longestPanel() const;
    double longestTwoPanels() const;
};

// Both chords of a truss over its span.
struct TrussLayout {
    double span = 0.0;
    ChordLayout upper;
    ChordLayout lower;

    // Node k of a chord, from 0: its distance from the left end of the upper
    // chord.
    double nodeX(const ChordLayout& chord, int k) const;
};

// The layout of truss types 1..4 from their span, end panel and regular
// panel, in one unit; none for another type. Type 3 takes no end panel.
std::optional<TrussLayout> trussLayout(int trussType, int panelCount, double span,
                                       double endPanel, double panel);


// A truss node in metres: x from the left end of the upper chord, y up from
// the lower chord.
struct TrussNode {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TrussNode&) const = default;
};

// The nodes of each chord, left to right, in the order the solver numbers
// their loads.
struct TrussNodes {
    std::vector<TrussNode> upper;
    std::vector<TrussNode> lower;
};

// The node positions of truss types 1..4. Raises RunError where the solver
// of the type would: a type outside 1..4 (InvalidCall), a panel count the
// type cannot have (SubscriptOutOfRange) or a zero divisor.
TrussNodes trussNodes(const TrussInput& input);

// ---- Steps of the member checks ------------------------------------------
// No trap of their own: a division by zero, a root of a negative number or an
// overflow raises RunError.

// A, JIn, JOut of a section by its layout; zeros for an unknown layout.
SectionProps GetSectionProps(const MemberSection& section);
// Mass (t) of all five groups: area × total length × density.
double CalcMass(const TrussResult& result, double density, const SectionSet& sections);
double CalcFlex(double length, double A, double J, double mu);      // slenderness
double CalcFlexCond(double lambda, double Ry, double E);            // conditional slenderness
double CalcPhi(double lambdaBar, double Ry, double E);              // buckling coefficient
double CalcAlpha(double N, double Ry, double A, double phi, double Yc); // capped at 1
// Limit slenderness; a non-positive effective length of a layout other than
// the single angle is reported through the sink and gives compression 0.
LimitFlex GetLimitFlex(const MemberSection& section, double alpha, double effectiveLength,
                       bool dynamicLoads, MessageSink& sink);
// Over a force list (element k at [k-1]): the largest absolute value, and the
// smallest value, each with its 1-based index; the first of equals wins.
// An empty list raises SubscriptOutOfRange.
ExtremeValue MaxAbsInArray(const std::vector<double>& list);
ExtremeValue MinInArray(const std::vector<double>& list);
// Elements 2 .. last-1 of a list; fewer than three elements raise.
std::vector<double> InnerElements(const std::vector<double>& list);

// ---- Helpers --------------------------------------------------------------

double MaxOfTwo(double a, double b);
// The largest element of a list whose first element has index lowerBound;
// 0 when the upper index is below 1; an empty list shows the error report
// titled "MaxInArray" and gives 0.
double MaxInArray(const std::vector<double>& list, MessageSink& sink, int lowerBound = 1);
// Keeps the letters (Latin and Cyrillic), digits and the punctuation from "!"
// to ";" of a UTF-8 text; drops blanks and everything else.
std::string FilterChars(std::string_view text);

} // namespace pellidor
