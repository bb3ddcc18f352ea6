// Cross-check of the solvers and of the deflection against an independent
// direct stiffness analysis of the same pin-jointed truss.
#include "engine.h"
#include "independent_truss.h"
#include "truss_fixtures.h"
#include "truss_listings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace pellidor;

namespace {

struct Point {
    double x, y;
};

// Joint coordinates of a truss (joint j at [j-1]) and, for each chord node,
// its joint; built from the joint numbering of each scheme.
struct Layout {
    std::vector<Point> joints;
    std::vector<int> upperJoint, lowerJoint;
};

Layout layoutOf(const TrussInput& in, const TrussResult& r)
{
    const int n = in.PanelCount, m = n / 2;
    const double L = in.Span, H = in.Height, a0 = in.SupportPanelLength, d = r.PanelLength;
    // chordX gives the x of chord node k: 0 at the left end, L at the right, and a0 + (k-1)d
    // between them; with n = 4, a0 = 2 and d = 4 this gives 0, 2, 6, 10, 12.
    const auto chordX = [&](int k) { return k == 0 ? 0.0 : k == n ? L : a0 + (k - 1) * d; };
    Layout l;
    l.joints.resize(r.NodeCount);
    // place records the joint of chord node `node`, growing the chord to fit it, and stores that
    // joint's coordinates at index joint-1; chord nodes arrive in order of k, so no entry is left
    // unset.
    const auto place = [&](std::vector<int>& chord, int node, int joint, double x, double y) {
        if (static_cast<int>(chord.size()) <= node)
            chord.resize(node + 1);
        chord[node] = joint;
        l.joints[joint - 1] = {x, y};
    };
    for (int k = 0; k <= n; ++k) {
        switch (in.TrussType) {
        // Upper and lower joints alternate, with the order swapping at mid-span; for n = 8 and m =
        // 4, node 3 is upper 8 over lower 7, and node 4 is upper 9 over lower 10.
        case 1:
            place(l.upperJoint, k, k < m ? 2 * k + 2 : 2 * k + 1, chordX(k), H);
            place(l.lowerJoint, k, k < m ? 2 * k + 1 : 2 * k + 2, chordX(k), 0);
            break;
        // The lower chord has n-1 nodes at a0 + kd, under the inner upper nodes; for n = 6 the
        // upper joints are 1, 3, 5, 6, 8, 10, 12 and the lower joints are 2, 4, 7, 9, 11.
        case 2:
            place(l.upperJoint, k, k < m ? 2 * k + 1 : k == m ? n : 2 * k, chordX(k), H);
            if (k <= n - 2)
                place(l.lowerJoint, k, k < m - 1 ? 2 * k + 2 : k == m - 1 ? n + 1 : 2 * k + 3, a0 + k * d, 0);
            break;
        // Panels here are a uniform d from x = 0, without a0, and the lower nodes sit at
        // mid-panel, one fewer than the upper ones.
        case 3:
            place(l.upperJoint, k, 2 * k + 1, k * d, H);
            if (k <= n - 1)
                place(l.lowerJoint, k, 2 * k + 2, k * d + d / 2, 0);
            break;
        // For n = 8 the upper joints are 1, 2, 4, 5, 7, …, and lower joints 3, 6, 9, 12 stand at
        // a0 + 2kd, under every odd upper node.
        case 4:
            place(l.upperJoint, k, k == 0 ? 1 : k % 2 == 1 ? 3 * (k / 2) + 2 : 3 * (k / 2 - 1) + 4, chordX(k), H);
            if (k <= m - 1)
                place(l.lowerJoint, k, 3 * k + 3, a0 + 2 * k * d, 0);
            break;
        }
    }
    return l;
}

struct Member {
    int a, b;
    double area;
};

// Members follow the listing's order (upper, lower, verticals, diagonals), and the test indexes
// forces by this order; only the first and last diagonals get the support-diagonal area.
std::vector<Member> membersOf(const test::Listing& listing, const CheckResult& areas)
{
    std::vector<Member> members;
    const auto add = [&](const test::Pairs& pairs, auto areaOf) {
        for (std::size_t k = 0; k < pairs.size(); ++k)
            members.push_back({pairs[k].first, pairs[k].second, areaOf(k, pairs.size())});
    };
    add(listing.upper, [&](auto, auto) { return areas.UpperChord.Section.A; });
    add(listing.lower, [&](auto, auto) { return areas.LowerChord.Section.A; });
    add(listing.verticals, [&](auto, auto) { return areas.Verticals.Section.A; });
    add(listing.diagonals, [&](std::size_t k, std::size_t count) {
        return k == 0 || k + 1 == count ? areas.SupportDiagonals.Section.A : areas.Diagonals.Section.A;
    });
    return members;
}

struct StiffnessSolution {
    std::vector<double> forces;       // per member
    std::vector<double> displacement; // 2 per joint: x, y (m)
};

// Left support pinned, right support on rollers; loads downward at the
// chord nodes as the solver distributed them.
StiffnessSolution analyse(const Layout& l, const std::vector<Member>& members, const TrussResult& r, double E)
{
    const int N = static_cast<int>(l.joints.size());
    const int dofs = 2 * N;
    // A dense global stiffness matrix, with two rows and columns per joint: x at 2(j-1) and y at
    // 2(j-1)+1.
    std::vector<std::vector<double>> K(dofs, std::vector<double>(dofs, 0.0));
    std::vector<double> f(dofs, 0.0);
    // Returns the direction cosines from joint a to joint b and passes the length out through
    // `length`.
    const auto unitVector = [&](const Member& m, double& length) {
        const Point a = l.joints[m.a - 1], b = l.joints[m.b - 1];
        length = std::hypot(b.x - a.x, b.y - a.y);
        return std::pair{(b.x - a.x) / length, (b.y - a.y) / length};
    };
    for (const Member& m : members) {
        double length;
        const auto [cx, cy] = unitVector(m, length);
        // The same factor is used in the force recovery below, so forces and stiffness stay
        // consistent in their units.
        const double k = m.area * E / (98.1 * length); // t/m
        const int idx[4] = {2 * (m.a - 1), 2 * (m.a - 1) + 1, 2 * (m.b - 1), 2 * (m.b - 1) + 1};
        // Adding k·dir·dirᵀ gives the usual bar matrix; a horizontal bar (cx = 1) adds +k at the
        // x-x entries of each end and -k between them.
        const double dir[4] = {-cx, -cy, cx, cy};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                K[idx[i]][idx[j]] += k * dir[i] * dir[j];
    }
    // Upper and lower node loads are indexed by chord node, like upperJoint and lowerJoint, and a
    // positive load acts downward, in -y.
    for (std::size_t k = 0; k < l.upperJoint.size(); ++k)
        f[2 * (l.upperJoint[k] - 1) + 1] -= r.UpperNodeLoads[k];
    for (std::size_t k = 0; k < l.lowerJoint.size(); ++k)
        f[2 * (l.lowerJoint[k] - 1) + 1] -= r.LowerNodeLoads[k];
    // Joint 1 is fixed in both x and y, and the last joint only in y.
    const std::vector<int> fixed = {0, 1, 2 * (N - 1) + 1};
    for (int dof : fixed) {
        // Zeroing the row and column and setting a unit diagonal with zero load pins that
        // displacement at zero while keeping K symmetric and nonsingular.
        std::fill(K[dof].begin(), K[dof].end(), 0.0);
        for (auto& row : K)
            row[dof] = 0.0;
        K[dof][dof] = 1.0;
        f[dof] = 0.0;
    }
    StiffnessSolution s;
    s.displacement = independent::solveLinear(K, f);
    for (const Member& m : members) {
        double length;
        const auto [cx, cy] = unitVector(m, length);
        const auto& u = s.displacement;
        // The relative end displacement projected on the bar axis; a positive value is
        // lengthening, so forces come out positive in tension.
        const double elongation = (u[2 * (m.b - 1)] - u[2 * (m.a - 1)]) * cx +
                                  (u[2 * (m.b - 1) + 1] - u[2 * (m.a - 1) + 1]) * cy;
        s.forces.push_back(m.area * E / (98.1 * length) * elongation);
    }
    return s;
}

// The chord joints' deflection of the largest size, downward positive; a
// rise as large as the largest sag gives the sag.
double largestDeflection(const StiffnessSolution& s, const std::vector<int>& chordJoints)
{
    double sag = 0.0;
    double rise = 0.0;
    for (int joint : chordJoints) {
        const double down = -s.displacement[2 * (joint - 1) + 1];
        sag = std::max(sag, down);
        rise = std::min(rise, down);
    }
    // For downward displacements {0.01, -0.03}, sag is 0.01 and rise is -0.03, so -0.03 is
    // returned.
    return -rise > sag ? rise : sag;
}

class StiffnessCheck : public testing::TestWithParam<test::Listing> {};

} // namespace

