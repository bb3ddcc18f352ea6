// The load case of the main window: the four load arrays with their bounds by
// truss type and panel count, the add and clear commands' work on them, and
// the own-weight load that an analysis run includes in every panel load.
#pragma once

#include "messagesink.h"

#include <optional>
#include <string>
#include <vector>

namespace pellidor {

// Where a typed load goes.
enum class LoadKind { NodeForce, PanelLoad };
enum class Chord { Upper, Lower };

// The main window's load arrays, counted from 0 from the left end of the chord:
// point loads at nodes (t) and distributed loads on panels (t/m), positive
// downward. Panel i lies between nodes i and i + 1.
struct LoadArrays {
    std::vector<double>& Pup;
    std::vector<double>& Qup;
    std::vector<double>& Pdwn;
    std::vector<double>& Qdwn;

    std::vector<double>& nodeLoads(Chord chord) const { return chord == Chord::Upper ? Pup : Pdwn; }
    std::vector<double>& panelLoads(Chord chord) const { return chord == Chord::Upper ? Qup : Qdwn; }
};

// Whether OwnWeightLoad (t/m) is at present included in every element of Qup
// and Qdwn. While Added holds, subtracting Load from every panel load gives the
// loads the user entered; point loads never carry own weight.
struct OwnWeightState {
    bool& Added;
    double& Load;
};

// ---- Bounds ---------------------------------------------------------------

// Number of lower-chord panels for the truss types the window offers (1..4);
// none for other types.
std::optional<int> lowerPanelCount(int trussType, int panelCount);

// Highest index of a chord's node list and panel list (the Pup / Pdwn and
// Qup / Qdwn bounds); none for the lower chord of a type outside 1..4.
std::optional<int> nodeListBound(int trussType, int panelCount, Chord chord);
std::optional<int> panelListBound(int trussType, int panelCount, Chord chord);

// The items of the node/panel list: "0" .. the bound; none without a bound.
std::vector<std::string> numberListItems(std::optional<int> bound);

// Re-dimensions the arrays to the bounds of the truss type and panel count,
// keeping the value of every index that remains. New panel elements get the
// own-weight load while one is added, so removing it later gives the user's
// loads back. The lower arrays of a type without bounds keep theirs. A
// negative bound raises a run-time error; the arrays done before it stay done.
void ReDimLoadArrays(LoadArrays loads, int trussType, int panelCount, OwnWeightState ownWeight);

// ---- Add and clear commands -------------------------------------------------

// Adds value to node or panel k of the chord (to every panel when allPanels
// is set for panel loads) and returns the indices changed, in increasing
// order. An index outside the array raises a run-time error and changes
// nothing.
std::vector<int> addLoad(LoadArrays loads, LoadKind kind, Chord chord, int k, double value,
                         bool allPanels);

// Re-creates every array for the truss type and panel count with all values 0.
// The lower arrays of a type without bounds keep their bounds and are zeroed.
void clearLoads(LoadArrays loads, int trussType, int panelCount);

// The add command's message for a zero or unreadable value.
std::string zeroForceMessage();

// ---- Own weight -------------------------------------------------------------

// The own-weight load (t/m) of a truss: its mass spread over both chords,
// rounded to 4 decimals.
double ownWeightLoadOf(double massTonnes, double upperChordLength, double lowerChordLength);

// The analysis run's own-weight step: includes load in every panel load,
// replacing an own-weight load added before. True when the arrays changed.
bool AddOwnWeightLoad(LoadArrays loads, OwnWeightState ownWeight, double load);

// Takes an added own-weight load out of Qup and Qdwn. True when it
// subtracted; a load not above 0 is reported (titled "chkOwnWeight_Click")
// and left in place. Either way the state is off afterwards.
bool RemoveOwnWeightLoad(LoadArrays loads, OwnWeightState ownWeight, MessageSink& sink);

} // namespace pellidor
