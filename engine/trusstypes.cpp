// The rules that follow from a truss scheme: which types are offered, their
// panel counts, which member groups and end panels they have, and when their
// diagonals are implausibly steep.
#include "engine.h"

namespace pellidor {

namespace {

constexpr int kLastOfferedType = 4;
constexpr int kLastTypeWithLowerChordLoads = 5;
constexpr double kSteepSlope = 2.2; // tan of about 65.6 degrees

// Type 3, the scheme without verticals, also has no end panels of their own
// and takes any panel count.
constexpr int kTypeWithoutVerticals = 3;

} // namespace

bool isOfferedTrussType(int trussType)
{
    return trussType >= 1 && trussType <= kLastOfferedType;
}

bool hasLowerChordLoads(int trussType)
{
    return trussType >= 1 && trussType <= kLastTypeWithLowerChordLoads;
}

PanelCountRange offeredPanelCounts(int trussType)
{
    if (!hasVerticals(trussType))
        return {2, kMaxPanelCount, 1};
    return {4, kMaxPanelCount, 2};
}

bool isOfferedPanelCount(int trussType, int panelCount)
{
    const PanelCountRange range = offeredPanelCounts(trussType);
    return panelCount >= range.First && panelCount <= range.Last &&
           (panelCount - range.First) % range.Step == 0;
}

bool hasVerticals(int trussType)
{
    return trussType != kTypeWithoutVerticals;
}

bool takesEndPanelLength(int trussType)
{
    return hasVerticals(trussType);
}

bool endPanelsTooLong(int trussType, double span, double endPanel)
{
    return takesEndPanelLength(trussType) && endPanel > 0 && !(2 * endPanel < span);
}

bool diagonalsTooSteep(int trussType, double span, double height, double endPanel,
                       int panelCount)
{
    const double slope = checkedDiv(height * panelCount, span);
    if (!takesEndPanelLength(trussType))
        return slope > 2 * kSteepSlope; // diagonals over half a panel
    return slope > kSteepSlope || checkedDiv(height, endPanel) > kSteepSlope;
}

} // namespace pellidor
