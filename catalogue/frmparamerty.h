// The extra steel parameters window: Young's modulus, steel density and the
// user's limit slenderness, each checked against its plausibility band.
#pragma once

#include "design.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace pellidor {

class frmParamerty : public QDialog {
    Q_OBJECT
public:
    // Opens the window modally on the steel's three values: the steel with
    // the values "Применить" accepted, or none when the window closes without
    // applying.
    static std::optional<SteelInput> showParamerty(const SteelInput& steel,
                                                   QWidget* parent = nullptr);

    // The window showing the steel's three values.
    explicit frmParamerty(const SteelInput& steel, QWidget* parent = nullptr);

    // The steel as applied; the given one until then.
    const SteelInput& steel() const { return steel_; }

private:
    QLineEdit* txtYung;
    QLineEdit* txtDensity;
    QLineEdit* txtLimFlex;
    QPushButton* cmdApply;

    void cmdApply_Click();
    void applyLimitFlex();
    void applyDensity();
    void applyModulYung();

    SteelInput steel_;
};

} // namespace pellidor
