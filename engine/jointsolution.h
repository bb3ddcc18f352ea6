// What the truss solvers share: the result being built joint by joint, the
// member slopes, the node-load rule, reactions by moments and the test of
// the spare equilibrium equations. Private to the engine.
#pragma once

#include "engine.h"

#include <cmath>

namespace pellidor::solver {

// A member slope: its angle to the horizontal and the angle's sine and cosine.
struct Slope {
    double angle = 0.0;
    double sin = 0.0;
    double cos = 0.0;
};

// The slope of a member that rises `rise` over the horizontal run `run`.
Slope slopeOf(double rise, double run);

// Geometry of the schemes whose upper chord has an end panel a0 at each end
// and n - 2 regular panels d between them (types 1, 2 and 4). Alpha slopes
// the support diagonals, Beta the inner ones.
struct ChordedGeometry {
    int n = 0;
    double L = 0.0, H = 0.0, a0 = 0.0, d = 0.0;
    Slope A, B;
};

// The geometry of the input; an n that is odd, below 4 or above
// kMaxPanelCount does not fit the joint sequence and raises
// SubscriptOutOfRange (n = 2 first divides by zero).
ChordedGeometry chordedGeometry(const TrussInput& in);

// The regular panel of type 3, span / n; an n below 2 or above
// kMaxPanelCount raises SubscriptOutOfRange (n = 0 first divides by zero).
double latticePanel(const TrussInput& in);

// The chord layout of a type with end panels from its geometry, and of
// type 3 from its regular panel d.
TrussLayout chordedLayout(int trussType, const ChordedGeometry& g);
TrussLayout latticeLayout(const TrussInput& in, double d);
// The nodes of a layout, the upper chord at the given height.
TrussNodes nodesOf(const TrussLayout& layout, double height);

// Angles, panel and diagonal lengths and the total lengths these schemes
// share (upper chord, support diagonals, inner diagonals).
void setChordedLengths(TrussResult& r, const ChordedGeometry& g);

struct ListSizes {
    int upperChord = 0;
    int lowerChord = 0;
    int diagonals = 0;
    int verticals = 0;
};

// The record of one solve in progress. Every array is allocated once, here;
// each solved member force goes into both cells of the force matrix and onto
// the end of its group list.
class JointSolution {
public:
    JointSolution(int nodeCount, int upperNodeCount, int lowerNodeCount, ListSizes lists);

    TrussResult& result() { return r_; }

    double U(int k) const { return at0(r_.UpperNodeLoads, k); }
    double W(int k) const { return at0(r_.LowerNodeLoads, k); }
    // The force of the member between joints a and b.
    double F(int a, int b) const { return r_.Forces.at(a, b); }

    void upperChord(int a, int b, double force) { store(a, b, force, r_.UpperChordForces, nextUpper_); }
    void lowerChord(int a, int b, double force) { store(a, b, force, r_.LowerChordForces, nextLower_); }
    void diagonal(int a, int b, double force) { store(a, b, force, r_.DiagonalForces, nextDiagonal_); }
    void vertical(int a, int b, double force) { store(a, b, force, r_.VerticalForces, nextVertical_); }
    // For a scheme without verticals: their list stays all zeros.
    void withoutVerticals() { nextVertical_ = static_cast<int>(r_.VerticalForces.size()); }

    // Node loads of both chords, each divided into panels as its layout says.
    void nodeLoads(const TrussInput& in, const TrussLayout& layout)
    {
        chordNodeLoads(in.Pup, in.Qup, layout.upper, r_.UpperNodeLoads);
        chordNodeLoads(in.Pdwn, in.Qdwn, layout.lower, r_.LowerNodeLoads);
    }

    // Ra and Rb by moments about the supports at 0 and the span, the loads
    // acting at the nodes' distances from the left support.
    void reactions(const TrussLayout& layout)
    {
        double aboutRight = 0.0;
        double aboutLeft = 0.0;
        const auto addChord = [&](const std::vector<double>& loads, const ChordLayout& chord) {
            for (int k = 0; k < static_cast<int>(loads.size()); ++k) {
                const double x = layout.nodeX(chord, k);
                aboutRight += loads[k] * (layout.span - x);
                aboutLeft += loads[k] * x;
            }
        };
        addChord(r_.UpperNodeLoads, layout.upper);
        addChord(r_.LowerNodeLoads, layout.lower);
        r_.Ra = checkedDiv(aboutRight, layout.span);
        r_.Rb = checkedDiv(aboutLeft, layout.span);
    }

    // The finished record: every list must be full; EquilibriumOk tells
    // whether the three spare equations hold to four decimals.
    TrussResult finish(double r1, double r2, double r3);

private:
    void store(int a, int b, double force, std::vector<double>& list, int& next);

    // The node load is its point load plus half of each adjacent panel's
    // distributed load times the panel's length.
    static void chordNodeLoads(const std::vector<double>& P, const std::vector<double>& Q,
                               const ChordLayout& chord, std::vector<double>& nodeLoads)
    {
        const int last = static_cast<int>(nodeLoads.size()) - 1;
        for (int k = 0; k <= last; ++k) {
            double load = at0(P, k);
            if (k > 0)
                load = at0(Q, k - 1) * chord.panelLength(k - 1) / 2 + load;
            if (k < last)
                load = load + at0(Q, k) * chord.panelLength(k) / 2;
            nodeLoads[k] = checkedValue(load);
        }
    }

    TrussResult r_;
    int nextUpper_ = 0;
    int nextLower_ = 0;
    int nextDiagonal_ = 0;
    int nextVertical_ = 0;
};

} // namespace pellidor::solver
