// Control handlers that run alike for the user's change and for a change made
// from code. Bind a handler once with on(); then setText / setChecked /
// select / selectText change the control and run its handler, nested in the
// caller, as the user's own change would.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QWidget;

namespace pellidor::controls {

using Handler = std::function<void()>;

// User changes: a line edit's edits, a button's click, a list's activation
// (also of the item already selected).
void on(QLineEdit* edit, Handler handler);
void on(QAbstractButton* button, Handler handler);
void on(QComboBox* combo, Handler handler);
void on(QListWidget* list, Handler handler);

// Runs the handler bound to the control, if any.
void fire(QWidget* control);

// A text box's change handler runs when its text changes.
void setText(QLineEdit* edit, const QString& text);
// A check box's or option's click handler runs when its state changes.
void setChecked(QAbstractButton* button, bool checked);
// Selecting a list entry always runs the list's click handler, also when the
// entry was already selected.
void select(QComboBox* combo, int index);
void select(QListWidget* list, int index);
// Selecting a text the list does not hold raises "Invalid property value".
void selectText(QComboBox* combo, const QString& text);

// Unchecks every option of a group, which an exclusive group alone refuses.
void uncheckAll(std::initializer_list<QAbstractButton*> options);

// The same changes without running the handler, as a window showing its model
// makes them. Selecting a text the list does not hold raises "Invalid
// property value"; an option unchecked may leave its group with none checked.
void showText(QLineEdit* edit, const QString& text);
void showChecked(QAbstractButton* button, bool checked);
void showSelected(QComboBox* combo, const QString& text);

// A window with no default and no cancel button: Enter and Esc do nothing
// there. True when the key was one of them and is taken.
bool takeDialogKeys(QKeyEvent* event);

} // namespace pellidor::controls
