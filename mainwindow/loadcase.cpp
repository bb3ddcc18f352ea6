// The load arrays, their bounds, the add and clear commands' work on them and
// the own-weight load.
#include "loadcase.h"

#include "numtext.h"
#include "runerror.h"

#include <array>

namespace pellidor {

namespace {

// Lower-chord panels of a truss type: panelCount / divisor - fewer. Type 5 is
// never offered by the window; re-dimensioning alone knows it.
struct LowerChordRow {
    int trussType;
    int divisor;
    int fewer;
    bool offered;
};

constexpr std::array kLowerChordRows{
    LowerChordRow{1, 1, 0, true},
    LowerChordRow{2, 1, 2, true},
    LowerChordRow{3, 1, 1, true},
    LowerChordRow{4, 2, 1, true},
    LowerChordRow{5, 2, 0, false},
};

std::optional<int> lowerPanels(int trussType, int panelCount, bool offeredOnly)
{
    for (const auto& row : kLowerChordRows)
        if (row.trussType == trussType && (row.offered || !offeredOnly))
            return panelCount / row.divisor - row.fewer;
    return std::nullopt;
}

void redimension(std::vector<double>& values, int bound, double newValue)
{
    if (bound < 0)
        raise(ErrNo::SubscriptOutOfRange);
    values.resize(static_cast<std::size_t>(bound) + 1, newValue);
}

void zeroed(std::vector<double>& values, int bound)
{
    values.clear();
    redimension(values, bound, 0.0);
}

void addToEvery(std::vector<double>& values, double amount)
{
    for (double& value : values)
        value = checkedValue(value + amount);
}

} // namespace

std::optional<int> lowerPanelCount(int trussType, int panelCount)
{
    return lowerPanels(trussType, panelCount, true);
}

std::optional<int> nodeListBound(int trussType, int panelCount, Chord chord)
{
    if (chord == Chord::Upper)
        return panelCount;
    return lowerPanelCount(trussType, panelCount);
}

std::optional<int> panelListBound(int trussType, int panelCount, Chord chord)
{
    if (auto nodes = nodeListBound(trussType, panelCount, chord))
        return *nodes - 1;
    return std::nullopt;
}

std::vector<std::string> numberListItems(std::optional<int> bound)
{
    std::vector<std::string> items;
    for (int i = 0; bound && i <= *bound; ++i)
        items.push_back(std::to_string(i));
    return items;
}

void ReDimLoadArrays(LoadArrays loads, int trussType, int panelCount, OwnWeightState ownWeight)
{
    const double newPanelLoad = ownWeight.Added ? ownWeight.Load : 0.0;
    redimension(loads.Pup, panelCount, 0.0);
    redimension(loads.Qup, panelCount - 1, newPanelLoad);
    if (auto lower = lowerPanels(trussType, panelCount, false)) {
        redimension(loads.Pdwn, *lower, 0.0);
        redimension(loads.Qdwn, *lower - 1, newPanelLoad);
    }
}

std::vector<int> addLoad(LoadArrays loads, LoadKind kind, Chord chord, int k, double value,
                         bool allPanels)
{
    std::vector<double>& values =
        kind == LoadKind::NodeForce ? loads.nodeLoads(chord) : loads.panelLoads(chord);
    std::vector<int> changed;
    if (kind == LoadKind::PanelLoad && allPanels) {
        for (int i = 0; i < static_cast<int>(values.size()); ++i)
            changed.push_back(i);
    } else {
        at0(values, k); // outside the array: the command's error, nothing written
        changed.push_back(k);
    }
    for (int i : changed)
        values[static_cast<std::size_t>(i)] = checkedValue(values[static_cast<std::size_t>(i)] + value);
    return changed;
}

void clearLoads(LoadArrays loads, int trussType, int panelCount)
{
    zeroed(loads.Pup, panelCount);
    zeroed(loads.Qup, panelCount - 1);
    if (auto lower = lowerPanelCount(trussType, panelCount)) {
        zeroed(loads.Pdwn, *lower);
        zeroed(loads.Qdwn, *lower - 1);
    } else {
        loads.Pdwn.assign(loads.Pdwn.size(), 0.0);
        loads.Qdwn.assign(loads.Qdwn.size(), 0.0);
    }
}

std::string zeroForceMessage()
{
    return "Не задана величина силы\rИли значение силы не корректно !";
}

double ownWeightLoadOf(double massTonnes, double upperChordLength, double lowerChordLength)
{
    const double perMetre = checkedDiv(massTonnes, upperChordLength + lowerChordLength);
    return StrToDouble(formatFixed(perMetre, 4));
}

bool AddOwnWeightLoad(LoadArrays loads, OwnWeightState ownWeight, double load)
{
    if (ownWeight.Added && ownWeight.Load == load)
        return false;
    if (ownWeight.Added) {
        addToEvery(loads.Qup, -ownWeight.Load);
        addToEvery(loads.Qdwn, -ownWeight.Load);
    }
    addToEvery(loads.Qup, load);
    addToEvery(loads.Qdwn, load);
    ownWeight.Added = true;
    ownWeight.Load = load;
    return true;
}

bool RemoveOwnWeightLoad(LoadArrays loads, OwnWeightState ownWeight, MessageSink& sink)
{
    if (!ownWeight.Added)
        return false;
    bool subtracted = false;
    if (ownWeight.Load > 0.0) {
        addToEvery(loads.Qup, -ownWeight.Load);
        addToEvery(loads.Qdwn, -ownWeight.Load);
        subtracted = true;
    } else {
        sink.show("Некорректная погонная масса фермы ! \rqMass = " + formatNumber(ownWeight.Load) +
                      "\r Собственный вес фермы не вычтен из общей нагрузки",
                  "chkOwnWeight_Click", MsgIcon::Critical);
        ownWeight.Load = 0.0;
    }
    ownWeight.Added = false;
    return subtracted;
}

} // namespace pellidor
