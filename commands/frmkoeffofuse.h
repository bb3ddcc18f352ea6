// The coefficient-of-use window: member forces, reactions and mass in a list,
// the coefficients of use of every member group in a grid.
#pragma once

#include "resulttexts.h"

#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace pellidor {

class frmKoeffOfUse : public QDialog {
    Q_OBJECT
public:
    explicit frmKoeffOfUse(QWidget* parent = nullptr);

    // Replaces the whole content of the list and the grid.
    void fill(const QStringList& forceLines, const std::vector<CoefficientRow>& rows);
    // Appends lines to the list (the deflection check's).
    void appendLines(const QStringList& lines);

private:
    QGroupBox* Frame1;
    QListWidget* lstForces;
    QGroupBox* Frame2;
    QTableWidget* MSFlexGKoefUse;
    QPushButton* cmdClose;
};

} // namespace pellidor
