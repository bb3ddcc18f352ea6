// A panel of the main window's status bar: as much of its text as fits, cut
// with "…", and the whole text as its tooltip, so that no text, however long,
// widens the window.
#pragma once

#include <QLabel>

namespace pellidor {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(const QString& text, QWidget* parent = nullptr);

    // The text and, with it, the tooltip (hides QLabel::setText).
    void setText(const QString& text);

    // Room for the cut mark alone: the panel never asks for its text's width.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pellidor
