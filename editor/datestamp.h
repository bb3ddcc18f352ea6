// The report editor's date-stamp window: eight forms of the current date or
// time, the chosen one inserted into the report as one undoable step.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>

#include <functional>

class QKeyEvent;
class QListWidget;
class QPushButton;
class QWidget;

namespace pellidor {

// Where the stamps are read from; tests give a fixed clock.
using DateStampClock = std::function<QDateTime()>;
DateStampClock systemClock();
// The clock the editor's Datestamp command reads: the system's, unless a
// test set its own (an empty clock gives the system's back).
DateStampClock dateStampClock();
void setDateStampClock(DateStampClock clock);

constexpr int kDateStampFormCount = 8;

// The locale's separators as its short date and time formats use them.
QString dateSeparator(const QLocale& locale);
QString timeSeparator(const QLocale& locale);

// Form 0..7 as the list shows it, and the text that form inserts (without
// the line break the window appends).
QString dateStampSample(int form, const QDateTime& now, const QLocale& locale);
QString dateStampText(int form, const QDateTime& now, const QLocale& locale);

// What the window needs of the editor.
struct DateStampTarget {
    QWidget* owner = nullptr;     // the editor window
    QColor backColor = Qt::white; // background of the editor's text
    // Replaces the selection (or inserts at the caret) as one undo step and
    // brings the editor's undo state up to date: the recorder's
    // InsertText(text, True).
    std::function<void(const QString&)> insertText;
};

class frmDate : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally over the editor and returns when it closes.
    static void showDate(const DateStampTarget& target, DateStampClock clock = systemClock());

    frmDate(DateStampTarget target, DateStampClock clock);

protected:
    // Enter and Esc belong to no button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidget* List1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void List1_DblClick();

    DateStampTarget target_;
    DateStampClock clock_;
};

} // namespace pellidor
