// What the program says about itself: its description and version.
#pragma once

#include "programversion.h"

#include <QString>

namespace pellidor::appinfo {

// The description that the caption marquee scrolls and the about box shows.
inline QString description()
{
    return QStringLiteral("Pellidor - проверка статически определимых плоских стальных ферм по СНиП II-23-81");
}

inline constexpr int kVersionMajor = pellidor::kVersionMajor;
inline constexpr int kVersionMinor = pellidor::kVersionMinor;
inline constexpr int kVersionRevision = pellidor::kVersionPatch;

} // namespace pellidor::appinfo
