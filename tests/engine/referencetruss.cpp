// Independent hand computation of a type-1 truss for the command tests.
#include "referencetruss.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pellidor::reference {

namespace {

enum Group { Upper, Lower, Diagonal, Vertical };

struct Member {
    int a, b;
    Group group;
};

struct Model {
    std::vector<double> x, y;
    std::vector<Member> members;
    int n = 0;
    int upperNode(int k) const { return k; }
    int lowerNode(int k) const { return n + 1 + k; }
    double length(const Member& m) const { return std::hypot(x[m.b] - x[m.a], y[m.b] - y[m.a]); }
};

Model build(const Geometry& g)
{
    Model model;
    model.n = g.panels;
    const int n = g.panels;
    const std::vector<double> xs = g.panelPoints();
    for (int k = 0; k <= n; ++k) {
        model.x.push_back(xs[k]);
        model.y.push_back(g.height);
    }
    for (int k = 0; k <= n; ++k) {
        model.x.push_back(xs[k]);
        model.y.push_back(0.0);
    }
    for (int k = 0; k < n; ++k)
        model.members.push_back({model.upperNode(k), model.upperNode(k + 1), Upper});
    for (int k = 0; k < n; ++k)
        model.members.push_back({model.lowerNode(k), model.lowerNode(k + 1), Lower});
    // Diagonals run from the upper chord down toward mid-span.
    for (int k = 0; k < n; ++k)
        model.members.push_back(k < n / 2 ? Member{model.upperNode(k), model.lowerNode(k + 1), Diagonal}
                                          : Member{model.lowerNode(k), model.upperNode(k + 1), Diagonal});
    for (int k = 0; k <= n; ++k)
        model.members.push_back({model.upperNode(k), model.lowerNode(k), Vertical});
    return model;
}

std::vector<double> gaussSolve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const std::size_t size = b.size();
    for (std::size_t col = 0; col < size; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < size; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (std::abs(a[pivot][col]) < 1e-12)
            throw std::runtime_error("the reference truss is not statically determinate");
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (std::size_t r = 0; r < size; ++r) {
            if (r == col)
                continue;
            const double factor = a[r][col] / a[col][col];
            for (std::size_t c = col; c < size; ++c)
                a[r][c] -= factor * a[col][c];
            b[r] -= factor * b[col];
        }
    }
    std::vector<double> x(size);
    for (std::size_t i = 0; i < size; ++i)
        x[i] = b[i] / a[i][i];
    return x;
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
    const Model model = build(g);
    const std::size_t nodes = model.x.size();
    const std::size_t members = model.members.size();
    const std::size_t unknowns = members + 3; // + Rax, Ray at the left, Rby at the right
    std::vector<std::vector<double>> a(2 * nodes, std::vector<double>(unknowns, 0.0));
    std::vector<double> b(2 * nodes, 0.0);
    for (std::size_t m = 0; m < members; ++m) {
        const Member& member = model.members[m];
        const double len = model.length(member);
        const double cx = (model.x[member.b] - model.x[member.a]) / len;
        const double cy = (model.y[member.b] - model.y[member.a]) / len;
        // A tension force pulls each end toward the other.
        a[2 * member.a][m] += cx;
        a[2 * member.a + 1][m] += cy;
        a[2 * member.b][m] -= cx;
        a[2 * member.b + 1][m] -= cy;
    }
    const int left = model.lowerNode(0);
    const int right = model.lowerNode(g.panels);
    a[2 * left][members] = 1.0;
    a[2 * left + 1][members + 1] = 1.0;
    a[2 * right + 1][members + 2] = 1.0;
    for (int k = 0; k <= g.panels; ++k) {
        b[2 * model.upperNode(k) + 1] += upperNodeLoads[k];
        b[2 * model.lowerNode(k) + 1] += lowerNodeLoads[k];
    }
    const std::vector<double> x = gaussSolve(a, b);

    Forces forces;
    for (std::size_t m = 0; m < members; ++m) {
        switch (model.members[m].group) {
        case Upper: forces.upper.push_back(x[m]); break;
        case Lower: forces.lower.push_back(x[m]); break;
        case Diagonal: forces.diagonals.push_back(x[m]); break;
        case Vertical: forces.verticals.push_back(x[m]); break;
        }
    }
    forces.ra = x[members + 1];
    forces.rb = x[members + 2];
    return forces;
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
    const Model model = build(g);
    std::vector<double> lengthsByMember;
    for (const Member& m : model.members)
        lengthsByMember.push_back(model.length(m));
    const std::vector<double> none(g.panels + 1, 0.0);
    double largest = 0.0;
    for (int node = 0; node <= g.panels; ++node) {
        std::vector<double> unit = none;
        unit[node] = 1.0;
        const Forces u = solve(g, unit, none);
        // Members in the model's order: upper, lower, diagonals, verticals.
        double f = 0.0;
        std::size_t m = 0;
        const auto add = [&](const std::vector<double>& big, const std::vector<double>& small,
                             auto areaOf) {
            for (std::size_t i = 0; i < big.size(); ++i, ++m)
                f += 98.1 * big[i] * small[i] * lengthsByMember[m] / (areaOf(i, big.size()) * e);
        };
        add(design.upper, u.upper, [&](std::size_t, std::size_t) { return areas[0]; });
        add(design.lower, u.lower, [&](std::size_t, std::size_t) { return areas[1]; });
        add(design.diagonals, u.diagonals, [&](std::size_t i, std::size_t count) {
            return i == 0 || i + 1 == count ? areas[3] : areas[2];
        });
        add(design.verticals, u.verticals, [&](std::size_t, std::size_t) { return areas[4]; });
        largest = std::max(largest, f);
    }
    return largest;
}

} // namespace pellidor::reference
