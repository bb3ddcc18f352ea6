// The report of a pick on screen in a window's list: how many of the picked
// entities the program can use.
#pragma once

#include "cadmodel.h"

class QListWidget;

namespace pellidor {

// Fills the list with the counts; red, with the usable kinds, when none of
// the picked entities is usable.
void showPickReport(QListWidget& list, const PickCounts& counts);

} // namespace pellidor
