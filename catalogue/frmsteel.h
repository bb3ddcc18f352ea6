// The steel window: steel grade, thickness range, sheet or shaped Ry,
// responsibility class and working-condition factor, applied to the main
// window's steel fields.
#pragma once

#include "steeltable.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pellidor {

// The main window's fields that "Применить" writes.
struct SteelFields {
    QLabel* lblStillName = nullptr;
    QLineEdit* txtRy = nullptr;
    QLineEdit* txtNadegnost = nullptr;
    QLineEdit* txtUsloviyaRabot = nullptr;
};

class frmSteel : public QDialog {
    Q_OBJECT
public:
    // Opens the window modally on the built-in table; true when applied.
    static bool showSteel(const SteelFields& mainFields, QWidget* parent = nullptr);

    // A window on the built-in table, or on the given table bytes.
    explicit frmSteel(const SteelFields& mainFields, QWidget* parent = nullptr);
    frmSteel(const SteelFields& mainFields, const QByteArray& table, QWidget* parent = nullptr);

    const std::vector<SteelGrade>& steelGrades() const { return SteelGrades; }
    double gn() const { return Gn; }
    double yc() const { return Yc; }
    bool shapedChosen() const { return shapedChosen_; }

    // Controls, by their names.
    QComboBox* cmbSteelName;
    QComboBox* cmbSheetThick;
    QLineEdit* txtRysheet;
    QLineEdit* txtRyfason;
    std::vector<QRadioButton*> optOtvetstven; // options 1..4 as [0..3]
    QTableWidget* MSFGridYc;
    QPushButton* cmdApply;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load(const QByteArray& table);
    void InitYcGrid();
    void cmbSteelName_Click();
    void cmbSheetThick_Click();
    void chooseRyBox(bool shaped);
    void optOtvetstven_Click(int index);
    void MSFGridYc_SelChange();
    void cmdApply_Click();

    SteelFields mainFields_;
    std::vector<SteelGrade> SteelGrades;
    double Gn = 0.0;
    double Yc = kDefaultYc;
    bool shapedChosen_ = false;
};

} // namespace pellidor
