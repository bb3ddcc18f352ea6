// An independent hand computation of a type-1 truss for the command tests:
// member forces and reactions by joint equilibrium of the pin-jointed truss,
// the mass, the member checks of single-angle groups and the deflection by
// virtual work.
#pragma once

#include <vector>

namespace pellidor::reference {

// Type 1: parallel chords, end panels a0, n - 2 inner panels, posts at every
// panel point, supports under the two ends of the lower chord.
struct Geometry {
    double span = 20.0;
    double height = 1.5;
    double endPanel = 2.0;
    int panels = 10;

    double panelLength() const;
    std::vector<double> panelPoints() const; // x of panel points 0..n
};

struct Forces {
    std::vector<double> upper, lower, diagonals, verticals; // left to right
    double ra = 0.0, rb = 0.0;
};

// Forces under node loads (t, downward) at the upper and lower nodes 0..n.
Forces solve(const Geometry& g, const std::vector<double>& upperNodeLoads,
             const std::vector<double>& lowerNodeLoads);
// Node loads of distributed panel loads (t/m, panels 0..n-1).
std::vector<double> nodeLoads(const Geometry& g, const std::vector<double>& panelLoads);

struct GroupLengths {
    double upper, lower, diagonals, supportDiagonals, verticals; // totals, m
};
GroupLengths lengths(const Geometry& g);

// A single-angle section: area cm², second moments in and out of the plane cm⁴.
struct Angle {
    double area, jIn, jOut;
};

struct Steel {
    double ry = 240.0, e = 210000.0, yc = 0.9, gn = 1.0, density = 7.85, userLimit = 150.0;
};

struct Coefficients {
    double strength = 0.0, stabilityIn = 0.0, stabilityOut = 0.0;
    double flex = 0.0, userFlex = 0.0; // the larger of the two planes
};

// The code check of one group of single angles under static loads.
Coefficients check(const std::vector<double>& forces, const Angle& angle, double lefIn,
                   double lefOut, const Steel& steel);

// Largest downward deflection of the upper-chord nodes, m. Areas by group:
// upper, lower, diagonals, support diagonals, verticals.
double upperChordDeflection(const Geometry& g, const Forces& design, const double (&areas)[5],
                            double e);

} // namespace pellidor::reference
