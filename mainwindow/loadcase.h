// The load case of the design as the main window edits it: the four load
// arrays kept at the bounds of the truss type and panel count, the add and
// clear commands' work on them, and taking out the own-weight load that an
// analysis run included in every panel load.
#pragma once

#include "design.h"
#include "messagesink.h"

#include <optional>
#include <string>
#include <vector>

namespace pellidor {

// ---- Bounds ---------------------------------------------------------------

// Number of lower-chord panels for the truss types the window offers;
// none for other types.
std::optional<int> lowerPanelCount(int trussType, int panelCount);

// Highest index of a chord's node list and panel list (the Pup / Pdwn and
// Qup / Qdwn bounds); none for the lower chord of a type the window does not
// offer.
std::optional<int> nodeListBound(int trussType, int panelCount, Chord chord);
std::optional<int> panelListBound(int trussType, int panelCount, Chord chord);

// The items of the node/panel list: "0" .. the bound; none without a bound.
std::vector<std::string> numberListItems(std::optional<int> bound);

// Re-dimensions the arrays to the bounds of the design's truss type and the
// panel count, keeping the value of every index that remains. New panel
// elements get the own-weight load while one is added, so removing it later
// gives the user's loads back. The lower arrays of a type without bounds keep
// theirs. A negative bound raises a run-time error; the arrays done before it
// stay done.
void ReDimLoadArrays(Design& design, int panelCount);

// ---- Add and clear commands -------------------------------------------------

// Adds value to node or panel k of the design's active chord, by its load
// input kind (to every panel when allPanels is set for panel loads), and
// returns the indices changed, in increasing order. An index outside the
// array raises a run-time error and changes nothing.
std::vector<int> addLoad(Design& design, int k, double value, bool allPanels);

// Re-creates every array for the design's truss type and the panel count with
// all values 0, and turns the own-weight state off (no load added, 0 t/m). The
// lower arrays of a type without bounds keep their bounds and are zeroed.
void clearLoads(Design& design, int panelCount);

// The add command's message for a zero or unreadable value.
std::string zeroForceMessage();

// ---- Own weight -------------------------------------------------------------

// Takes an added own-weight load out of Qup and Qdwn. True when it
// subtracted; a load not above 0 is reported (titled "chkOwnWeight_Click")
// and left in place. Either way the state is off afterwards.
bool RemoveOwnWeightLoad(Design& design, MessageSink& sink);

// A chord's panel loads as the user entered them: an added own-weight load
// above 0 taken out, as RemoveOwnWeightLoad would take it.
std::vector<double> userPanelLoads(const Design& design, Chord chord);

} // namespace pellidor
