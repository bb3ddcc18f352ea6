// Independent hand computation of a type-1 truss for the command tests, its
// forces and deflection from the independent model of the truss types.
#include "referencetruss.h"

#include "independent_truss.h"

#include <algorithm>
#include <cmath>

namespace pellidor::reference {

namespace {

namespace ind = pellidor::independent;

ind::Truss modelOf(const Geometry& g)
{
    return ind::build(1, g.span, g.height, g.endPanel, g.panels);
}

} // namespace

double Geometry::panelLength() const
{
    return (span - 2.0 * endPanel) / (panels - 2);
}

std::vector<double> Geometry::panelPoints() const
{
    std::vector<double> xs{0.0};
    for (int k = 1; k < panels; ++k)
        xs.push_back(endPanel + (k - 1) * panelLength());
    xs.push_back(span);
    return xs;
}

std::vector<double> nodeLoads(const Geometry& g, const std::vector<double>& panelLoads)
{
    const std::vector<double> xs = g.panelPoints();
    std::vector<double> loads(xs.size(), 0.0);
    for (std::size_t p = 0; p < panelLoads.size(); ++p) {
        const double half = panelLoads[p] * (xs[p + 1] - xs[p]) / 2.0;
        loads[p] += half;
        loads[p + 1] += half;
    }
    return loads;
}

Forces solve(const Geometry& g, const std::vector<double>& upperNodeLoads,
             const std::vector<double>& lowerNodeLoads)
{
    const ind::Truss truss = modelOf(g);
    std::vector<double> loads(truss.nodes.size(), 0.0);
    for (int k = 0; k <= g.panels; ++k) {
        loads[static_cast<std::size_t>(truss.upperNodes[k])] += upperNodeLoads[k];
        loads[static_cast<std::size_t>(truss.lowerNodes[k])] += lowerNodeLoads[k];
    }
    const ind::Solution solved = ind::solve(truss, loads);
    return {solved.forces[ind::UpperChord], solved.forces[ind::LowerChord],
            solved.forces[ind::Diagonals], solved.forces[ind::Verticals], solved.ra, solved.rb};
}

GroupLengths lengths(const Geometry& g)
{
    const double d = g.panelLength();
    const double chord = 2.0 * g.endPanel + (g.panels - 2) * d;
    return {chord, chord, (g.panels - 2) * std::hypot(d, g.height),
            2.0 * std::hypot(g.endPanel, g.height), (g.panels + 1) * g.height};
}

namespace {

double phi(double lambdaBar, const Steel& steel)
{
    const double r = steel.ry / steel.e;
    const double x = lambdaBar;
    if (x <= 0.0)
        return 0.0;
    if (x <= 2.5)
        return 1.0 - (0.073 - 5.53 * r) * x * std::sqrt(x);
    if (x <= 4.5)
        return 1.47 - 13.0 * r - (0.371 - 27.3 * r) * x + (0.0275 - 5.53 * r) * x * x;
    if (x <= 35.0)
        return 332.0 / (x * x * (51.0 - x));
    return 0.017;
}

struct Plane {
    double flex, stability, flexLimitRatio;
};

Plane plane(double lef, double j, const Angle& angle, double compression, const Steel& steel)
{
    const double lambda = lef * 100.0 / std::sqrt(j / angle.area);
    const double ph = phi(lambda * std::sqrt(steel.ry / steel.e), steel);
    if (compression <= 0.0)
        return {lambda, 0.0, lambda / 400.0};
    const double alpha = std::min(1.0, compression * 98.1 / (ph * angle.area * steel.ry * steel.yc));
    return {lambda, compression * steel.gn * 98.1 / (ph * angle.area * steel.ry * steel.yc),
            lambda / (210.0 - 60.0 * alpha)};
}

} // namespace

Coefficients check(const std::vector<double>& forces, const Angle& angle, double lefIn,
                   double lefOut, const Steel& steel)
{
    double largest = 0.0, mostCompressive = 0.0;
    for (double f : forces) {
        largest = std::max(largest, std::abs(f));
        mostCompressive = std::min(mostCompressive, f);
    }
    const double compression = -mostCompressive;
    const Plane in = plane(lefIn, angle.jIn, angle, compression, steel);
    const Plane out = plane(lefOut, angle.jOut, angle, compression, steel);
    Coefficients c;
    c.strength = largest * steel.gn * 98.1 / (angle.area * steel.ry * steel.yc);
    c.stabilityIn = in.stability;
    c.stabilityOut = out.stability;
    c.flex = std::max(in.flexLimitRatio, out.flexLimitRatio);
    c.userFlex = std::max(in.flex, out.flex) / steel.userLimit;
    return c;
}

double upperChordDeflection(const Geometry& g, const Forces& design, const double (&areas)[5],
                            double e)
{
    const ind::Truss truss = modelOf(g);
    ind::Solution forces;
    forces.forces = {design.upper, design.lower, design.diagonals, design.verticals};
    // The end diagonals are the support diagonals.
    const auto area = [&](ind::Group group, std::size_t k, std::size_t count) {
        switch (group) {
        case ind::UpperChord: return areas[0];
        case ind::LowerChord: return areas[1];
        case ind::Diagonals: return k == 0 || k + 1 == count ? areas[3] : areas[2];
        case ind::Verticals: return areas[4];
        }
        return 0.0;
    };
    return std::max(0.0, ind::maxDeflection(truss, forces, truss.upperNodes, area, e));
}

} // namespace pellidor::reference
