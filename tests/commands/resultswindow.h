// What the coefficient-of-use window shows, read by its controls' names: the
// force list's lines and the grid's rows (caption, value).
#pragma once

#include "frmkoeffofuse.h"
#include "namedcontrol.h"

#include <QListWidget>
#include <QStringList>
#include <QTableWidget>

#include <map>
#include <utility>
#include <vector>

namespace pellidor::commandtest {

inline QStringList resultLines(const frmKoeffOfUse& window)
{
    QStringList lines;
    const auto* list = testsupport::control<QListWidget>(window, "lstForces");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

inline std::vector<std::pair<QString, QString>> gridRows(const frmKoeffOfUse& window)
{
    std::vector<std::pair<QString, QString>> rows;
    const auto* grid = testsupport::control<QTableWidget>(window, "MSFlexGKoefUse");
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.emplace_back(grid->item(r, 0)->text(), grid->item(r, 1)->text());
    return rows;
}

// The grid's values by caption; a caption shown twice keeps its last value.
inline std::map<QString, QString> gridValues(const frmKoeffOfUse& window)
{
    std::map<QString, QString> values;
    for (auto& [caption, value] : gridRows(window))
        values[caption] = value;
    return values;
}

} // namespace pellidor::commandtest
