// The report editor window: stored settings and their defaults, the close
// question, the report road (load, InsertText, first paint, modal show), the
// CAD command, the Edit commands, the commands' enabled states and which of
// menu and recorder gets a key.
#include "cad.h"
#include "datestamp.h"
#include "editor.h"
#include "editorfixtures.h"
#include "controls.h"
#include "dialog_answers.h"
#include "messages.h"
#include "namedcontrol.h"
#include "windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace pellidor;
using namespace pellidor::testsupport;

namespace {

// The close question's exact text, including the space before the question mark; the close tests
// compare the recorded message against it word for word.
const QString kChangedQuestion = "The current file has changed. Do you wish to save changes ?";

// gtest builds a new fixture for each test, so every test gets fresh TemporarySettings,
// RecordingMessages and ScriptedModalRunner members; tests queue answers in messages and set
// runner.script before a call that would show a dialog.
class Editor : public testing::Test {
protected:
    // Every test starts from an empty editor command line, whatever an earlier test set.
    Editor() { setEditorCommandLine(QString()); }
    // loadReportEditor hands back an already loaded window, so unloading here makes the next test
    // build a new one.
    ~Editor() override { unloadReportEditor(); }

    // The window freshly loaded, its text box in rtf.
    frmOtchetMain& load()
    {
        // A second load without an unload returns this same window, so tests that loop over cases
        // unload at the end of each pass.
        frmOtchetMain& editor = loadReportEditor();
        // rtf is set again on each load, so after an unload it still points at the old window
        // until the next load.
        rtf = control<RichTextBox>(editor, "RTF");
        return editor;
    }

    // The window as the report command leaves it: report written, first paint done.
    frmOtchetMain& loadReport(const QStringList& lines)
    {
        frmOtchetMain& editor = load();
        // Each line gets a CRLF ending and goes through the recorder's InsertText; for {"report"}
        // the text becomes "report\r\n".
        for (const QString& line : lines)
            editor.Undo->InsertText(line + "\r\n", true);
        // The first paint makes the written report the unchanged starting state: nothing to undo
        // or redo and DocChanged false.
        editor.Form_Paint();
        return editor;
    }

    // Shown and active, so that the window's shortcuts work.
    void showActive(frmOtchetMain& editor)
    {
        editor.show();
        editor.activateWindow();
        // Window shortcuts fire only for the active window; without this wait the key tests could
        // pass or fail on timing alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        // Focus goes to the text box so that key() events reach it and its shortcuts.
        control<RichTextBox>(editor, "RTF")->setFocus();
    }

    // "<missing>" is returned for a key never written, so an unwritten setting fails any
    // comparison with a real value.
    static QString stored(const char* key) { return editorsettings::text(key, "<missing>"); }
    // The Edit menu's item of that index (from 0).
    static QAction* editItem(const frmOtchetMain& editor, int index)
    {
        // Separators count in the index: items 2, 7 and 11 are separators.
        return control<QAction>(editor, "mnuEdit", index);
    }
    // The toolbar's button of that index (from 1).
    static QAction* toolButton(const frmOtchetMain& editor, int index)
    {
        // Separators count here too: buttons 5, 10, 12 and 15.
        return control<QAction>(editor, "TB_Button", index);
    }

    // Reset by each call to load(); a test that unloads must load again before using it.
    RichTextBox* rtf = nullptr; // the text box of the window last loaded

    TemporarySettings settings;
    RecordingMessages messages;
    ScriptedModalRunner runner;
};

} // namespace

// ---- Settings ------------------------------------------------------------------------

TEST_F(Editor, FirstRunUsesTheDefaults)
{
    // With no stored settings, every value below is the built-in default.
    frmOtchetMain& editor = load();
    // The default size is 8500 by 6500 twips, each side converted along its own axis.
    EXPECT_EQ(editor.width(), twipsToPixels(8500, &editor));
    EXPECT_EQ(editor.height(), twipsToPixels(6500, &editor, Qt::Vertical));
    EXPECT_EQ(rtf->BackColor(), 16777215);
    EXPECT_FALSE(control<QStatusBar>(editor, "SB")->isHidden());
    EXPECT_TRUE(control<QToolBar>(editor, "TB")->isHidden());
    // Word wrap on goes with a right margin of 0; with it off the margin is 200000, as
    // StoredValuesAreReadByTheirLeadingNumber checks.
    EXPECT_TRUE(control<QAction>(editor, "mnuFormatWordwrap")->isChecked());
    EXPECT_EQ(rtf->RightMargin(), 0);
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Отчет расчета фермы"));
    EXPECT_FALSE(DocChanged);
    EXPECT_TRUE(rtf->Text().isEmpty());

    // A character has to be inserted before the font can be read. A cursor at position 1 reports
    // the format of the character before it, the "x".
    editor.Undo->InsertText("x", true);
    QTextCursor cursor(rtf->document());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0), "Lucida Console");
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 9.0);
}

