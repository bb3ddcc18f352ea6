// Where the report editor window opens: its stored size on the screen of its
// stored position when both fit that screen, else the default size on the
// primary screen.
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace pellidor {

// The stored placement in twips; a value is empty where its stored text holds no number.
struct StoredPlacement {
    std::optional<double> left, top, width, height;
};

struct OpeningPlace {
    qsizetype screen = 0; // index into the screens given
    QSizeF size;          // twips
};

// screens: the available areas of the screens in twips, the primary first.
// A positive side smaller than smallestSide is raised to it.
OpeningPlace openingPlace(const StoredPlacement& stored, const QList<QRectF>& screens, const QSizeF& defaultSize,
                          double smallestSide);

// The top left corner that centres a frame on an area, moved right and down
// where the frame is larger than the area, so that its title stays reachable.
QPoint centredTopLeft(QRect frame, const QRect& area);

} // namespace pellidor
