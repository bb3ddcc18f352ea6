// Independent truss model: geometry by type, one linear system of joint
// equilibrium, virtual work.
#include "independent_truss.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pellidor::independent {

namespace {

int addNode(Truss& t, double x, double y)
{
    t.nodes.push_back({x, y});
    return static_cast<int>(t.nodes.size()) - 1;
}

void addChords(Truss& t, const std::vector<double>& upperX, const std::vector<double>& lowerX,
               double height)
{
    for (double x : upperX)
        t.upperNodes.push_back(addNode(t, x, height));
    for (double x : lowerX)
        t.lowerNodes.push_back(addNode(t, x, 0.0));
    for (std::size_t k = 0; k + 1 < t.upperNodes.size(); ++k)
        t.groups[UpperChord].push_back({t.upperNodes[k], t.upperNodes[k + 1]});
    for (std::size_t k = 0; k + 1 < t.lowerNodes.size(); ++k)
        t.groups[LowerChord].push_back({t.lowerNodes[k], t.lowerNodes[k + 1]});
}

// Panel points 0..n: the ends, end panels a0, regular panels between.
std::vector<double> panelPoints(double span, double endPanel, int n)
{
    const double d = (span - 2 * endPanel) / (n - 2);
    std::vector<double> x{0.0};
    for (int k = 1; k <= n - 1; ++k)
        x.push_back(endPanel + (k - 1) * d);
    x.push_back(span);
    return x;
}

// Posts at every panel point; diagonals falling towards mid-span; supports
// under the ends of the lower chord.
Truss type1(double span, double height, double endPanel, int n)
{
    Truss t;
    const std::vector<double> x = panelPoints(span, endPanel, n);
    addChords(t, x, x, height);
    const auto up = [&](int k) { return t.upperNodes[k]; };
    const auto low = [&](int k) { return t.lowerNodes[k]; };
    for (int k = 0; k < n; ++k)
        t.groups[Diagonals].push_back(k < n / 2 ? Bar{up(k), low(k + 1)} : Bar{low(k), up(k + 1)});
    for (int k = 0; k <= n; ++k)
        t.groups[Verticals].push_back({up(k), low(k)});
    t.leftSupport = low(0);
    t.rightSupport = low(n);
    return t;
}

// Lower chord under the regular panels only; support diagonals from the
// supports at the ends of the upper chord; posts at every lower node.
Truss type2(double span, double height, double endPanel, int n)
{
    Truss t;
    const std::vector<double> x = panelPoints(span, endPanel, n);
    addChords(t, x, std::vector<double>(x.begin() + 1, x.end() - 1), height);
    const auto up = [&](int k) { return t.upperNodes[k]; };
    const auto low = [&](int k) { return t.lowerNodes[k]; };
    const int m = n / 2;
    // Upper node k stands over lower node k - 1.
    for (int k = 0; k < m; ++k)
        t.groups[Diagonals].push_back({up(k), low(k)});
    for (int k = m; k < n; ++k)
        t.groups[Diagonals].push_back({low(k - 1), up(k + 1)});
    for (int k = 1; k <= n - 1; ++k)
        t.groups[Verticals].push_back({low(k - 1), up(k)});
    t.leftSupport = up(0);
    t.rightSupport = up(n);
    return t;
}

// Equal panels d = L / n; a lower node under the middle of every upper
// panel; two diagonals per upper panel; no posts.
Truss type3(double span, double height, int n)
{
    Truss t;
    const double d = span / n;
    std::vector<double> upperX, lowerX;
    for (int k = 0; k <= n; ++k)
        upperX.push_back(k * d);
    for (int k = 0; k < n; ++k)
        lowerX.push_back(k * d + d / 2);
    addChords(t, upperX, lowerX, height);
    for (int k = 0; k < n; ++k) {
        t.groups[Diagonals].push_back({t.upperNodes[k], t.lowerNodes[k]});
        t.groups[Diagonals].push_back({t.lowerNodes[k], t.upperNodes[k + 1]});
    }
    t.leftSupport = t.upperNodes[0];
    t.rightSupport = t.upperNodes[n];
    return t;
}

// A lower node under every odd upper node, lower panels 2d; posts at the
// lower nodes; from each lower node two diagonals to the upper nodes beside
// its post.
Truss type4(double span, double height, double endPanel, int n)
{
    Truss t;
    const std::vector<double> x = panelPoints(span, endPanel, n);
    std::vector<double> lowerX;
    for (int i = 1; i < n; i += 2)
        lowerX.push_back(x[static_cast<std::size_t>(i)]);
    addChords(t, x, lowerX, height);
    const int m = n / 2;
    for (int k = 0; k < m; ++k) {
        t.groups[Diagonals].push_back({t.upperNodes[2 * k], t.lowerNodes[k]});
        t.groups[Diagonals].push_back({t.lowerNodes[k], t.upperNodes[2 * k + 2]});
        t.groups[Verticals].push_back({t.upperNodes[2 * k + 1], t.lowerNodes[k]});
    }
    t.leftSupport = t.upperNodes[0];
    t.rightSupport = t.upperNodes[n];
    return t;
}

} // namespace

Truss build(int type, double span, double height, double endPanel, int panels)
{
    switch (type) {
    case 1: return type1(span, height, endPanel, panels);
    case 2: return type2(span, height, endPanel, panels);
    case 3: return type3(span, height, panels);
    case 4: return type4(span, height, endPanel, panels);
    default: throw std::invalid_argument("no such truss type");
    }
}