TEST_F(Editor, TheWindowOpensCentred)
{
    frmOtchetMain& editor = load();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QPoint centre = editor.screen()->availableGeometry().center();
    // Two pixels of slack allow for rounding when the frame is centred.
    EXPECT_LE((editor.frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(Editor, SettingsWrittenAtCloseComeBackAtTheNextLoad)
{
    {
        frmOtchetMain& editor = load();
        editor.resize(700, 500);
        // Each click toggles: the hidden toolbar becomes shown and the shown status bar becomes
        // hidden.
        editor.mnuViewToolbar_Click();
        editor.mnuViewStatusbar_Click();
        // false means the close goes ahead; true keeps the window, as the Yes case in
        // CloseWithChangesAnsweredNoOrAFailedSave shows. This call writes the settings.
        EXPECT_FALSE(editor.Form_QueryUnload());
        unloadReportEditor();
    }
    EXPECT_EQ(stored("Toolbar"), "True");
    EXPECT_EQ(stored("Statusbar"), "False");
    // Settings that were not touched are written too, with their current values.
    EXPECT_EQ(stored("Wordwrap"), "True");
    frmOtchetMain& editor = load();
    EXPECT_FALSE(control<QToolBar>(editor, "TB")->isHidden());
    EXPECT_TRUE(control<QStatusBar>(editor, "SB")->isHidden());
    EXPECT_TRUE(control<QAction>(editor, "mnuViewToolbar")->isChecked());
    // 700 by 500 pixels are stored as twips and read back, so a pixel of rounding is allowed.
    EXPECT_NEAR(editor.width(), 700, 1);
    EXPECT_NEAR(editor.height(), 500, 1);
}

TEST_F(Editor, StoredValuesAreReadByTheirLeadingNumber)
{
    // Only the leading number counts: "9000 twips" reads as 9000.
    editorsettings::save("MainWidth", QString("9000 twips"));
    editorsettings::save("Backcolor", QString("255"));
    editorsettings::save("Wordwrap", QString("False"));
    frmOtchetMain& editor = load();
    EXPECT_EQ(editor.width(), twipsToPixels(9000, &editor));
    EXPECT_EQ(rtf->BackColor(), 255);
    EXPECT_FALSE(control<QAction>(editor, "mnuFormatWordwrap")->isChecked());
    // Word wrap off gives a right margin of 200000.
    EXPECT_EQ(rtf->RightMargin(), 200000);
}

TEST_F(Editor, DamagedSettingsFallBackToTheirDefaults)
{
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "Backcolor", "Statusbar", "Toolbar",
                            "Wordwrap", "FontSize", "Bold", "Italic", "StrikeThru", "Underline", "Color"})
        editorsettings::save(key, QString("broken"));
    // Written after the loop, so MainHeight holds a negative number, not text; that also falls
    // back to the default size.
    editorsettings::save("MainHeight", QString("-40"));
    frmOtchetMain& editor = load();
    EXPECT_EQ(editor.width(), twipsToPixels(8500, &editor));
    EXPECT_EQ(editor.height(), twipsToPixels(6500, &editor, Qt::Vertical));
    EXPECT_EQ(rtf->BackColor(), 16777215);
    EXPECT_FALSE(control<QStatusBar>(editor, "SB")->isHidden());
    EXPECT_TRUE(control<QToolBar>(editor, "TB")->isHidden());
    editor.Undo->InsertText("x", true);
    QTextCursor cursor(rtf->document());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 9.0);
    // "broken" in Bold does not count as true.
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
}

