// Status-bar panels that cut their text to the room they get.
#include "statuspanel.h"

#include <QPainter>

namespace pellidor {

StatusPanel::StatusPanel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setText(text);
}

void StatusPanel::setText(const QString& text)
{
    QLabel::setText(text);
    setToolTip(text);
}

QSize StatusPanel::minimumSizeHint() const
{
    const QSize label = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const int cutMark = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    const int width = margins.left() + margins.right() + 2 * frameWidth() + cutMark;
    return {qMin(label.width(), width), label.height()};
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.drawText(room, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace pellidor
