// What the commands read and change on the main window, and the analysis run
// on its design that every command starts with.
#pragma once

#include "analysis.h"
#include "catalogue.h"

#include <QString>

#include <optional>

namespace pellidor {

// What the commands read and change on the main window: its design, and the
// few controls the results are shown in.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual Design& design() = 0;
    virtual const ProfileFamilyList& profileFamilies() = 0;
    virtual void redrawLoadScheme() = 0;
    // The geometry check, unless it has run since the window last showed a
    // changed geometry; false when the geometry is wrong (the check has said
    // so and the command stops).
    virtual bool confirmGeometry() = 0;
    // First tab, the deflection box and the limit warning icon.
    virtual void showDeflection(const DeflectionResult& deflection) = 0;
    // No deflection to show: the deflection box empty, no warning icon.
    virtual void clearDeflection() = 0;
    // The deflection as the report wrote it: the box's text and the warning
    // icon, on whatever tab the window shows.
    virtual void showReportedDeflection(const QString& text, bool limitExceeded) = 0;
    // The profile-name labels show the design's sections.
    virtual void showProfileNames() = 0;
};

// The analysis run on the host's design, after the host has confirmed its
// geometry; returns the steel values it read, or nothing when the geometry is
// wrong.
std::optional<SteelValues> RunTrussAnalysis(CommandHost& host);

} // namespace pellidor