// For each stored placement the window keeps the stored size or falls back to 8500 by 6500 twips.
// In every case it opens on the primary screen, centred, with its top-left corner inside the
// available area.
TEST_F(Editor, APlacementThatFitsNoScreenOpensAtTheDefaultSizeCentredOnThePrimaryScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto twips = [](int pixels, Qt::Orientation orientation = Qt::Horizontal) {
        // Converts screen pixels to stored twips text, rounded to whole twips.
        return QString::number(qRound(pixelsToTwips(pixels, nullptr, orientation)));
    };
    // The full available area in twips: a window of exactly that size is kept, one 3 pixels wider
    // is not.
    const QString fullWidth = twips(area.width()), fullHeight = twips(area.height(), Qt::Vertical);
    const QString left = twips(area.left()), top = twips(area.top(), Qt::Vertical);
    struct Case {
        const char* what;
        QString left, top, width, height;
        bool kept; // the stored size, else the default
    };
    const Case cases[] = {
        {"huge width", "1000", "1000", "99999999", "6500", false},
        {"huge height", "1000", "1000", "8500", "1e300", false},
        {"negative width", "1000", "1000", "-9000", "6500", false},
        {"zero height", "1000", "1000", "8500", "0", false},
        {"width as text", "1000", "1000", "wide", "6500", false},
        {"position as text", "left", "1000", "9000", "6000", false},
        {"left of every screen", "-99999999", "1000", "9000", "6000", false},
        {"below every screen", "1000", "99999999", "9000", "6000", false},
        {"wider than the screen", left, top, twips(area.width() + 3), fullHeight, false},
        {"just fitting", left, top, fullWidth, fullHeight, true},
        {"a small window", "1000", "1000", "9000", "6000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editorsettings::save("MainLeft", c.left);
        editorsettings::save("MainTop", c.top);
        editorsettings::save("MainWidth", c.width);
        editorsettings::save("MainHeight", c.height);
        frmOtchetMain& editor = load();
        // Kept cases expect the stored twips converted back to pixels; all others expect the
        // default size.
        const QSize expected = c.kept ? QSize(twipsToPixels(c.width.toDouble(), &editor),
                                              twipsToPixels(c.height.toDouble(), &editor, Qt::Vertical))
                                      : QSize(twipsToPixels(8500, &editor), twipsToPixels(6500, &editor, Qt::Vertical));
        EXPECT_NEAR(editor.width(), expected.width(), 1);
        EXPECT_NEAR(editor.height(), expected.height(), 1);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        EXPECT_EQ(editor.screen(), QGuiApplication::primaryScreen());
        // Centred; a frame larger than the screen starts at the screen's corner.
        const QRect frame = editor.frameGeometry();
        // Centred start is areaStart + (areaSide - frameSide) / 2. For an area from 0 with side
        // 1920 and a frame of 800 that is 560. A frame wider than the area starts at the area's
        // edge.
        auto start = [](int frameSide, int areaStart, int areaSide) {
            return frameSide > areaSide ? areaStart : areaStart + (areaSide - frameSide) / 2;
        };
        EXPECT_NEAR(frame.x(), start(frame.width(), area.x(), area.width()), 1);
        EXPECT_NEAR(frame.y(), start(frame.height(), area.y(), area.height()), 1);
        EXPECT_TRUE(area.contains(frame.topLeft()));
        // Unloading each pass makes the next load read the settings just saved.
        unloadReportEditor();
    }
}

TEST(OpeningPlace, TheStoredSizeNeedsToFitTheScreenOfTheStoredPosition)
{
    // Twips, not pixels: the primary screen is 12000 by 9000 at the origin, and the second, 24000
    // by 13500, sits to its right.
    const QList<QRectF> screens = {{0, 0, 12000, 9000}, {12000, 0, 24000, 13500}}; // primary first
    const QSizeF defaultSize(8500, 6500);
    const struct {
        const char* what;
        StoredPlacement stored;
        QList<QRectF> screens;
        qsizetype screen;
        QSizeF size;
    } cases[] = {
        {"on the primary screen", {1000, 1000, 9000, 6000}, screens, 0, {9000, 6000}},
        {"on the second screen, too large for the primary", {13000, 500, 20000, 12000}, screens, 1, {20000, 12000}},
        {"on the primary screen, too large for it", {1000, 1000, 20000, 12000}, screens, 0, defaultSize},
        {"too large for the second screen", {13000, 500, 30000, 12000}, screens, 0, defaultSize},
        {"between the screens' tops and bottoms", {13000, 20000, 9000, 6000}, screens, 0, defaultSize},
        {"no number for the top", {1000, std::nullopt, 9000, 6000}, screens, 0, defaultSize},
        {"sides below the smallest", {1000, 1000, 10, 10}, screens, 0, {1500, 1500}},
        {"a screen smaller than the default size", {1000, 1000, -1, 6000}, {{0, 0, 6000, 4000}}, 0, {6000, 4000}},
        {"no screen at all", {1000, 1000, 9000, 6000}, {}, 0, defaultSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 1500 is the smallest side a window may have, in twips.
        const OpeningPlace place = openingPlace(c.stored, c.screens, defaultSize, 1500);
        // With no screen that fits, the answer is screen 0, the primary one, even when the list is
        // empty.
        EXPECT_EQ(place.screen, c.screen);
        EXPECT_EQ(place.size, c.size);
    }
}

TEST_F(Editor, TypedTextTakesTheStoredFont)
{
    editorsettings::save("Fontname", QString("DejaVu Sans"));
    editorsettings::save("FontSize", QString("14"));
    editorsettings::save("Bold", true);
    // A stored colour of 255 is expected to give QColor(255, 0, 0).
    editorsettings::save("Color", QString("255"));
    frmOtchetMain& editor = load();
    // Typing happens after the first paint, as it would for a user.
    editor.Form_Paint();
    type(rtf, "a");
    QTextCursor cursor(rtf->document());
    cursor.setPosition(1);
    const QTextCharFormat format = cursor.charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), "DejaVu Sans");
    EXPECT_EQ(format.fontPointSize(), 14.0);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
}