TEST_P(StiffnessCheck, GivesTheSolverForcesAndTheDeflection)
{
    const test::Listing& listing = GetParam();
    // Mostly downward loads, then the same loads upward: the chord sags,
    // then rises.
    for (double direction : {1.0, -1.0}) {
        SCOPED_TRACE(direction > 0 ? "down" : "up");
        // L = 24, H = 2, a0 = 3.
        TrussInput in = test::trussInput(listing.type, listing.n, 24, 2, 3);
        if (listing.type == 3)
            in.SupportPanelLength = in.Span / in.PanelCount;
        test::loadEverything(in, 11);
        for (auto* loads : {&in.Pup, &in.Qup, &in.Pdwn, &in.Qdwn})
            for (double& load : *loads)
                load = direction * std::abs(load);
        SilentSink sink;
        const TrussResult r = CalcNorvex(in, sink);
        // A refused input gives NodeCount 0 and would leave nothing to compare.
        ASSERT_GT(r.NodeCount, 0);

        CheckResult areas;
        // Each group gets a different area, so swapping groups, or the support diagonals with the
        // others, changes the forces.
        areas.UpperChord.Section.A = 24;
        areas.LowerChord.Section.A = 18;
        areas.Verticals.Section.A = 7;
        areas.Diagonals.Section.A = 9;
        areas.SupportDiagonals.Section.A = 13;
        const double E = 206000;

        const Layout layout = layoutOf(in, r);
        const std::vector<Member> members = membersOf(listing, areas);
        const StiffnessSolution s = analyse(layout, members, r, E);

        for (std::size_t i = 0; i < members.size(); ++i)
            EXPECT_NEAR(r.Forces.at(members[i].a, members[i].b), s.forces[i], 1e-7 * (1 + std::abs(s.forces[i])))
                << "member " << members[i].a << "-" << members[i].b;
        const double upper = largestDeflection(s, layout.upperJoint);
        const double lower = largestDeflection(s, layout.lowerJoint);
        // Downward loads must give a positive deflection of both chords, and upward loads a
        // negative one.
        EXPECT_GT(direction * upper, 0.0);
        EXPECT_GT(direction * lower, 0.0);
        // The flag selects the chord: true is compared with the upper chord, false with the lower.
        EXPECT_NEAR(CalcMaxProgib(in, r, areas, true, E), upper, 1e-9 + 1e-7 * std::abs(upper));
        EXPECT_NEAR(CalcMaxProgib(in, r, areas, false, E), lower, 1e-9 + 1e-7 * std::abs(lower));
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, StiffnessCheck, testing::ValuesIn(test::kListings),
                         [](const auto& info) {
                             return "type" + std::to_string(info.param.type) + "_n" +
                                    std::to_string(info.param.n);
                         });
