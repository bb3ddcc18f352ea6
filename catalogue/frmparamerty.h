// The extra steel parameters window: Young's modulus, steel density and the
// user's limit slenderness, each checked against its plausibility band.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pellidor {

// The main window's hidden fields that the window reads and writes.
struct ExtraSteelFields {
    QLineEdit* txtDensitSteel = nullptr;
    QLineEdit* txtModulYung = nullptr;
    QLineEdit* txtLimitFlex = nullptr;
};

class frmParamerty : public QDialog {
    Q_OBJECT
public:
    // Copies the main window's three values into the window and opens it
    // modally; true when applied.
    static bool showParamerty(const ExtraSteelFields& mainFields, QWidget* parent = nullptr);

    explicit frmParamerty(const ExtraSteelFields& mainFields, QWidget* parent = nullptr);

    QLineEdit* txtYung;
    QLineEdit* txtDensity;
    QLineEdit* txtLimFlex;
    QPushButton* cmdApply;

private:
    void cmdApply_Click();
    void applyLimitFlex();
    void applyDensity();
    void applyModulYung();

    ExtraSteelFields mainFields_;
};

} // namespace pellidor