TEST(StoredFontFace, ADamagedFaceOrSizeGivesTheDefaultFont)
{
    // Only these two names count as installed. The default face is still accepted although the
    // predicate rejects it.
    const auto installed = [](const QString& name) { return name == "DejaVu Sans" || name == "Liberation Mono"; };
    const struct {
        const char* what;
        QString name;
        std::optional<double> size;
        QString openedName;
        double openedSize;
    } cases[] = {
        {"an installed face", "DejaVu Sans", 14, "DejaVu Sans", 14},
        {"a half point", "Liberation Mono", 10.5, "Liberation Mono", 10.5},
        {"the smallest size", "DejaVu Sans", 1, "DejaVu Sans", 1},
        {"the largest size", "DejaVu Sans", 1638, "DejaVu Sans", 1638},
        {"the default face, drawn by a stand-in", "Lucida Console", 12, "Lucida Console", 12},
        {"a huge size", "DejaVu Sans", 99999999, "Lucida Console", 9},
        {"just above the largest", "DejaVu Sans", 1638.5, "Lucida Console", 9},
        {"below a point", "DejaVu Sans", 0.5, "Lucida Console", 9},
        {"zero", "DejaVu Sans", 0, "Lucida Console", 9},
        {"negative", "DejaVu Sans", -12, "Lucida Console", 9},
        {"no number", "DejaVu Sans", std::nullopt, "Lucida Console", 9},
        {"an empty face", "", 14, "Lucida Console", 9},
        {"a blank face", "  ", 14, "Lucida Console", 9},
        {"a face not installed", "No Such Face", 14, "Lucida Console", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const editorsettings::FontFace face = editorsettings::soundFontFace(c.name, c.size, installed);
        EXPECT_EQ(face.name, c.openedName);
        EXPECT_EQ(face.size, c.openedSize);
    }
}

// The stored font as a damaged settings file holds it: the text takes the
// default font, and so does the font dialog when it opens.
TEST_F(Editor, DamagedFontSettingsOpenTheDefaultFont)
{
    const struct {
        const char* what;
        const char* name;
        const char* size;
    } cases[] = {
        {"a huge size", "DejaVu Sans", "99999999"},
        {"a size beyond every number", "DejaVu Sans", "1e400"},
        {"a size of 1e300", "DejaVu Sans", "1e300"},
        {"size zero", "DejaVu Sans", "0"},
        {"a negative size", "DejaVu Sans", "-14"},
        {"a size as text", "DejaVu Sans", "large"},
        {"an empty size", "DejaVu Sans", ""},
        {"an empty face", "", "14"},
        {"a face not installed", "No Such Face 12345", "14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editorsettings::save("Fontname", QString(c.name));
        editorsettings::save("FontSize", QString(c.size));
        frmOtchetMain& editor = load();
        editor.Form_Paint();
        type(rtf, "a");
        QTextCursor cursor(rtf->document());
        cursor.setPosition(1);
        EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0), "Lucida Console");
        EXPECT_EQ(cursor.charFormat().fontPointSize(), 9.0);

        QString shownFace, shownSize;
        // Stands in for the user: reads the face and size the font dialog opens with, then
        // cancels.
        runner.script = [&](QDialog& dialog) {
            const test::FontDialogControls font(dialog);
            shownFace = font.face->text();
            shownSize = font.size->currentText();
            return QDialog::Rejected;
        };
        editor.mnuFormatFont_Click();
        // Cleared so that no later dialog in the loop runs this script by accident.
        runner.script = nullptr;
        EXPECT_EQ(shownFace, "Lucida Console");
        EXPECT_EQ(shownSize, "9");
        // The raw text saved above must still be there: reading a damaged value does not rewrite
        // it.
        EXPECT_EQ(stored("FontSize"), c.size) << "a cancelled dialog stores nothing";
        unloadReportEditor();
    }
}

// ---- Close -----------------------------------------------------------------------------

TEST_F(Editor, CloseWithoutChangesAsksNothing)
{
    frmOtchetMain& editor = loadReport({"report"});
    EXPECT_FALSE(editor.Form_QueryUnload());
    // No changes means no close question at all.
    EXPECT_TRUE(messages.shown.empty());
    // The width is stored in twips, rounded to a whole number.
    EXPECT_EQ(stored("MainWidth"), QString::number(qRound(pixelsToTwips(editor.width(), &editor))));
}

TEST_F(Editor, CloseWithChangesAsksAndCancelKeepsTheWindow)
{
    frmOtchetMain& editor = loadReport({"report"});
    // A setting is changed first, to show that settings are written even when the close is
    // cancelled.
    editor.mnuViewToolbar_Click();
    type(rtf, "x");
    ASSERT_TRUE(DocChanged);
    // One queued answer for the one question expected.
    messages.answers = {MsgAnswer::Cancel};
    // Through close() rather than Form_QueryUnload, so the Cancel answer must stop the real close.
    EXPECT_FALSE(editor.close());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, kChangedQuestion);
    EXPECT_EQ(messages.last().title, "Norvex_calculation");
    EXPECT_EQ(messages.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(messages.last().icon, MsgIcon::None);
    EXPECT_EQ(stored("Toolbar"), "True") << "written although the window stays";
    // Cancelling keeps the typed text.
    EXPECT_EQ(rtf->Text(), "report\r\nx");
}

TEST_F(Editor, CloseWithChangesAnsweredNoOrAFailedSave)
{
    frmOtchetMain& editor = loadReport({"report"});
    type(rtf, "x");
    messages.answers = {MsgAnswer::Yes};
    // With Yes the window tries to save; the save does not finish here, so true keeps the window.
    EXPECT_TRUE(editor.Form_QueryUnload()) << "the save was cancelled: the window stays";
    messages.answers = {MsgAnswer::No};
    // No throws the changes away and lets the close go ahead.
    EXPECT_FALSE(editor.Form_QueryUnload());
}

TEST_F(Editor, EscapeDoesNotCloseTheWindow)
{
    frmOtchetMain& editor = load();
    showActive(editor);
    key(rtf, Qt::Key_Escape);
    EXPECT_TRUE(editor.isVisible());
}

