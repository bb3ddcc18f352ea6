// Fixtures of the command tests: the design fixtures and a host that records
// what the commands do to the main window.
#pragma once

#include "commands.h"
#include "designfixtures.h"

#include <vector>

namespace pellidor::fixtures {

// The main window stand-in.
class FakeHost final : public CommandHost {
public:
    FakeHost(Design design, ProfileFamilyList families)
        : state(std::move(design)), families(std::move(families))
    {
    }

    Design& design() override { return state; }
    const ProfileFamilyList& profileFamilies() override { return families; }
    void redrawLoadScheme() override { ++redraws; }
    bool confirmGeometry() override { return true; }
    void showDeflection(const DeflectionResult& result) override { shownDeflections.push_back(result); }
    void clearDeflection() override { ++clearedDeflections; }
    void showReportedDeflection(const QString&, bool) override {}
    // The names the window's labels would show: those of the design's sections.
    void showProfileNames() override
    {
        std::array<QString, kGroupCount> names;
        for (int i = 0; i < kGroupCount; ++i)
            names[i] = QString::fromStdString(state.Sections[kDisplayOrder[i]].Profile.Name);
        shownNames.push_back(names);
    }

    Design state;
    ProfileFamilyList families;

    int redraws = 0;
    std::vector<DeflectionResult> shownDeflections;
    int clearedDeflections = 0;
    std::vector<std::array<QString, kGroupCount>> shownNames;
};

} // namespace pellidor::fixtures
