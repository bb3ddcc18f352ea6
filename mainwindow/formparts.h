// Small builders of the main window's controls, shared by its tabs: named
// text boxes and drop-down lists, picture buttons in their own frames and the
// small section-layout picture of a member group; and the whole number a list
// shows.
#pragma once

#include "runerror.h"
#include "shapes.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>

namespace pellidor::formparts {

inline QLineEdit* textBox(QWidget* parent, const QString& name, const QString& tooltip = {})
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tooltip);
    box->setMaximumWidth(90);
    return box;
}

// A list that takes only its own items.
inline QComboBox* dropDownList(QWidget* parent, const QString& name, const QString& tooltip = {})
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setToolTip(tooltip);
    list->setEditable(false);
    return list;
}

// A list's text as a whole number; a text without one is a type mismatch.
inline int wholeNumberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        raise(ErrNo::TypeMismatch);
    return value;
}

// A list's shown text as a whole number.
inline int shownWholeNumber(const QComboBox* list)
{
    return wholeNumberOf(list->currentText());
}

// A picture button of size × size pixels (scaled picture) inside its own frame,
// the frame bordered: the state of a choice nobody has made yet.
struct FramedPicture {
    QFrame* frame;
    Image* picture;
};

inline FramedPicture framedPicture(QWidget* parent, const QString& frameName, const QString& name,
                                   QSize size, const QString& tooltip = {})
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(frameName);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBorderStyle(frame, 1);
    auto* picture = new Image(frame);
    picture->setObjectName(name);
    picture->setToolTip(tooltip);
    picture->setFixedSize(size);
    picture->setStretch(true);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(picture);
    return {frame, picture};
}

// The section-layout picture beside a member group's profile name, the
// layout scaled down to a small square. The main window and the selection
// results show it alike, so a group looks the same in both.
inline constexpr int kGroupPictureSide = 36;

inline Image* groupLayoutPicture(QWidget* parent, const QString& name)
{
    auto* picture = new Image(parent);
    picture->setObjectName(name);
    picture->setFixedSize(kGroupPictureSide, kGroupPictureSide);
    picture->setStretch(true);
    return picture;
}

} // namespace pellidor::formparts