// ---- Report road ---------------------------------------------------------------------------

TEST_F(Editor, TheFirstPaintMakesTheWrittenReportTheUnchangedStart)
{
    frmOtchetMain& editor = load();
    editor.Undo->InsertText("Line a\r\n", true);
    editor.Undo->InsertText("Line b\r\n", true);
    // InsertText marks the document changed before the first paint.
    EXPECT_TRUE(DocChanged);
    EXPECT_EQ(rtf->Text(), "Line a\r\nLine b\r\n");
    editor.Form_Paint();
    EXPECT_FALSE(editor.Undo->canUndo());
    EXPECT_FALSE(editor.Undo->canRedo());
    EXPECT_FALSE(DocChanged);
    EXPECT_FALSE(editItem(editor, 0)->isEnabled());
    EXPECT_FALSE(editor.FirstPaint);
    editor.Undo->InsertText("more", true);
    // A second paint must leave the new undo step in place.
    editor.Form_Paint();
    EXPECT_TRUE(editor.Undo->canUndo()) << "only the first paint resets";
}

TEST_F(Editor, TheModalShowRunsThroughTheModalRunnerAndUnloadsAfterwards)
{
    // Loads the window and writes a report, as the report command would before its modal show.
    loadReportEditor().Undo->InsertText("report\r\n", true);
    EXPECT_EQ(&loadReportEditor(), reportEditor()) << "a loaded window loads once";
    QString seen;
    // Runs in place of the modal loop. It paints as a real show would, reads the text, and returns
    // 0 to end the dialog.
    runner.script = [&seen](QDialog& dialog) {
        auto& editor = static_cast<frmOtchetMain&>(dialog);
        editor.Form_Paint();
        seen = control<RichTextBox>(editor, "RTF")->Text();
        EXPECT_FALSE(DocChanged);
        return 0;
    };
    showReportEditor();
    // shownWindows lists each dialog the runner played, by object name.
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmOtchetMain"});
    EXPECT_EQ(seen, "report\r\n");
    // Once the modal show returns, the window is unloaded.
    EXPECT_EQ(reportEditor(), nullptr);
    EXPECT_TRUE(control<RichTextBox>(loadReportEditor(), "RTF")->Text().isEmpty()) << "the next load starts empty";
}

TEST_F(Editor, ShowingTheWindowRunsTheFirstPaint)
{
    frmOtchetMain& editor = load();
    editor.Undo->InsertText("report\r\n", true);
    editor.show();
    // Showing the window brings a real paint event; qWaitFor polls until FirstPaint is cleared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.FirstPaint; }));
    EXPECT_FALSE(DocChanged);
}

