// The steel window: steel grade, thickness range, sheet or shaped Ry,
// responsibility class and working-condition factor, applied to a steel the
// window is given and hands back.
#pragma once

#include "design.h"
#include "steeltable.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pellidor {

class frmSteel : public QDialog {
    Q_OBJECT
public:
    // Opens the window modally on the built-in table over the given steel:
    // the steel with the caption, Ry, Gn and Yc "Применить" chose, or none
    // when the window closes without applying.
    static std::optional<SteelInput> showSteel(const SteelInput& steel, QWidget* parent = nullptr);

    // A window on the built-in table, or on the given table bytes.
    explicit frmSteel(const SteelInput& steel, QWidget* parent = nullptr);
    frmSteel(const SteelInput& steel, const QByteArray& table, QWidget* parent = nullptr);

    // The steel as applied; the given one until then.
    const SteelInput& steel() const { return steel_; }

    const std::vector<SteelGrade>& steelGrades() const { return SteelGrades; }
    double gn() const { return Gn; }
    double yc() const { return Yc; }
    bool shapedChosen() const { return shapedChosen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* cmbSteelName;
    QComboBox* cmbSheetThick;
    QLineEdit* txtRysheet;
    QLineEdit* txtRyfason;
    std::vector<QRadioButton*> optOtvetstven; // options 1..4 as [0..3]
    QTableWidget* MSFGridYc;
    QPushButton* cmdApply;

    void buildControls();
    void Form_Load(const QByteArray& table);
    void InitYcGrid();
    void cmbSteelName_Click();
    void cmbSheetThick_Click();
    void chooseRyBox(bool shaped);
    void optOtvetstven_Click(int index);
    void MSFGridYc_SelChange();
    void cmdApply_Click();

    SteelInput steel_;
    std::vector<SteelGrade> SteelGrades;
    double Gn = 0.0;
    double Yc = kDefaultYc;
    bool shapedChosen_ = false;
};

} // namespace pellidor
