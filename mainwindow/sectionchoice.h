// The member-section choices of the sections tab without the tab: the profile
// families each section layout offers, and what a layout, family or size
// choice writes into a group's section.
#pragma once

#include "catalogue.h"
#include "engine.h"

#include <string>
#include <vector>

namespace pellidor {

bool isSectionLayout(int layout);
// The catalogue positions of the families a layout 1..11 offers, in the order
// offered; outside that range a run-time error.
const std::vector<int>& layoutFamilies(int layout);

// The answer to a layout outside 1..11 when the profile lists are filled.
std::string unexpectedLayoutMessage();

// Position 1.. of the family whose full fixed-width name equals name exactly
// (the last one when two are equal); a run-time error when none does.
int familyPositionByName(const ProfileFamilyList& families, const std::string& name);

// Position 1.. of the last size of the family whose full name equals
// sizeName; 1 with a warning through sink when there is none.
int FindSizeIndex(const ProfileFamilyList& families, int family, const std::string& sizeName,
                  MessageSink& sink);

// The size names of a family, in catalogue order.
std::vector<std::string> sizeNames(const ProfileFamilyList& families, int family);

// A layout choice: the layout, its paired flag and, for a paired layout, the
// gap the gap list shows (0 for a single profile).
void chooseLayout(MemberSection& section, int layout, double gapShown);
// A family choice: that family with its first size and record.
void chooseFamily(MemberSection& section, const ProfileFamilyList& families, int family);
// A size choice within the section's family, found by its name.
void chooseSize(MemberSection& section, const ProfileFamilyList& families,
                const std::string& sizeName, MessageSink& sink);

} // namespace pellidor