double length(const Truss& truss, const Bar& bar)
{
    const Point& a = truss.nodes[static_cast<std::size_t>(bar.a)];
    const Point& b = truss.nodes[static_cast<std::size_t>(bar.b)];
    return std::hypot(b.x - a.x, b.y - a.y);
}

double totalLength(const Truss& truss)
{
    double sum = 0.0;
    for (const auto& group : truss.groups)
        for (const Bar& bar : group)
            sum += length(truss, bar);
    return sum;
}

std::vector<double> nodeLoads(const Truss& truss, const std::vector<double>& Pup,
                              const std::vector<double>& Qup, const std::vector<double>& Pdwn,
                              const std::vector<double>& Qdwn)
{
    std::vector<double> loads(truss.nodes.size(), 0.0);
    const auto chord = [&](const std::vector<int>& nodes, const std::vector<double>& P,
                           const std::vector<double>& Q) {
        for (std::size_t k = 0; k < P.size(); ++k)
            loads[static_cast<std::size_t>(nodes.at(k))] += P[k];
        for (std::size_t k = 0; k < Q.size(); ++k) {
            const Bar panel{nodes.at(k), nodes.at(k + 1)};
            const double half = Q[k] * length(truss, panel) / 2;
            loads[static_cast<std::size_t>(panel.a)] += half;
            loads[static_cast<std::size_t>(panel.b)] += half;
        }
    };
    chord(truss.upperNodes, Pup, Qup);
    chord(truss.lowerNodes, Pdwn, Qdwn);
    return loads;
}

Solution solve(const Truss& truss, const std::vector<double>& loads)
{
    // Unknowns: every member force, then Ra, Rb and the left support's
    // horizontal reaction; two equations per node.
    std::vector<const Bar*> bars;
    for (const auto& group : truss.groups)
        for (const Bar& bar : group)
            bars.push_back(&bar);
    const std::size_t unknowns = bars.size() + 3;
    const std::size_t equations = 2 * truss.nodes.size();
    if (unknowns != equations)
        throw std::runtime_error("member count does not fit the node count");
    std::vector<std::vector<double>> A(equations, std::vector<double>(unknowns, 0.0));
    std::vector<double> b(equations, 0.0);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = *bars[i];
        const Point& pa = truss.nodes[static_cast<std::size_t>(bar.a)];
        const Point& pb = truss.nodes[static_cast<std::size_t>(bar.b)];
        const double l = length(truss, bar);
        const double ex = (pb.x - pa.x) / l, ey = (pb.y - pa.y) / l;
        // A member in tension pulls each end towards the other.
        A[2 * bar.a][i] += ex;
        A[2 * bar.a + 1][i] += ey;
        A[2 * bar.b][i] -= ex;
        A[2 * bar.b + 1][i] -= ey;
    }
    A[2 * truss.leftSupport + 1][bars.size()] = 1.0;
    A[2 * truss.rightSupport + 1][bars.size() + 1] = 1.0;
    A[2 * truss.leftSupport][bars.size() + 2] = 1.0;
    for (std::size_t n = 0; n < truss.nodes.size(); ++n)
        b[2 * n + 1] = loads[n];

    const std::vector<double> u = solveLinear(std::move(A), std::move(b));
    Solution s;
    std::size_t i = 0;
    for (std::size_t g = 0; g < truss.groups.size(); ++g)
        for (std::size_t k = 0; k < truss.groups[g].size(); ++k)
            s.forces[g].push_back(u[i++]);
    s.ra = u[bars.size()];
    s.rb = u[bars.size() + 1];
    return s;
}

double maxDeflection(const Truss& truss, const Solution& design, const std::vector<int>& nodes,
                     const MemberArea& area, double E)
{
    // N·l / (E·A) with N in t, l in m, E in MPa and A in cm², in metres:
    // 9.81e3 N per t over 1e6 Pa per MPa times 1e-4 m² per cm².
    constexpr double metresPerUnit = 9.81e3 / (1e6 * 1e-4);
    double largest = -1e300;
    for (int node : nodes) {
        std::vector<double> unit(truss.nodes.size(), 0.0);
        unit[static_cast<std::size_t>(node)] = 1.0;
        const Solution virtualForces = solve(truss, unit);
        double sum = 0.0;
        for (std::size_t g = 0; g < truss.groups.size(); ++g) {
            const std::size_t count = truss.groups[g].size();
            for (std::size_t k = 0; k < count; ++k)
                sum += design.forces[g][k] * virtualForces.forces[g][k] *
                       length(truss, truss.groups[g][k]) / area(static_cast<Group>(g), k, count);
        }
        largest = std::max(largest, metresPerUnit * sum / E);
    }
    return largest;
}

std::vector<double> solveLinear(std::vector<std::vector<double>> A, std::vector<double> b)
{
    // Gauss-Jordan, each column cleared from every other row: the end members
    // of the type-1 lower chord, which carry nothing, then come out as exactly
    // 0, as the program stores them, where back substitution leaves noise.
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(A[r][col]) > std::fabs(A[pivot][col]))
                pivot = r;
        if (std::fabs(A[pivot][col]) < 1e-12)
            throw std::runtime_error("the system has no single solution");
        std::swap(A[col], A[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col)
                continue;
            const double f = A[r][col] / A[col][col];
            for (std::size_t c = col; c < n; ++c)
                A[r][c] -= f * A[col][c];
            b[r] -= f * b[col];
        }
    }
    std::vector<double> u(n);
    for (std::size_t i = 0; i < n; ++i)
        u[i] = b[i] / A[i][i];
    return u;
}

} // namespace pellidor::independent
