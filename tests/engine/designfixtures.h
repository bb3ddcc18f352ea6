// Fixtures of the analysis and selection tests: the main window's design
// without the window and a made-up angle catalogue.
#pragma once

#include "design.h"

#include <vector>

namespace pellidor::fixtures {

// An equal angle of leg b cm: thickness b mm, area 0.2 b² cm², radius of
// gyration 0.31 b cm.
ProfileRecord angle(double legCm);
// Sizes 1..count of legs 4, 5, 6 ... cm, in that order.
ProfileFamily angleFamily(int count);
// A family of the given profiles.
ProfileFamily family(std::vector<ProfileRecord> profiles);

// The member section of a family size.
MemberSection section(const ProfileFamilyList& families, int familyIndex, int sizeIndex,
                      int sectKind = SingleAngle, double gap = 0.0);
// All five groups the same size of one family.
SectionSet uniformSections(const ProfileFamilyList& families, int familyIndex, int sizeIndex);

// The default truss: type 1, span 20 m, height 1.5 m, end panels 2 m,
// 10 panels, bracing every second node, 1 t/m on every upper panel, steel
// C245 as the window starts with it, every switch off.
Design defaultTruss(const SectionSet& sections);

// Steel C245: Ry 240, E 210000, Yc 0.9, Gn 1, density 7.85, limit 150.
SteelInput defaultSteelInput();
SteelValues defaultSteel();

} // namespace pellidor::fixtures
