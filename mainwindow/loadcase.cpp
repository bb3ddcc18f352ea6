// The load arrays, their bounds, the add and clear commands' work on them and
// the own-weight load.
#include "loadcase.h"

#include "numtext.h"
#include "runerror.h"

namespace pellidor {

namespace {

// Sizes below 1 raise a subscript error. A larger size keeps the existing entries and fills only
// the new tail with newValue; a smaller size drops the tail. For example, [5, 6] resized to 4 with
// 2 gives [5, 6, 2, 2].
void redimension(std::vector<double>& values, int size, double newValue)
{
    if (size < 1)
        raise(ErrNo::SubscriptOutOfRange);
    values.resize(static_cast<std::size_t>(size), newValue);
}

void zeroed(std::vector<double>& values, int size)
{
    // Clearing first makes every entry 0, not only the entries added beyond the old size.
    values.clear();
    redimension(values, size, 0.0);
}

void addToEvery(std::vector<double>& values, double amount)
{
    for (double& value : values)
        value = checkedValue(value + amount);
}

// The own weight is taken out only when it was added and is above 0. An added weight of 0 or less
// is left to RemoveOwnWeightLoad's message.
bool ownWeightToTakeOut(const Design& design)
{
    return design.OwnWeight.Added && design.OwnWeight.Load > 0.0;
}

} // namespace

std::optional<int> lowerPanelCount(int trussType, int panelCount)
{
    if (!isOfferedTrussType(trussType))
        return std::nullopt;
    return loadArraySizes(trussType, panelCount).Qdwn;
}

// The upper chord's bound is computed for any truss type. The lower chord has a bound only for
// offered types. The bound is the last 0-based index, size minus 1.
std::optional<int> nodeListBound(int trussType, int panelCount, Chord chord)
{
    if (chord == Chord::Upper)
        return loadArraySizes(trussType, panelCount).Pup - 1;
    if (!isOfferedTrussType(trussType))
        return std::nullopt;
    return loadArraySizes(trussType, panelCount).Pdwn - 1;
}

std::optional<int> panelListBound(int trussType, int panelCount, Chord chord)
{
    if (chord == Chord::Upper)
        return loadArraySizes(trussType, panelCount).Qup - 1;
    if (!isOfferedTrussType(trussType))
        return std::nullopt;
    return loadArraySizes(trussType, panelCount).Qdwn - 1;
}

// A missing bound gives no items, and a bound of -1 (an empty array) also gives none. A bound of 3
// gives "0", "1", "2", "3".
std::vector<std::string> numberListItems(std::optional<int> bound)
{
    std::vector<std::string> items;
    for (int i = 0; bound && i <= *bound; ++i)
        items.push_back(std::to_string(i));
    return items;
}

void ReDimLoadArrays(Design& design, int panelCount)
{
    const int type = design.MainInput.TrussType;
    const LoadArraySizes sizes = loadArraySizes(type, panelCount);
    // While the own weight is added, new panel entries start with its load. A later subtraction
    // from every entry then brings them back to 0 like the older entries.
    const double newPanelLoad = design.OwnWeight.Added ? design.OwnWeight.Load : 0.0;
    redimension(design.MainInput.Pup, sizes.Pup, 0.0);
    redimension(design.MainInput.Qup, sizes.Qup, newPanelLoad);
    if (hasLowerChordLoads(type)) {
        redimension(design.MainInput.Pdwn, sizes.Pdwn, 0.0);
        redimension(design.MainInput.Qdwn, sizes.Qdwn, newPanelLoad);
    }
}

std::vector<int> addLoad(Design& design, int k, double value, bool allPanels)
{
    const bool panelLoad = design.LoadInputKind == LoadKind::PanelLoad;
    std::vector<double>& values =
        panelLoad ? design.panelLoads(design.ActiveChord) : design.nodeLoads(design.ActiveChord);
    std::vector<int> changed;
    // With all panels chosen for panel loads, value is added to every entry and k is ignored. For
    // example, [0, 1] plus 2 gives [2, 3] and returns {0, 1}. Node loads always take only entry k.
    if (panelLoad && allPanels) {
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

void clearLoads(Design& design, int panelCount)
{
    const int type = design.MainInput.TrussType;
    const LoadArraySizes sizes = loadArraySizes(type, panelCount);
    zeroed(design.MainInput.Pup, sizes.Pup);
    zeroed(design.MainInput.Qup, sizes.Qup);
    // Offered types get lower-chord arrays of the new size. Other types keep their lower arrays at
    // their current length, with every entry set to 0.
    if (isOfferedTrussType(type)) {
        zeroed(design.MainInput.Pdwn, sizes.Pdwn);
        zeroed(design.MainInput.Qdwn, sizes.Qdwn);
    } else {
        design.MainInput.Pdwn.assign(design.MainInput.Pdwn.size(), 0.0);
        design.MainInput.Qdwn.assign(design.MainInput.Qdwn.size(), 0.0);
    }
    // Loads cleared to 0 no longer contain an own-weight share, so the flag and the load are
    // reset. Otherwise a later removal would subtract the weight from zeros.
    design.OwnWeight.Added = false;
    design.OwnWeight.Load = 0.0;
}

std::string zeroForceMessage()
{
    return "Не задана величина силы\rИли значение силы не корректно !";
}

// Returns true only when the weight was actually subtracted from both chords' panel loads. After
// any call with the weight added, Added is false, so a second call does nothing and returns false.
bool RemoveOwnWeightLoad(Design& design, MessageSink& sink)
{
    if (!design.OwnWeight.Added)
        return false;
    const bool subtracted = ownWeightToTakeOut(design);
    if (subtracted) {
        addToEvery(design.MainInput.Qup, -design.OwnWeight.Load);
        addToEvery(design.MainInput.Qdwn, -design.OwnWeight.Load);
    } else {
        sink.show("Некорректная погонная масса фермы ! \rqMass = " +
                      formatNumber(design.OwnWeight.Load) +
                      "\r Собственный вес фермы не вычтен из общей нагрузки",
                  "chkOwnWeight_Click", MsgIcon::Critical);
        design.OwnWeight.Load = 0.0;
    }
    design.OwnWeight.Added = false;
    return subtracted;
}

std::vector<double> userPanelLoads(const Design& design, Chord chord)
{
    // The subtraction works on a copy, so the design's own arrays keep the own weight. paramsOf
    // uses this result to save the loads the user entered.
    std::vector<double> loads = design.panelLoads(chord);
    if (ownWeightToTakeOut(design))
        addToEvery(loads, -design.OwnWeight.Load);
    return loads;
}

} // namespace pellidor
