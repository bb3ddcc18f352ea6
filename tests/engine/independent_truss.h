// An independent model of the four truss types for checking the program's
// numbers: node coordinates and members from the layout of each type, member
// forces and reactions from the equilibrium of all joints at once (one linear
// system, not the joint-by-joint sequence of the solvers), and the deflection
// of the chord nodes by virtual work.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace pellidor::independent {

struct Point {
    double x = 0.0, y = 0.0; // m; the lower chord at y = 0
};

struct Bar {
    int a = 0, b = 0; // node indices
};

// The member groups in the order of the force lists.
enum Group { UpperChord = 0, LowerChord, Diagonals, Verticals };

struct Truss {
    std::vector<Point> nodes;
    std::vector<int> upperNodes, lowerNodes; // chord nodes, left to right
    std::array<std::vector<Bar>, 4> groups;  // each left to right
    int leftSupport = 0, rightSupport = 0;
};

// Types 1..4 with span L, height H, end panels a0 and n upper panels.
Truss build(int type, double span, double height, double endPanel, int panels);

double length(const Truss& truss, const Bar& bar);
double totalLength(const Truss& truss);

// Node loads (t, downward) of point loads at the chord nodes and
// distributed loads on the chord panels (t/m), each panel's load shared
// equally by its two end nodes.
std::vector<double> nodeLoads(const Truss& truss, const std::vector<double>& Pup,
                              const std::vector<double>& Qup, const std::vector<double>& Pdwn,
                              const std::vector<double>& Qdwn);

struct Solution {
    std::array<std::vector<double>, 4> forces; // t, tension positive, by group
    double ra = 0.0, rb = 0.0;                 // t, upward
};

Solution solve(const Truss& truss, const std::vector<double>& loads);

// The area (cm²) of member k of a group of `count` members.
using MemberArea = std::function<double(Group group, std::size_t k, std::size_t count)>;

// The largest downward deflection (m) of the given nodes under the design
// forces: a unit load at each node in turn, sum of N·n·l / (E·A), E in MPa.
double maxDeflection(const Truss& truss, const Solution& design, const std::vector<int>& nodes,
                     const MemberArea& area, double E);

// Solves A·u = b by Gaussian elimination with partial pivoting; throws when
// A is singular.
std::vector<double> solveLinear(std::vector<std::vector<double>> A, std::vector<double> b);

} // namespace pellidor::independent
