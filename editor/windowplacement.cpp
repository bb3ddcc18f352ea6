// The report editor's opening place from its stored placement and the screens.
#include "windowplacement.h"

#include <algorithm>

namespace pellidor {

namespace {

// Two pixels of rounding between the stored twips and the screen's pixels.
constexpr double kTolerance = 30;

bool holds(const QRectF& area, double x, double y)
{
    // The point may lie up to kTolerance twips outside the area on each side; the right and bottom
    // edges are exclusive.
    return x >= area.left() - kTolerance && x < area.right() + kTolerance && y >= area.top() - kTolerance
        && y < area.bottom() + kTolerance;
}

bool fits(const QSizeF& size, const QRectF& area)
{
    return size.width() <= area.width() + kTolerance && size.height() <= area.height() + kTolerance;
}

} // namespace

OpeningPlace openingPlace(const StoredPlacement& stored, const QList<QRectF>& screens, const QSizeF& defaultSize,
                          double smallestSide)
{
    // The fallback is the first screen with the default size, shrunk to that screen's size when
    // any screen is given.
    const OpeningPlace fallback{0, screens.isEmpty() ? defaultSize : defaultSize.boundedTo(screens.front().size())};
    // A missing value, or a width or height of zero or less, always falls back.
    if (!stored.left || !stored.top || !stored.width || !stored.height || *stored.width <= 0 || *stored.height <= 0)
        return fallback;
    // The first screen that holds the stored top left corner and fits the raised size wins.
    const QSizeF size(std::max(*stored.width, smallestSide), std::max(*stored.height, smallestSide));
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (holds(screens[i], *stored.left, *stored.top) && fits(size, screens[i]))
            return {i, size};
    return fallback;
}

QPoint centredTopLeft(QRect frame, const QRect& area)
{
    // Centring can push the corner above or left of the area; clamping puts a frame larger than
    // the area at the area's own corner.
    frame.moveCenter(area.center());
    return {std::max(frame.left(), area.left()), std::max(frame.top(), area.top())};
}

} // namespace pellidor
