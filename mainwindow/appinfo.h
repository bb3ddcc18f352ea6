// What the program says about itself: its description and version.
#pragma once

#include <QString>

namespace pellidor::appinfo {

// The description that the caption marquee scrolls and the about box shows.
inline QString description()
{
    return QStringLiteral("Pellidor - проверка статически определимых плоских стальных ферм по СНиП II-23-81");
}

inline constexpr int kVersionMajor = PELLIDOR_VERSION_MAJOR;
inline constexpr int kVersionMinor = PELLIDOR_VERSION_MINOR;
inline constexpr int kVersionRevision = PELLIDOR_VERSION_PATCH;

} // namespace pellidor::appinfo
