// The date-stamp window: the eight forms under a Russian and an English
// locale, the stamp read from the clock when OK is pressed, and one undoable
// insert into the editor's text.
#include "datestamp.h"

#include "messages.h"
#include "namedcontrol.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace pellidor;
using testsupport::control;

namespace {

// Friday 5 March 2027 at 09:07:03. The day, month and hour each have one digit, so the padded
// forms (05, 09) and the unpadded forms (5, 9) give different text.
const QDateTime kMarch5{QDate(2027, 3, 5), QTime(9, 7, 3)};
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kEnglishUs(QLocale::English, QLocale::UnitedStates);
const QLocale kEnglishUk(QLocale::English, QLocale::UnitedKingdom);

// The program's locale for one test; the test program's own afterwards.
class DefaultLocale {
public:
    // saved_ is default-constructed before this body runs, so it captures the previous default
    // before setDefault replaces it.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // QLocale::setDefault is process-wide, so restoring it keeps this test's locale out of later
    // tests.
    ~DefaultLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// The form index, the text inserted into the editor, and the sample shown in the list. Across
// these cases they differ only for form 5, whose sample adds "-(24 hr)".
struct FormCase {
    int form;
    QString inserted;
    QString sample;
};

void expectForms(const QLocale& locale, const std::vector<FormCase>& cases)
{
    // EXPECT rather than ASSERT, so every form is checked even after one fails. SCOPED_TRACE puts
    // the form number on each failure.
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(dateStampText(c.form, kMarch5, locale), c.inserted);
        EXPECT_EQ(dateStampSample(c.form, kMarch5, locale), c.sample);
    }
}

TEST(DateStampForms, RussianLocale)
{
    expectForms(kRussian, {
                              {0, "05.03.27", "05.03.27"},
                              {1, "5.03.27", "5.03.27"},
                              {2, "05.03.2027", "05.03.2027"},
                              {3, "2027-03-05", "2027-03-05"},
                              {4, "пятница, 5 марта 2027", "пятница, 5 марта 2027"},
                              {5, "09:07:03", "09:07:03-(24 hr)"},
                              {6, "9:07:03", "9:07:03"},
                              {7, "05.03.2027 09:07:03", "05.03.2027 09:07:03"},
                          });
}

TEST(DateStampForms, EnglishLocale)
{
    // Forms 0–2 still put the day first, but with the locale's "/" separator. Only form 7 follows
    // the locale's own short date-time order, with an AM/PM suffix.
    expectForms(kEnglishUs, {
                                {0, "05/03/27", "05/03/27"},
                                {1, "5/03/27", "5/03/27"},
                                {2, "05/03/2027", "05/03/2027"},
                                {3, "2027-03-05", "2027-03-05"},
                                {4, "Friday, 5 March 2027", "Friday, 5 March 2027"},
                                {5, "09:07:03", "09:07:03-(24 hr)"},
                                {6, "9:07:03", "9:07:03"},
                                {7, "3/5/27 9:07:03 AM", "3/5/27 9:07:03 AM"},
                            });
}

TEST(DateStampForms, NamesAndHoursOfOtherDays)
{
    // With a two-digit hour (21), forms 5 and 6 give the same text. At midnight they differ:
    // "00:00:00" against "0:00:00".
    const QDateTime evening{QDate(2026, 12, 13), QTime(21, 5, 9)};
    EXPECT_EQ(dateStampText(4, evening, kEnglishUk), "Sunday, 13 December 2026");
    EXPECT_EQ(dateStampText(4, evening, kRussian), "воскресенье, 13 декабря 2026");
    EXPECT_EQ(dateStampText(5, evening, kRussian), "21:05:09");
    EXPECT_EQ(dateStampText(6, evening, kRussian), "21:05:09");
    const QDateTime newYear{QDate(2030, 1, 1), QTime(0, 0, 0)};
    // Form 1 drops the day's leading zero but keeps the month's, so 1 January 2030 gives
    // "1.01.30".
    EXPECT_EQ(dateStampText(1, newYear, kRussian), "1.01.30");
    EXPECT_EQ(dateStampText(5, newYear, kRussian), "00:00:00");
    EXPECT_EQ(dateStampText(6, newYear, kRussian), "0:00:00");
}

TEST(DateStampForms, SeparatorsComeFromTheLocale)
{
    struct Case {
        QLocale locale;
        QString date, time;
    };
    const std::vector<Case> cases{
        {kRussian, ".", ":"},
        {kEnglishUs, "/", ":"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "-", ":"},
        {QLocale(QLocale::Finnish, QLocale::Finland), ".", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(dateSeparator(c.locale), c.date);
        EXPECT_EQ(timeSeparator(c.locale), c.time);
    }
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    EXPECT_EQ(dateStampText(0, kMarch5, finnish), "05.03.27");
    // Form 5 with the Finnish time separator turns 09:07:03 into "09.07.03".
    EXPECT_EQ(dateStampText(5, kMarch5, finnish), "09.07.03");
}

// ---- the window ----

// The editor's text and undo recorder as the window sees them: each insert
// replaces the selection as one undoable step.
struct EditorDouble {
    QTextEdit text;
    // Records every string passed to the insert callback, in order, so tests can count inserts and
    // see their exact text.
    std::vector<QString> inserted;

    DateStampTarget target(QColor backColor = Qt::white)
    {
        // The lambda captures this, so the EditorDouble must outlive any target it hands out.
        // insertText on the current cursor replaces whatever selection that cursor holds.
        return {&text, backColor, [this](const QString& s) {
                    inserted.push_back(s);
                    text.textCursor().insertText(s);
                }};
    }
};

// A clock that reads `first` when the window opens and `later` afterwards.
DateStampClock clockFrom(QDateTime first, QDateTime later)
{
    // A shared counter, so copies of the returned callable share one read count.
    auto reads = std::make_shared<int>(0);
    // Example: a clock built from 23:59:58 on 4 March and kMarch5 shows "04.03.27" in the list at
    // opening. A read after that returns 5 March.
    return [=] { return (*reads)++ == 0 ? first : later; };
}

DateStampClock fixedClock(QDateTime at = kMarch5)
{
    return [at] { return at; };
}

// Opens the window as the editor's Datestamp command does and lets `act` work it.
void openDate(const DateStampTarget& target, DateStampClock clock,
              const std::function<void(frmDate&)>& act)
{
    ScriptedModalRunner runner;
    // act works the dialog, then its result() is returned as the script's value.
    runner.script = [&](QDialog& dialog) {
        act(dynamic_cast<frmDate&>(dialog));
        return dialog.result();
    };
    frmDate::showDate(target, std::move(clock));
    // ASSERT in a void helper only ends this helper. The check requires that exactly one window,
    // named frmDate, was shown.
    ASSERT_EQ(runner.shownWindows, std::vector<QString>{"frmDate"});
}

QStringList listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The control that Tab leads to from `from`, among the window's controls
// (the list's own scroll bars and viewport lie between them in the chain).
QWidget* nextControl(QWidget* from, const std::vector<QWidget*>& controls)
{
    // Walks the focus chain once round, back to the starting widget. It skips widgets that are not
    // in controls and returns nullptr if it finds none.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            return w;
    return nullptr;
}

TEST(DateStampWindow, OpensWithTheSamplesAndTheFirstSelected)
{
    const DefaultLocale english(kEnglishUs);
    EditorDouble editor;
    const QColor background(255, 255, 192);
    openDate(editor.target(background), fixedClock(), [&](frmDate& window) {
        EXPECT_EQ(window.windowTitle(), "Date Options");
        EXPECT_EQ(control<QPushButton>(window, "cmdOK")->text(), "OK");
        EXPECT_EQ(control<QPushButton>(window, "cmdCancel")->text(), "Cancel");
        EXPECT_EQ(window.parentWidget(), &editor.text);
        QStringList samples;
        // The list must hold each form's sample in form order, for the same clock and locale.
        for (int form = 0; form < kDateStampFormCount; ++form)
            samples << dateStampSample(form, kMarch5, kEnglishUs);
        EXPECT_EQ(listTexts(control<QListWidget>(window, "List1")), samples);
        EXPECT_EQ(control<QListWidget>(window, "List1")->currentRow(), 0);
        EXPECT_TRUE(control<QListWidget>(window, "List1")->item(0)->isSelected());
        // The list's background comes from the target's backColor, not from the style.
        EXPECT_EQ(control<QListWidget>(window, "List1")->palette().color(QPalette::Base), background);
        const std::vector<QWidget*> controls{control<QListWidget>(window, "List1"), control<QPushButton>(window, "cmdOK"), control<QPushButton>(window, "cmdCancel")};
        // Tab order is List1, then Cancel, then OK. The list's own child widgets in between are
        // skipped by nextControl.
        EXPECT_EQ(nextControl(control<QListWidget>(window, "List1"), controls), control<QPushButton>(window, "cmdCancel"));
        EXPECT_EQ(nextControl(control<QPushButton>(window, "cmdCancel"), controls), control<QPushButton>(window, "cmdOK"));
        // Neither button is default or auto-default, so Enter cannot press one of them.
        EXPECT_FALSE(control<QPushButton>(window, "cmdOK")->isDefault() || control<QPushButton>(window, "cmdOK")->autoDefault());
        EXPECT_FALSE(control<QPushButton>(window, "cmdCancel")->isDefault() || control<QPushButton>(window, "cmdCancel")->autoDefault());
    });
    // Opening and closing the window without acting inserts nothing.
    EXPECT_TRUE(editor.inserted.empty());
}

TEST(DateStampWindow, OkStampsTheClockOfThatMomentWithALineBreak)
{
    const DefaultLocale russian(kRussian);
    EditorDouble editor;
    const QDateTime beforeMidnight{QDate(2027, 3, 4), QTime(23, 59, 58)};
    // The list shows 4 March from the first clock read. The stamp must use the second read, taken
    // when OK is pressed.
    openDate(editor.target(), clockFrom(beforeMidnight, kMarch5), [](frmDate& window) {
        EXPECT_EQ(control<QListWidget>(window, "List1")->item(0)->text(), "04.03.27");
        control<QListWidget>(window, "List1")->setCurrentRow(2);
        control<QPushButton>(window, "cmdOK")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    // Row 2 under the Russian locale, read from the later clock and followed by "\r\n", gives
    // "05.03.2027\r\n".
    EXPECT_EQ(editor.inserted, std::vector<QString>{"05.03.2027\r\n"});
}

TEST(DateStampWindow, TheTimeFormInsertsNoTwentyFourHourMark)
{
    const DefaultLocale russian(kRussian);
    EditorDouble editor;
    openDate(editor.target(), fixedClock(), [](frmDate& window) {
        // Row 5's sample carries "-(24 hr)", but the inserted text must not.
        control<QListWidget>(window, "List1")->setCurrentRow(5);
        control<QPushButton>(window, "cmdOK")->click();
    });
    EXPECT_EQ(editor.inserted, std::vector<QString>{"09:07:03\r\n"});
}

TEST(DateStampWindow, DoubleClickInsertsAtOnceAndCloses)
{
    const DefaultLocale english(kEnglishUs);
    EditorDouble editor;
    int closed = 0;
    openDate(editor.target(), fixedClock(), [&](frmDate& window) {
        QObject::connect(&window, &QDialog::finished, [&] { ++closed; });
        control<QListWidget>(window, "List1")->setCurrentRow(4);
        // The signal is emitted directly rather than through a mouse event. A double-click must
        // insert once and finish the dialog exactly once.
        emit control<QListWidget>(window, "List1")->itemDoubleClicked(control<QListWidget>(window, "List1")->item(4));
    });
    EXPECT_EQ(editor.inserted, std::vector<QString>{"Friday, 5 March 2027\r\n"});
    EXPECT_EQ(closed, 1);
}

TEST(DateStampWindow, CancelAndNoSelectionInsertNothing)
{
    EditorDouble editor;
    openDate(editor.target(), fixedClock(), [](frmDate& window) {
        // Cancel rejects the dialog. The second opening uses the same editor, so the single
        // emptiness check below covers both cases.
        control<QPushButton>(window, "cmdCancel")->click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    });
    openDate(editor.target(), fixedClock(), [](frmDate& window) {
        // With no selected row, OK still accepts the dialog but must insert nothing.
        control<QListWidget>(window, "List1")->clearSelection();
        control<QPushButton>(window, "cmdOK")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(editor.inserted.empty());
}

TEST(DateStampWindow, EscapeAndEnterBelongToNoButton)
{
    EditorDouble editor;
    int closed = 0;
    openDate(editor.target(), fixedClock(), [&](frmDate& window) {
        QObject::connect(&window, &QDialog::finished, [&] { ++closed; });
        // Each key is sent straight to the dialog. finished never fires, so Escape does not reject
        // and neither Enter key accepts.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &press);
        }
    });
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(editor.inserted.empty());
}

TEST(DateStampWindow, ReplacesTheSelectionAsOneUndoableStep)
{
    const DefaultLocale russian(kRussian);
    EditorDouble editor;
    editor.text.setPlainText("Отчет\nстарая дата\nконец");
    // Selects the middle line. Because the target inserts through textCursor(), the stamp must
    // replace exactly this text.
    QTextCursor selection = editor.text.document()->find("старая дата");
    editor.text.setTextCursor(selection);
    const QString before = editor.text.toPlainText();

    openDate(editor.target(), fixedClock(), [](frmDate& window) {
        control<QListWidget>(window, "List1")->setCurrentRow(3);
        control<QPushButton>(window, "cmdOK")->click();
    });
    EXPECT_EQ(editor.inserted.size(), 1u);
    // Row 3 is the ISO form "2027-03-05". It takes the place of the removed line right after
    // "Отчет\n".
    EXPECT_TRUE(editor.text.toPlainText().startsWith("Отчет\n2027-03-05"));
    EXPECT_FALSE(editor.text.toPlainText().contains("старая дата"));

    // A single undo must restore the full original text, so the insert has to be one undoable
    // step.
    editor.text.undo();
    EXPECT_EQ(editor.text.toPlainText(), before);
}

} // namespace
