// Picture and line controls, colour values and border styles.
#include "shapes.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace pellidor {

namespace {

constexpr std::uint32_t kSystemColorFlag = 0x80000000;
constexpr const char* kBackColorProperty = "backColorValue";

struct SystemColor {
    std::uint32_t index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colours the windows use, by index.
constexpr SystemColor kSystemColors[] = {
    {5, QPalette::Active, QPalette::Base},           // window background
    {8, QPalette::Active, QPalette::Text},           // window text
    {9, QPalette::Active, QPalette::HighlightedText}, // caption text
    {15, QPalette::Active, QPalette::Button},        // button face
    {16, QPalette::Active, QPalette::Mid},           // button shadow
    {17, QPalette::Disabled, QPalette::Text},        // grey text
    {18, QPalette::Active, QPalette::ButtonText},    // button text
};

} // namespace

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

QColor colorOf(std::uint32_t value)
{
    if (value & kSystemColorFlag) {
        const std::uint32_t index = value & ~kSystemColorFlag;
        const QPalette palette = QApplication::palette();
        for (const SystemColor& c : kSystemColors)
            if (c.index == index)
                return palette.color(c.group, c.role);
        return palette.color(QPalette::Window);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void setBackColor(QWidget* control, std::uint32_t value)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colorOf(value));
    control->setPalette(palette);
    control->setProperty(kBackColorProperty, QVariant::fromValue<quint32>(value));
}

std::uint32_t backColor(const QWidget* control)
{
    const QVariant value = control->property(kBackColorProperty);
    return value.isValid() ? value.value<quint32>() : kColorWindowBackground;
}

void setBorderStyle(QFrame* frame, int style)
{
    frame->setFrameShape(style == 1 ? QFrame::Box : QFrame::NoFrame);
}

int borderStyle(const QFrame* frame)
{
    return frame->frameShape() == QFrame::NoFrame ? 0 : 1;
}

void showChosen(Image* picture, QFrame* frame, bool chosen)
{
    picture->setBorderStyle(chosen ? 1 : 0);
    setBorderStyle(frame, chosen ? 0 : 1);
}

// ---- Image ------------------------------------------------------------------

Image::Image(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Image::setPicture(const QPixmap& picture, int number)
{
    picture_ = picture;
    pictureNumber_ = picture.isNull() ? 0 : number;
    updateGeometry();
    update();
}

void Image::clearPicture()
{
    setPicture(QPixmap());
}

void Image::setBorderStyle(int style)
{
    borderStyle_ = style == 1 ? 1 : 0;
    update();
}

void Image::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

QSize Image::sizeHint() const
{
    const int border = borderStyle_ == 1 ? 2 : 0;
    if (picture_.isNull())
        return QSize(16, 16);
    return picture_.deviceIndependentSize().toSize() + QSize(border, border);
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (!picture_.isNull()) {
        if (stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(inner, picture_);
        } else {
            const QSize size = picture_.deviceIndependentSize().toSize();
            const QPoint topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
            painter.drawPixmap(topLeft, picture_);
        }
    }
    if (borderStyle_ == 1) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus() || isDown()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// ---- Line -------------------------------------------------------------------

Line::Line(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    place();
}

void Line::setPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void Line::setColorValue(std::uint32_t value)
{
    color_ = value;
    update();
}

void Line::setLineWidth(int pixels)
{
    width_ = std::max(1, pixels);
    place();
}

// The widget covers the line's bounding box, widened by the pen.
void Line::place()
{
    const int margin = width_;
    const int left = std::min(twipsToPixels(x1_), twipsToPixels(x2_)) - margin;
    const int top = std::min(twipsToPixels(y1_), twipsToPixels(y2_)) - margin;
    const int right = std::max(twipsToPixels(x1_), twipsToPixels(x2_)) + margin;
    const int bottom = std::max(twipsToPixels(y1_), twipsToPixels(y2_)) + margin;
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, x1_ != x2_ && y1_ != y2_);
    painter.setPen(QPen(colorOf(color_), width_, Qt::SolidLine, Qt::FlatCap));
    const QPoint origin = geometry().topLeft();
    painter.drawLine(QPoint(twipsToPixels(x1_), twipsToPixels(y1_)) - origin,
                     QPoint(twipsToPixels(x2_), twipsToPixels(y2_)) - origin);
}

} // namespace pellidor
