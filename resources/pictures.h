// The program's built-in pictures, drawn by the program itself: truss
// schemes and thumbnails, section layouts, paired sections, load kinds and
// the warning icon. Bitmaps and icons are looked up by their numbers.
#pragma once

#include <QPixmap>

#include <array>

namespace pellidor::pictures {

// Bitmap numbers: 100 + truss type (101..105) the truss schemes, 205..208
// the paired sections (two angles as a T with the long legs in the truss
// plane, the same out of plane, two angles crosswise, two channels back to
// back), 309 a node force and 310 a panel load on a chord.
inline constexpr int kTrussSchemeBase = 100;
inline constexpr int kTrussTypeCount = 5;
inline constexpr int kNodeForceBitmap = 309;
inline constexpr int kPanelLoadBitmap = 310;
// Icon numbers: the node-force and panel-load buttons.
inline constexpr int kNodeForceIcon = 102;
inline constexpr int kPanelLoadIcon = 103;

// A null pixmap when there is no picture of that number.
QPixmap bitmap(int number);
QPixmap icon(int number);

// The small picture of truss type 1..5 on its choice button.
QPixmap trussThumbnail(int type);
// The picture of section layout 1..11 (its choice button and the group's picture).
QPixmap layoutPicture(int layout);
// The paired-section drawing of a paired layout (2, 3, 4, 8); 0 for the others.
int pairedSectionBitmap(int layout);
// The program's icon: a small truss.
QPixmap applicationIcon();
// The warning triangle shown when the deflection limit is exceeded.
QPixmap warningIcon();

// The small generic truss behind the member-group lines, in twips.
struct TwipLine {
    int x1, y1, x2, y2;
};
inline constexpr int kSmallSchemeWidth = 3600;
inline constexpr int kSmallSchemeHeight = 1200;
struct SmallScheme {
    TwipLine upperChord;
    TwipLine lowerChord;
    std::array<TwipLine, 2> diagonals;
    std::array<TwipLine, 3> verticals;
    TwipLine supportDiagonal;
};
const SmallScheme& smallScheme();
QPixmap smallSchemePicture();

} // namespace pellidor::pictures
