// The texts of the results: the force list and the coefficient rows of the
// coefficient-of-use window, and the lines of the deflection check.
#pragma once

#include "engine.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pellidor {

// Member forces by group, the reactions without and with the truss's own mass
// and the mass. ownWeight: what of it the solved panel loads carry; the
// reactions "without" are those of the user's loads alone.
// Raises SubscriptOutOfRange for a result without diagonals (an empty solve).
QStringList ForceListLines(const TrussInput& input, const TrussResult& result,
                           const CheckResult& checks, const OwnWeightInLoads& ownWeight);

// One row of the coefficient grid: the check's caption and its value.
struct CoefficientRow {
    QString caption;
    QString value;
};
// Per group a heading row, the strength and stability coefficients above 0
// and the two slenderness rows; one notice row when the check failed.
std::vector<CoefficientRow> CoefficientRows(const TrussInput& input, const CheckResult& checks);

// The lines the deflection check appends to the force list.
QStringList DeflectionLines(const DeflectionResult& deflection);

// The line that stands for the deflection when the member check failed.
QStringList DeflectionNotCheckedLines();

// Numbers as the results show them, in the regional number format with its
// digit grouping: 4 decimals for forces, reactions and mass, 5 for
// coefficients and deflections.
QString N4(double value);
QString N5(double value);

} // namespace pellidor
