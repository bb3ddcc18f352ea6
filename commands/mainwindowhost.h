// The main window as the commands see it: its design data and the controls
// the analysis run, the deflection check and the selection read and write.
#pragma once

#include "commands.h"

namespace pellidor {

class frmMain;

class MainWindowHost final : public CommandHost {
public:
    explicit MainWindowHost(frmMain& window) : window_(window) {}

    DesignData design() override;
    SteelValues steelValues() override;
    AnalysisSwitches switches() override;
    DeflectionOptions deflectionOptions() override;
    const ProfileFamilyList& profileFamilies() override;
    void redrawLoadScheme() override;
    void showDeflection(const DeflectionResult& deflection) override;
    void clearDeflection() override;
    std::array<QPixmap, kGroupCount> sectionPictures() override;
    void showProfileNames(const std::array<QString, kGroupCount>& names) override;

private:
    frmMain& window_;
};

} // namespace pellidor
