// Picture and line controls of the windows: a picture that can be clicked and
// carries a border style, a straight line placed in twips inside its parent,
// and the colour values (blue-green-red bytes or a system colour index) the
// windows give their controls.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <cstdint>

class QFrame;

namespace pellidor {

// Twips (1/1440 inch) to pixels at the windows' 96 dots per inch.
int twipsToPixels(int twips);

// Colour values as the windows give them: &HBBGGRR, or &H80000000 plus the
// index of a system colour (5 window background, 8 window text, 9 caption text ...).
inline constexpr std::uint32_t kColorRed = 0x0000FF;
inline constexpr std::uint32_t kColorBlack = 0x000000;
inline constexpr std::uint32_t kColorGrey = 0xC0C0C0;
inline constexpr std::uint32_t kColorWindowBackground = 0x80000005;
inline constexpr std::uint32_t kColorWindowText = 0x80000008;
inline constexpr std::uint32_t kColorCaptionText = 0x80000009;
QColor colorOf(std::uint32_t value);

// Background colour of a text box or list; backColor() answers the value last set.
void setBackColor(QWidget* control, std::uint32_t value);
std::uint32_t backColor(const QWidget* control);

// Border style of a frame around a picture button: 1 single line, 0 none.
void setBorderStyle(QFrame* frame, int style);
int borderStyle(const QFrame* frame);

class Image;
// Marks a picture button of a choice as chosen (the picture bordered, its
// frame not) or not chosen (the frame bordered, the picture not).
void showChosen(Image* picture, QFrame* frame, bool chosen);

// A picture control: shows a pixmap (the built-in picture of a number, or
// none), reports clicks like a button, and draws a single-line border when
// its border style is 1.
class Image : public QAbstractButton {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    // number: the built-in picture's number, for those who ask what is shown.
    void setPicture(const QPixmap& picture, int number = 0);
    void clearPicture();
    const QPixmap& picture() const { return picture_; }
    int pictureNumber() const { return pictureNumber_; }

    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    // Scales the picture to the control instead of showing it at its size.
    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    int pictureNumber_ = 0;
    int borderStyle_ = 0;
    bool stretch_ = false;
};

// A straight line between two points given in twips inside its parent, with
// a colour value and a width in pixels; it takes no mouse input.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent);

    void setPoints(int x1, int y1, int x2, int y2);
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }

    void setColorValue(std::uint32_t value);
    std::uint32_t colorValue() const { return color_; }
    void setLineWidth(int pixels);
    int lineWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    std::uint32_t color_ = kColorWindowText;
    int width_ = 1;
};

} // namespace pellidor
