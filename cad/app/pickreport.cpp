// The report of what a pick on screen holds.
#include "pickreport.h"

#include <QApplication>
#include <QListWidget>
#include <QPalette>

#include <array>

namespace pellidor {

namespace {

// How the report names the usable kinds to the user.
constexpr std::array kUsableKinds{"Line",   "Polyline", "Spline", "Circle", "Arc",        "Ellipse",
                                  "Region", "Solid",    "Face",   "PolygonMesh", "3dSolid"};
constexpr const char* kKindIndent = "                   "; // 19 blanks

// Only the Base role changes, which colours the list's item area; the other roles keep their
// values.
void setBackColor(QListWidget& list, const QColor& colour)
{
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, colour);
    list.setPalette(palette);
}

} // namespace

void showPickReport(QListWidget& list, const PickCounts& counts)
{
    list.clear();
    // The background goes back to the application's colour first, so a red list from an earlier
    // pick does not carry over.
    setBackColor(list, QApplication::palette(&list).color(QPalette::Base));
    list.addItem(QStringLiteral("Valid objects in selection set : %1").arg(counts.usable));
    list.addItem(QStringLiteral("Invalid objects in selection set : %1").arg(counts.unusable));
    list.addItem(QStringLiteral("Totally selected : %1").arg(counts.usable + counts.unusable));
    list.addItem(QStringLiteral("Programm can use only valid objects "));
    // This also holds when nothing was picked at all, both counts being zero.
    if (counts.usable == 0) {
        list.addItem(QStringLiteral("Selected no valid objects !"));
        list.addItem(QStringLiteral("Valid objects are :"));
        for (const char* kind : kUsableKinds)
            list.addItem(QString::fromLatin1(kKindIndent) + QString::fromLatin1(kind));
        setBackColor(list, QColor(255, 0, 0));
    }
    // repaint paints the list at once instead of waiting for the next pass of the event loop.
    list.repaint();
}

} // namespace pellidor
