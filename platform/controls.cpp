// Control handlers shared by user and code changes.
#include "controls.h"

#include "runerror.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <unordered_map>

namespace pellidor::controls {

namespace {

// The handler of each bound control, dropped when the control is destroyed.
std::unordered_map<const QObject*, Handler>& handlers()
{
    // Keyed by the control's address; the entry is erased on the control's destroyed signal, so
    // another object later given the same address starts with no handler.
    static std::unordered_map<const QObject*, Handler> map;
    return map;
}

void bindHandler(QWidget* control, Handler handler)
{
    auto [it, inserted] = handlers().insert_or_assign(control, std::move(handler));
    // insert_or_assign replaces the handler when on() is called again for a control, but only the
    // first binding connects the erase, so it is connected once.
    if (inserted)
        QObject::connect(control, &QObject::destroyed, [control] { handlers().erase(control); });
}

// Sets the state without running anything; an exclusive group or an
// auto-exclusive option may be left with nothing checked.
void setCheckedQuietly(QAbstractButton* button, bool checked)
{
    const QSignalBlocker block(button);
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    // Qt refuses to uncheck the checked button of an exclusive group or auto-exclusive set, so
    // both kinds of exclusivity are switched off around the change and then restored to what they
    // were.
    if (!checked) {
        if (groupExclusive)
            group->setExclusive(false);
        button->setAutoExclusive(false);
    }
    button->setChecked(checked);
    if (!checked) {
        button->setAutoExclusive(autoExclusive);
        if (groupExclusive)
            group->setExclusive(true);
    }
}

int indexOfText(const QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    // A text the combo lacks raises an error instead of giving -1, so a wrong text never clears
    // the selection.
    if (index < 0)
        throw RunError(ErrNo::InvalidPropertyValue);
    return index;
}

} // namespace

void fire(QWidget* control)
{
    const auto it = handlers().find(control);
    // An entry holding an empty handler counts as no handler.
    if (it != handlers().end() && it->second) {
        // A copy, so that a handler that rebinds its control stays alive.
        Handler handler = it->second;
        handler();
    }
}

void on(QLineEdit* edit, Handler handler)
{
    bindHandler(edit, std::move(handler));
    // textEdited comes only from the user's typing, not from setText, so a change made from code
    // runs the handler once, through the explicit fire() in setText.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { fire(edit); });
}

void on(QAbstractButton* button, Handler handler)
{
    bindHandler(button, std::move(handler));
    // clicked, not toggled: setChecked emits no click, so a change from code reaches the handler
    // only through fire().
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { fire(button); });
}

void on(QComboBox* combo, Handler handler)
{
    bindHandler(combo, std::move(handler));
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { fire(combo); });
}

void on(QListWidget* list, Handler handler)
{
    bindHandler(list, std::move(handler));
    QObject::connect(list, &QListWidget::itemClicked, list, [list] { fire(list); });
}

void setText(QLineEdit* edit, const QString& text)
{
    // No change, no handler: setting "abc" over "abc" runs nothing.
    if (edit->text() == text)
        return;
    {
        const QSignalBlocker block(edit);
        edit->setText(text);
    }
    fire(edit);
}

void setChecked(QAbstractButton* button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    setCheckedQuietly(button, checked);
    fire(button);
}

void select(QComboBox* combo, int index)
{
    // -1 clears the selection; with 3 entries, -1 to 2 are accepted. The handler runs even when
    // the index was already current.
    if (index < -1 || index >= combo->count())
        throw RunError(ErrNo::InvalidPropertyValue);
    {
        // The blocker's scope ends before fire(), so what the handler itself changes on the combo
        // still emits its signals.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    fire(combo);
}

void select(QListWidget* list, int index)
{
    if (index < -1 || index >= list->count())
        throw RunError(ErrNo::InvalidPropertyValue);
    {
        const QSignalBlocker block(list);
        list->setCurrentRow(index);
    }
    fire(list);
}

void selectText(QComboBox* combo, const QString& text)
{
    // The lookup throws before anything is selected.
    select(combo, indexOfText(combo, text));
}

void uncheckAll(std::initializer_list<QAbstractButton*> options)
{
    for (QAbstractButton* option : options)
        setCheckedQuietly(option, false);
}

void showText(QLineEdit* edit, const QString& text)
{
    const QSignalBlocker block(edit);
    edit->setText(text);
}

void showChecked(QAbstractButton* button, bool checked)
{
    setCheckedQuietly(button, checked);
}

void showSelected(QComboBox* combo, const QString& text)
{
    // The index is found before blocking, so a missing text leaves the combo as it was.
    const int index = indexOfText(combo, text);
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

bool takeDialogKeys(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepted, so the key is marked as handled here.
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace pellidor::controls