// The drawings go into a folder; the copies are of a truss type without
// schemes, so each run adds one set-up, empty drawing and shows no message.
TEST_F(Editor, TheMenuItemAndButton17DrawTheWindowsCopiesOverTheWindow)
{
    QTemporaryDir drawings;
    // The server is shut down and set up again so that drawings go to the temporary folder. At the
    // end the setup from the PELLIDOR_CAD environment variable comes back for the other tests.
    DrawingServer::shutDown();
    DrawingServer::setSetup({CadMode::Folder, drawings.path()});
    frmOtchetMain& editor = load();
    EXPECT_EQ(editor.reportCopies().ReportInput.PanelCount, 0) << "no report, empty copies";
    EXPECT_EQ(control<QAction>(editor, "mnuFileAutoCAD")->text(), QString::fromUtf8("Вывести в AutoCAD"));
    EXPECT_EQ(toolButton(editor, 17)->toolTip(), QString::fromUtf8("Вывод расчета в AutoCAD"));
    ReportCopies copies;
    // Truss type 5 has no schemes, so each run makes an empty drawing.
    copies.ReportInput.TrussType = 5;
    editor.setReportCopies(copies);

    const struct {
        const char* way;
        std::function<void()> click;
        const char* drawing;
    } runs[] = {{"button 17", [&] { editor.TB_ButtonClick(17); }, "Drawing1"},
                {"menu item", [&] { control<QAction>(editor, "mnuFileAutoCAD")->trigger(); }, "Drawing2"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.way);
        // Panel 1 and the window parent are cleared before each run, so each run's own result is
        // what gets checked.
        editor.setPanelText(1, QString());
        DrawingServer::setWindowParent(nullptr);
        run.click();
        EXPECT_EQ(editor.panelText(1), "AutoCAD connected");
        ASSERT_TRUE(editor.cadExport().drawing());
        // The server stays up between runs, so the drawing names count on: Drawing1, then
        // Drawing2.
        EXPECT_EQ(editor.cadExport().drawing()->Name(), run.drawing);
        EXPECT_TRUE(QFile::exists(QDir(drawings.path()).filePath(QString(run.drawing) + ".dxf")));
        // Drawings are parented to the editor window.
        EXPECT_EQ(DrawingServer::windowParent(), &editor);
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
    DrawingServer::shutDown();
    DrawingServer::setSetup(parseCadSetup(qEnvironmentVariable("PELLIDOR_CAD")));
}

// ---- Edit commands and states ----------------------------------------------------------------

TEST_F(Editor, CommandsStartAsDesigned)
{
    frmOtchetMain& editor = load();
    // Of the 14 Edit items, only 8, 9, 10 and 12 start enabled: select all, select above, select
    // below and Datestamp, going by the other tests.
    const bool menuEnabled[14] = {false, false, false, false, false, false, false,
                                  false, true,  true,  true,  false, true,  false};
    for (int i = 0; i < 14; ++i) {
        // Separators are skipped; their enabled state is not part of the design.
        if (!editItem(editor, i)->isSeparator()) {
            EXPECT_EQ(editItem(editor, i)->isEnabled(), menuEnabled[i]) << i;
        }
    }
    // Item 13 is also hidden, not just disabled.
    EXPECT_FALSE(editItem(editor, 13)->isVisible());
    EXPECT_EQ(editItem(editor, 6)->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(editItem(editor, 12)->text(), "Datestamp");
    for (const int separator : {2, 7, 11})
        EXPECT_TRUE(editItem(editor, separator)->isSeparator());
    for (const int separator : {5, 10, 12, 15})
        EXPECT_TRUE(toolButton(editor, separator)->isSeparator());
    for (const int off : {6, 7, 8, 9, 13, 14, 16})
        EXPECT_FALSE(toolButton(editor, off)->isEnabled()) << off;
    EXPECT_FALSE(toolButton(editor, 16)->isVisible());
    for (int panel = 1; panel <= 4; ++panel)
        EXPECT_FALSE(editor.panelText(panel).isEmpty());
    EXPECT_EQ(editor.panelText(1), "File not saved");
    EXPECT_EQ(editor.panelText(4), "2 bytes");
}

TEST_F(Editor, UndoAndRedoFollowTheRecorderAndMarkTheDocumentChanged)
{
    // Loaded with an empty report and painted, so nothing can be undone yet.
    frmOtchetMain& editor = loadReport({});
    editor.Undo->InsertText("ab", true);
    EXPECT_TRUE(editItem(editor, 0)->isEnabled());
    EXPECT_TRUE(toolButton(editor, 13)->isEnabled());
    EXPECT_FALSE(editItem(editor, 1)->isEnabled());
    EXPECT_TRUE(DocChanged);
    // Item 0 is Undo (toolbar button 13) and item 1 is Redo (button 14).
    editor.mnuEdit_Click(0);
    EXPECT_FALSE(editItem(editor, 0)->isEnabled());
    EXPECT_TRUE(editItem(editor, 1)->isEnabled());
    EXPECT_TRUE(toolButton(editor, 14)->isEnabled());
    EXPECT_TRUE(DocChanged) << "something to redo is a change too";
    // The redo button puts "ab" back.
    editor.TB_ButtonClick(14);
    EXPECT_EQ(rtf->Text(), "ab");
}

TEST_F(Editor, SelectionCommandsFollowTheSelectionAndFillThePanels)
{
    frmOtchetMain& editor = loadReport({"abcdef"});
    // Selects "cde" in "abcdef\r\n". Panel 2 shows the start and panel 3 the length.
    rtf->setSelStart(2);
    rtf->setSelLength(3);
    for (const int index : {3, 4, 6})
        EXPECT_TRUE(editItem(editor, index)->isEnabled()) << index;
    for (const int index : {6, 7, 9})
        EXPECT_TRUE(toolButton(editor, index)->isEnabled()) << index;
    EXPECT_EQ(editor.panelText(2), "2");
    EXPECT_EQ(editor.panelText(3), "3");
    // Item 6, the Delete-key item, removes the selection and leaves "abf\r\n". The commands that
    // need a selection turn off again.
    editor.mnuEdit_Click(6);
    EXPECT_EQ(rtf->Text(), "abf\r\n");
    EXPECT_FALSE(editItem(editor, 3)->isEnabled());
    EXPECT_EQ(editor.panelText(3), "0");
}

TEST_F(Editor, PasteFollowsTheClipboardAtEachPoll)
{
    frmOtchetMain& editor = load();
    // The timer checks the clipboard every 100 ms. The test calls its handler directly instead of
    // waiting for it.
    auto* poll = control<QTimer>(editor, "PasteTimer");
    EXPECT_TRUE(poll->isActive());
    EXPECT_EQ(poll->interval(), 100);
    QApplication::clipboard()->setText("text");
    editor.PasteTimer_Timer();
    // Paste (item 5, toolbar button 8) is enabled only while the clipboard holds text.
    EXPECT_TRUE(editItem(editor, 5)->isEnabled());
    EXPECT_TRUE(toolButton(editor, 8)->isEnabled());
    QApplication::clipboard()->clear();
    editor.PasteTimer_Timer();
    EXPECT_FALSE(editItem(editor, 5)->isEnabled());
    EXPECT_FALSE(toolButton(editor, 8)->isEnabled());
}

TEST_F(Editor, SelectAllAboveAndBelow)
{
    const QString forty = QString("0123456789").repeated(4);
    struct Case {
        int start, length, command;
        int selStart, selLength;
    };
    // Commands: 8 selects all, 9 selects from the start up to the selection, and 10 selects from
    // the end of the selection to the end of the text. For example 10+5 with command 10 gives
    // start 15 and length 40 - 15 = 25; at the very end, 40 with command 10 selects nothing.
    const Case cases[] = {
        {10, 5, 9, 0, 10},  {10, 5, 10, 15, 25}, {0, 0, 9, 0, 0},
        {0, 0, 10, 0, 40},  {40, 0, 10, 40, 0},  {10, 5, 8, 0, 40},
    };
    frmOtchetMain& editor = load();
    rtf->setText(forty);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length << " command " << c.command);
        rtf->setSelStart(c.start);
        rtf->setSelLength(c.length);
        editor.mnuEdit_Click(c.command);
        EXPECT_EQ(rtf->SelStart(), c.selStart);
        EXPECT_EQ(rtf->SelLength(), c.selLength);
        EXPECT_EQ(editor.panelText(2), QString::number(c.selStart));
        EXPECT_EQ(editor.panelText(3), QString::number(c.selLength));
    }
    // After the commands, screen updates are on and no busy cursor is left.
    EXPECT_TRUE(editor.updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Editor, SelectAboveAndBelowKeepTheView)
{
    frmOtchetMain& editor = load();
    QStringList lines;
    // 300 lines are enough to scroll. Checking that top is above 50 proves the scroll took place.
    for (int i = 0; i < 300; ++i)
        lines << QString("line %1").arg(i);
    rtf->setText(lines.join("\r\n"));
    showActive(editor);
    rtf->scrollToLine(100);
    const int top = rtf->firstVisibleLine();
    ASSERT_GT(top, 50);
    rtf->setSelStart(rtf->Text().indexOf("line 120"));
    editor.mnuEdit_Click(9);
    // Selecting above must not move the view.
    EXPECT_EQ(rtf->firstVisibleLine(), top);
    editor.mnuEdit_Click(10);
    EXPECT_EQ(rtf->firstVisibleLine(), top);
    // Select below runs to the end of the text.
    EXPECT_EQ(rtf->SelStart() + rtf->SelLength(), rtf->textLength());
}

TEST_F(Editor, SelectAllOfAnEmptyTextSelectsNothing)
{
    frmOtchetMain& editor = load();
    // With no text, select all leaves an empty selection, and the selection commands stay off.
    editor.mnuEdit_Click(8);
    EXPECT_EQ(rtf->SelLength(), 0);
    EXPECT_FALSE(editItem(editor, 3)->isEnabled());
    EXPECT_EQ(editor.panelText(2), "0");
    EXPECT_EQ(editor.panelText(3), "0");
}

TEST_F(Editor, ToolbarButtonsAndTheSelectDropDown)
{
    frmOtchetMain& editor = load();
    rtf->setText("0123456789");
    rtf->setSelStart(4);
    // Drop-down entries 2 and 3 select above and below: from 4 in ten characters that gives
    // lengths 4 and 6.
    editor.TB_ButtonMenuClick(2);
    EXPECT_EQ(rtf->SelLength(), 4);
    rtf->setSelStart(4);
    editor.TB_ButtonMenuClick(3);
    EXPECT_EQ(rtf->SelLength(), 6);
    // Clicking a separator button must do nothing.
    for (const int separator : {5, 10, 12, 15})
        editor.TB_ButtonClick(separator);
    // Button 11 selects all and button 6 cuts, so the text goes to the clipboard.
    editor.TB_ButtonClick(11);
    EXPECT_EQ(rtf->SelLength(), 10);
    editor.TB_ButtonClick(6);
    EXPECT_TRUE(rtf->Text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "0123456789");
}

TEST_F(Editor, ChangesWhileLoadingLeaveThePanelsAlone)
{
    frmOtchetMain& editor = load();
    // While LoadingFile is set, text and selection changes leave the panels and Edit items alone,
    // even after the flag is cleared.
    LoadingFile = true;
    rtf->setText("loaded text");
    rtf->setSelStart(5);
    rtf->setSelLength(2);
    LoadingFile = false;
    EXPECT_EQ(editor.panelText(2), "0");
    EXPECT_EQ(editor.panelText(3), "0");
    EXPECT_FALSE(editItem(editor, 4)->isEnabled());
}

TEST_F(Editor, RightClickOpensTheEditMenu)
{
    frmOtchetMain& editor = load();
    showActive(editor);
    // A left click must not open the menu, so the right click is shown to be what does.
    QTest::mouseClick(rtf->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    auto* editMenu = control<QMenu>(editor, "mnuEditBase");
    EXPECT_FALSE(editMenu->isVisible());
    QTest::mouseClick(rtf->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(editMenu->isVisible());
    // Hiding the popup keeps it from outliving the test.
    editMenu->hide();
}

// The editor's Datestamp command with the clock fixed at 5 March 2027 09:07:03.
class EditorDateStamp : public Editor {
protected:
    // Every stamp reads this fixed clock. The destructor sets the clock back to nullptr for the
    // tests that follow.
    EditorDateStamp() { setDateStampClock([] { return QDateTime(QDate(2027, 3, 5), QTime(9, 7, 3)); }); }
    ~EditorDateStamp() override { setDateStampClock(nullptr); }

    // Edit > Datestamp, choosing the form of that row.
    void stamp(frmOtchetMain& editor, int form)
    {
        // Picks the row in List1, presses OK, and returns 1 as the dialog's result.
        runner.script = [form](QDialog& dialog) {
            control<QListWidget>(dialog, "List1")->setCurrentRow(form);
            controls::fire(control<QPushButton>(dialog, "cmdOK"));
            return 1;
        };
        // Item 12 is Datestamp.
        editor.mnuEdit_Click(12);
    }
};

TEST_F(EditorDateStamp, TheStampGoesInAtTheCaretAsOneUndoableStep)
{
    frmOtchetMain& editor = loadReport({"report"});
    rtf->setSelStart(0);
    // Row 3 gives "2027-03-05" from the fixed clock. It goes in at the caret, followed by a CRLF.
    stamp(editor, 3);
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmDate"});
    EXPECT_EQ(rtf->Text(), "2027-03-05\r\nreport\r\n");
    EXPECT_TRUE(DocChanged);
    editor.mnuEdit_Click(0);
    EXPECT_EQ(rtf->Text(), "report\r\n");
}

TEST_F(EditorDateStamp, ASelectionIsReplacedAndOneUndoRestoresIt)
{
    frmOtchetMain& editor = loadReport({"Дата: old date", "end"});
    rtf->setSelStart(6);
    rtf->setSelLength(8);
    ASSERT_EQ(rtf->SelText(), "old date");
    // Row 0 gives "05.03.27". It replaces "old date" and adds a CRLF, so a blank line follows.
    stamp(editor, 0);
    EXPECT_EQ(rtf->Text(), "Дата: 05.03.27\r\n\r\nend\r\n");
    // Removing the selection and inserting the stamp make a single undo step. The first paint left
    // the count at 0.
    EXPECT_EQ(editor.Undo->UndoCount(), 1);
    editor.mnuEdit_Click(0);
    EXPECT_EQ(rtf->Text(), "Дата: old date\r\nend\r\n");
    EXPECT_FALSE(editor.Undo->canUndo());
}

TEST_F(Editor, AboutNamesTheProgram)
{
    frmOtchetMain& editor = load();
    editor.mnuFileAbout_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QString::fromUtf8("Scribbet - блокнот отчета расчетов\r\n")));
    EXPECT_EQ(messages.last().title, "Norvex_calculation");
}

// ---- Keys: an enabled menu item owns its key, else the recorder has it ---------------

TEST_F(Editor, AnEnabledMenuItemRunsItsKey)
{
    // An empty report, so typed text is the only thing to undo.
    frmOtchetMain& editor = loadReport({});
    showActive(editor);
    type(rtf, "ab");
    QSignalSpy undoItem(editItem(editor, 0), &QAction::triggered);
    // Ctrl+Z reaches the enabled Undo item and removes the last typed character, leaving "a".
    key(rtf, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undoItem.count(), 1);
    EXPECT_EQ(rtf->Text(), "a");
}

TEST_F(Editor, ADisabledMenuItemLeavesItsKeyToTheRecorder)
{
    frmOtchetMain& editor = loadReport({});
    showActive(editor);
    type(rtf, "ab");
    // Makes the recorder ignore changes and refresh its state, which turns the Undo item off while
    // the text box can still undo.
    editor.Undo->IgnoreChange(true);
    editor.Undo->UpdateStateChange();
    ASSERT_FALSE(editItem(editor, 0)->isEnabled());
    QSignalSpy undoItem(editItem(editor, 0), &QAction::triggered);
    key(rtf, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undoItem.count(), 0);
    EXPECT_EQ(rtf->Text(), "a") << "the recorder undoes all the same";
}

TEST_F(Editor, TheDeleteKeyGoesToTheMenuOnlyWithASelection)
{
    frmOtchetMain& editor = loadReport({});
    showActive(editor);
    editor.Undo->InsertText("abc", true);
    QSignalSpy deleteItem(editItem(editor, 6), &QAction::triggered);
    rtf->setSelStart(0);
    // With no selection, Delete goes to the text box, not to item 6, and removes the "a".
    key(rtf, Qt::Key_Delete);
    EXPECT_EQ(deleteItem.count(), 0);
    EXPECT_EQ(rtf->Text(), "bc");
    rtf->setSelLength(1);
    // With one character selected, item 6 handles the key.
    key(rtf, Qt::Key_Delete);
    EXPECT_EQ(deleteItem.count(), 1);
    EXPECT_EQ(rtf->Text(), "c");
    // Three steps: the insert, the key delete and the menu delete.
    EXPECT_EQ(editor.Undo->UndoCount(), 3);
}

TEST_F(Editor, TheExitKeyClosesTheWindow)
{
    frmOtchetMain& editor = load();
    showActive(editor);
    // Ctrl+Q closes the window without a question, as nothing has changed.
    key(rtf, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(Editor, TabTypesIntoTheText)
{
    frmOtchetMain& editor = loadReport({});
    showActive(editor);
    // Tab types a tab character; it does not move focus, and it makes an undo step.
    key(rtf, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_TRUE(rtf->hasFocus());
    EXPECT_EQ(rtf->Text(), "\t");
    EXPECT_TRUE(editItem(editor, 0)->isEnabled());
}
