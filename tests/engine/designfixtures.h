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

// Equal angles of GOST 8509-93 as the shipped catalogue holds them (family 2).
ProfileRecord catalogueL50x5();
ProfileRecord catalogueL100x10();
ProfileRecord catalogueL125x10();
// Those three, in that order.
ProfileFamily catalogueAngles();

// Type 2, span 24 m, height 1.5 m, end panels 2 m, 10 panels, every group
// L100x10, the lower chord braced at the ends and mid-span, the user's limit
// slenderness 399, one point load of the given size at upper node 0, over
// the left support, and nothing else: every member carries nothing.
Design loadOverTheSupport(double tonnes);

// Type 3, span 12 m, height 1.5 m, 6 panels, 1 t/m on every upper panel,
// L50x5 for both chords and the diagonals, L125x10 for the support diagonals.
Design type3WithHeavySupportDiagonals();

// Steel C245: Ry 240, E 210000, Yc 0.9, Gn 1, density 7.85, limit 150.
SteelInput defaultSteelInput();
SteelValues defaultSteel();

} // namespace pellidor::fixtures
