// The main window as the commands see it: its design, and what it shows of
// the deflection check and the selection.
#pragma once

#include "commands.h"

namespace pellidor {

class frmMain;

class MainWindowHost final : public CommandHost {
public:
    explicit MainWindowHost(frmMain& window) : window_(window) {}

    Design& design() override;
    const ProfileFamilyList& profileFamilies() override;
    void redrawLoadScheme() override;
    bool confirmGeometry() override;
    void showDeflection(const DeflectionResult& deflection) override;
    void clearDeflection() override;
    void showReportedDeflection(const QString& text, bool limitExceeded) override;
    void showProfileNames() override;

private:
    frmMain& window_;
};

} // namespace pellidor
