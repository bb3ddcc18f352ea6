// The report command end to end on the main window: the design entered
// through its controls, the report in the modal editor, the failed report,
// the drawings made from the editor, and closing the program with drawings.
#include "cad.h"
#include "commands.h"
#include "controls.h"
#include "editor.h"
#include "designfixtures.h"
#include "filebytes.h"
#include "frmkoeffofuse.h"
#include "mainwindow.h"
#include "messages.h"
#include "namedcontrol.h"
#include "reportfixtures.h"
#include "shapes.h"
#include "testfolders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace pellidor;
using namespace pellidor::reporttest;
using pellidor::testsupport::control;

namespace {

// What the modal editor held when the report command showed it.
struct ShownEditor {
    // True when the editor was not yet visible at the moment the runner received it as a modal
    // dialog.
    bool hiddenUntilShown = false;
    int inserts = 0;         // undo steps before the first paint
    std::string text;        // UTF-8, CR LF as written
    bool undoAvailable = true;
    int closeQuestions = -1; // message boxes that closing the unchanged editor asked
};

// The main window with the report command installed as the program installs
// it, the editor's settings in a folder of the test's own, messages recorded
// and modal windows scripted.
class ReportCommandTest : public ::testing::Test {
protected:
    // Both settings formats are pointed at the temporary folder, and the editor command line is
    // cleared, before the window is built. Every modal dialog the program runs then goes through
    // inspect instead of being shown.
    explicit ReportCommandTest(Locale locale = Locale::Russian) : locale_(locale)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        setEditorCommandLine(QString());
        window = std::make_unique<frmMain>(testCatalogueFolder());
        installCommands(*window);
        runner.script = [this](QDialog& dialog) { return inspect(dialog); };
    }

    // The report editor is unloaded, the drawing server stopped and PELLIDOR_CAD removed, so no
    // editor, drawing or set-up carries over into the next test.
    ~ReportCommandTest() override
    {
        unloadReportEditor();
        DrawingServer::shutDown();
        qunsetenv("PELLIDOR_CAD");
    }

    // For the results window, the force list is copied into resultLines. For the report editor, a
    // snapshot is taken. Any other dialog is left alone. Every branch returns 0 as the dialog's
    // result.
    int inspect(QDialog& dialog)
    {
        if (auto* results = qobject_cast<frmKoeffOfUse*>(&dialog)) {
            const auto* list = control<QListWidget>(*results, "lstForces");
            resultLines.clear();
            for (int i = 0; i < list->count(); ++i)
                resultLines << list->item(i)->text();
            return 0;
        }
        auto* editor = qobject_cast<frmOtchetMain*>(&dialog);
        if (!editor)
            return 0;
        ShownEditor shown;
        shown.hiddenUntilShown = !editor->isVisible();
        // The undo count is read before Form_Paint, so inserts counts only the steps made while
        // the report was written.
        shown.inserts = editor->Undo->UndoCount();
        editor->Form_Paint(); // what showing the window runs first
        shown.text = control<RichTextBox>(*editor, "RTF")->Text().toStdString();
        // Undo counts as available if either the first action of the edit menu is enabled or the
        // undo stack can undo. The golden test expects neither.
        shown.undoAvailable = control<QAction>(*editor, "mnuEdit", 0)->isEnabled() || editor->Undo->canUndo();
        // Messages are counted across the close query, so closeQuestions holds only the boxes that
        // closing the unchanged editor raised.
        const std::size_t before = messages.shown.size();
        EXPECT_FALSE(editor->Form_QueryUnload()) << "the unchanged editor closes";
        shown.closeQuestions = static_cast<int>(messages.shown.size() - before);
        // The hook runs after the close query and before the snapshot is stored. A test's actions
        // in it therefore happen while the editor is still open.
        if (whileShown)
            whileShown(*editor);
        editors.push_back(shown);
        return 0;
    }

    // The design as the golden report has it, entered as a user enters it:
    // type and options on the first tab, then the loads tab, where 1 t/m (or
    // `load` t/m) goes on every upper-chord panel.
    void enterDesign(const DefaultDesign& design, int load = 1)
    {
        // The type image is clicked only for types other than 1. Tab 2 is the loads tab, where the
        // distributed-force image, the all-panels box and the value come before the add button.
        const frmMain& w = *window;
        if (design.trussType != 1)
            control<Image>(w, "imgNorvexType", design.trussType)->click();
        controls::selectText(control<QComboBox>(w, "cmbPanelNum"), QStringLiteral("10"));
        controls::setChecked(control<QCheckBox>(w, "chkProgib"), design.deflection);
        controls::setChecked(control<QRadioButton>(w, design.byUpperChord ? "optBP" : "optNP"), true);
        controls::selectText(control<QComboBox>(w, "cmbLenlim"),
                             QString::fromStdString(design.deflectionLimit));
        controls::setChecked(control<QCheckBox>(w, "chkDinloadEnable"), design.dynamicLoads);
        control<QTabWidget>(w, "tabMain")->setCurrentIndex(2);
        control<Image>(w, "imgDistForce")->click();
        control<QCheckBox>(w, "chkAllPanels")->click();
        controls::setText(control<QLineEdit>(w, "txtForceVal"), QString::number(load));
        control<QPushButton>(w, "cmdAddForce")->click();
        if (design.ownWeight)
            control<QCheckBox>(w, "chkOwnWeight")->click();
        // These assertions confirm the entry took effect: ten upper-chord loads of `load` each and
        // no message box. A later failure then points at the report, not at the entry.
        ASSERT_EQ(w.design().MainInput.Qup, std::vector<double>(10, double(load)));
        ASSERT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
    }

    // The drawing application in the set-up PELLIDOR_CAD asks for, as the
    // program reads it.
    void useCadSetup(const QString& value)
    {
        // The server is stopped before the new set-up is applied, so it takes effect. The set-up
        // is parsed back from the environment variable the same way the program reads it.
        qputenv("PELLIDOR_CAD", value.toUtf8());
        DrawingServer::shutDown();
        DrawingServer::setSetup(parseCadSetup(qEnvironmentVariable("PELLIDOR_CAD")));
    }

    // The main window's control of that name.
    template <class Control>
    Control* named(const char* name) const
    {
        return control<Control>(*window, name);
    }
    void showResults() const { named<QPushButton>("cmdShowResults")->click(); }
    void reportMenuItem() const { named<QAction>("mnuOtchet")->trigger(); }
    int currentTab() const { return named<QTabWidget>("tabMain")->currentIndex(); }

    // Records a failure unless exactly one editor was shown, then returns the first snapshot.
    const ShownEditor& onlyEditor() const
    {
        EXPECT_EQ(editors.size(), 1u);
        return editors.front();
    }

    // Declaration order sets lifetimes: the locale scope and the settings folder exist before the
    // window is built. They are destroyed last, while the window goes before the runner and
    // messages it uses.
    LocaleScope locale_;
    QTemporaryDir settings_;
    RecordingMessages messages;
    ScriptedModalRunner runner;
    std::unique_ptr<frmMain> window;
    std::vector<ShownEditor> editors;
    // Empty unless a test sets it; inspect calls it only when it is set.
    std::function<void(frmOtchetMain&)> whileShown;
    QStringList resultLines; // the force list of the last results window
};

// The text the report command shows for a run error of that number.
std::string errorReport(ErrNo number)
{
    return errorReportText(RunError(number));
}

// ---- The golden reports through the window ---------------------------------------

class GoldenThroughTheWindow : public ReportCommandTest,
                               public testing::WithParamInterface<GoldenCase> {
protected:
    // The locale comes from the case, so the base fixture builds the window already in that
    // locale.
    GoldenThroughTheWindow() : ReportCommandTest(GetParam().locale) {}
};

// The button gives exactly the golden text. It is written with one undo step per line, none of
// which remain undoable. The editor is hidden until shown, closes without asking, and is unloaded
// afterwards.
TEST_P(GoldenThroughTheWindow, TheButtonShowsTheGoldenReportInTheModalEditor)
{
    const GoldenCase& golden = GetParam();
    enterDesign(golden.design);
    showResults();

    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmOtchetMain"});
    const ShownEditor& shown = onlyEditor();
    EXPECT_TRUE(shown.hiddenUntilShown);
    EXPECT_EQ(shown.text, readGolden(golden));
    EXPECT_EQ(shown.inserts, golden.inserts) << "one undo step per line";
    EXPECT_FALSE(shown.undoAvailable);
    EXPECT_EQ(shown.closeQuestions, 0);
    EXPECT_EQ(reportEditor(), nullptr) << "closed and unloaded";
}

INSTANTIATE_TEST_SUITE_P(DefaultTruss, GoldenThroughTheWindow, testing::ValuesIn(goldenCases()),
                         goldenCaseName);

// ---- The command ------------------------------------------------------------------------

TEST_F(ReportCommandTest, TheMenuItemGivesTheButtonsReport)
{
    // The default design is entered once, and the button and the menu item each show one editor
    // whose texts and insert counts are compared.
    enterDesign({});
    showResults();
    reportMenuItem();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[1].text, editors[0].text);
    EXPECT_EQ(editors[1].inserts, editors[0].inserts);
    EXPECT_EQ(named<QAction>("mnuOtchet")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
}

TEST_F(ReportCommandTest, ASecondReportStartsInAnEmptyEditor)
{
    enterDesign({});
    showResults();
    showResults();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[1].text, editors[0].text);
    // The heading appears only at the start, so the second report did not append to the first
    // report's text.
    EXPECT_EQ(editors[1].text.rfind("Расчет фермы", 0), 0u);
    EXPECT_EQ(editors[1].text.find("Расчет фермы", 1), std::string::npos);
}

TEST_F(ReportCommandTest, TheDeflectionGoesToTheMainWindowAsReported)
{
    enterDesign({});
    showResults();
    const std::string& text = onlyEditor().text;
    const std::string label = "Максимальный прогиб фермы : ";
    const std::size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << "the default truss fails the limit";
    const std::size_t from = at + label.size();
    // The box holds the figure between the label and " м" in the report, exactly as written there.
    EXPECT_EQ(named<QLineEdit>("txtProgib")->text().toStdString(), text.substr(from, text.find(" м", from) - from));
    EXPECT_FALSE(named<Image>("imgLenLimoverflow")->picture().isNull());
    // enterDesign left tab 2 current, and reporting does not move it.
    EXPECT_EQ(currentTab(), 2) << "the report leaves the tab as it was";
}

TEST_F(ReportCommandTest, TheCopiesHoldTheReportedTrussWithItsOwnWeight)
{
    DefaultDesign design;
    design.ownWeight = true;
    enterDesign(design);
    ReportCopies copies;
    whileShown = [&copies](frmOtchetMain& editor) { copies = editor.reportCopies(); };
    showResults();
    const Design& d = window->design();
    ASSERT_TRUE(d.OwnWeight.Added);
    EXPECT_GT(d.OwnWeight.Load, 0.0);
    // With own weight added, every panel carries the entered 1 t/m plus the own-weight load. The
    // editor's copies must equal the window's design after the run.
    EXPECT_EQ(d.MainInput.Qup, std::vector<double>(10, 1.0 + d.OwnWeight.Load));
    EXPECT_EQ(copies.ReportInput.Qup, d.MainInput.Qup);
    EXPECT_EQ(copies.ReportInput.Qdwn, d.MainInput.Qdwn);
    EXPECT_EQ(copies.ReportInput.PanelCount, 10);
    EXPECT_EQ(copies.ReportResult.UpperChordForces, d.MainResult.UpperChordForces);
    EXPECT_EQ(copies.ReportResult.Ra, d.MainResult.Ra);
    EXPECT_EQ(copies.ReportChecks.Mass, d.MainChecks.Mass);
    EXPECT_EQ(copies.ReportSections.Diagonals.Profile.Name, d.Sections.Diagonals.Profile.Name);
}

// ---- The first report, before any tab change ------------------------------------------

// Straight after start-up the command checks the geometry the window shows
// and reports it, as it does after the tab change that checks it.
TEST_F(ReportCommandTest, TheStartUpDesignIsReportedAtOnce)
{
    TrussInput reported;
    // No design is entered. The report comes from the values the window starts with: span 20 m,
    // height 1.5 m, support panel 2 m and 10 panels.
    whileShown = [&reported](frmOtchetMain& editor) { reported = editor.reportCopies().ReportInput; };
    reportMenuItem();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmOtchetMain"});
    EXPECT_EQ(reported.Span, 20.0);
    EXPECT_EQ(reported.Height, 1.5);
    EXPECT_EQ(reported.SupportPanelLength, 2.0);
    EXPECT_EQ(reported.PanelCount, 10);
    EXPECT_EQ(currentTab(), 0);

    // The tab round trip runs the check of the first tab. The button report that follows must
    // match the start-up one.
    named<QTabWidget>("tabMain")->setCurrentIndex(1);
    named<QTabWidget>("tabMain")->setCurrentIndex(0);
    showResults();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0].text, editors[1].text);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
}

TEST_F(ReportCommandTest, AWrongGeometryTypedOnTheFirstTabStopsTheReport)
{
    const struct {
        QLineEdit* box;
        const char* text;
    } wrong[] = {{named<QLineEdit>("txtLengthF"), "0"},
               {named<QLineEdit>("txtHight"), "abc"},
               {named<QLineEdit>("txtLengthF"), "-20"}};
    // After each wrong value, both boxes are restored to 20 and 1.5, so the next row tests only
    // its own box. Messages are cleared first, so the single box is the report command's.
    for (const auto& typed : wrong) {
        SCOPED_TRACE(typed.text);
        controls::setText(typed.box, QString::fromUtf8(typed.text));
        messages.clear();
        reportMenuItem();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, QStringLiteral("Неверно заданы геометрические параметры фермы.\r"
                                                       "Проверте значение длинны/высоты фермы !"));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_TRUE(runner.shownWindows.empty()) << "no report";
        EXPECT_EQ(reportEditor(), nullptr);
        // The design's span was never stored, so it stays 0.
        EXPECT_EQ(window->design().MainInput.Span, 0.0) << "nothing stored";
        controls::setText(named<QLineEdit>("txtLengthF"), QStringLiteral("20"));
        controls::setText(named<QLineEdit>("txtHight"), QStringLiteral("1.5"));
    }
}

// ---- A report that fails part-way ---------------------------------------------------

TEST_F(ReportCommandTest, AFailedReportLeavesNothingForTheNextOne)
{
    enterDesign({});
    // A limit of "1 / 0" is added to the list, so the report fails with division by zero.
    named<QComboBox>("cmbLenlim")->addItem(QStringLiteral("1 / 0"));
    controls::selectText(named<QComboBox>("cmbLenlim"), QStringLiteral("1 / 0"));
    showResults();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, kReportCommandTitle);
    EXPECT_EQ(messages.last().text.toStdString(), errorReport(ErrNo::DivisionByZero));
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(runner.shownWindows.empty()) << "no editor is shown";
    EXPECT_EQ(reportEditor(), nullptr) << "the half-written editor is discarded";

    // With a valid limit, the next report must match the first golden case. The failed run left no
    // text, editor or state behind.
    controls::selectText(named<QComboBox>("cmbLenlim"), QStringLiteral("1 / 120"));
    showResults();
    EXPECT_EQ(onlyEditor().text, readGolden(goldenCases().front()));
}

TEST_F(ReportCommandTest, AFailedAnalysisShowsNoEditor)
{
    enterDesign({});
    // A truss of no size: the solve fails, the check finds no mass to spread
    // as own weight, and the report stops at the empty force lists.
    window->design().MainInput.Span = 0;
    window->design().MainInput.Height = 0;
    window->design().MainInput.SupportPanelLength = 0;
    // Messages are cleared after this click, so only the boxes raised by the button are counted.
    named<QCheckBox>("chkOwnWeight")->click();
    messages.clear();
    showResults();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.last().title, kReportCommandTitle);
    EXPECT_TRUE(runner.shownWindows.empty());
    EXPECT_EQ(reportEditor(), nullptr);
}

// ---- The verdicts the results window and the report share --------------------------

// The catalogue's section of that profile name in every group.
SectionSet uniformSectionsOf(const ProfileFamilyList& families, const std::string& name)
{
    // The families and their profiles are searched in order, comparing filtered names, and the
    // first match wins. fixtures::uniformSections takes 1-based family and profile numbers.
    for (std::size_t f = 0; f < families.size(); ++f)
        for (std::size_t s = 0; s < families[f].Profiles.size(); ++s)
            if (FilterChars(families[f].Profiles[s].Name) == name)
                return fixtures::uniformSections(families, int(f) + 1, int(s) + 1);
    // Unknown names fail the test and give an empty set.
    ADD_FAILURE() << name << " is not in the catalogue";
    return {};
}

// Type 1, span 20 m, height 1.5 m, 10 panels, L100x10 everywhere, limit
// 1 / 250 by the upper chord: 2 t/m upward lifts the chord 0,10170 m, as far
// as 2 t/m downward makes it sag; both fail against 0,08 m.
TEST_F(ReportCommandTest, AChordThatRisesBeyondTheLimitFails)
{
    // Each sign gets a fresh window and cleared editors, so onlyEditor sees this run's editor
    // alone. The limit of 20 m / 250 gives the 0,08 m allowed.
    for (int load : {-2, 2}) {
        SCOPED_TRACE(load);
        window = std::make_unique<frmMain>(testCatalogueFolder());
        installCommands(*window);
        editors.clear();
        DefaultDesign design;
        design.deflectionLimit = "1 / 250";
        enterDesign(design, load);
        window->design().Sections = uniformSectionsOf(window->ProfileFamilies, "L100x10");
        const QString shown = load < 0 ? QStringLiteral("-0,10170") : QStringLiteral("0,10170");

        named<QPushButton>("cmdCalculate")->click();
        EXPECT_EQ(resultLines.mid(resultLines.size() - 4),
                  (QStringList{" ", "Не выполнено условие жесткости !!! ",
                               "Максимальный прогиб фермы : " + shown + " м ",
                               "Допустимый прогиб фермы : 0,08000 м "}));
        EXPECT_EQ(named<QLineEdit>("txtProgib")->text(), shown);
        EXPECT_FALSE(named<Image>("imgLenLimoverflow")->picture().isNull());

        // The box and the picture are cleared before the report, so the checks that follow see the
        // report itself setting them again.
        named<Image>("imgLenLimoverflow")->clearPicture();
        controls::setText(named<QLineEdit>("txtProgib"), QString());
        showResults();
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
        const std::string text = onlyEditor().text;
        EXPECT_NE(text.find("Результаты расчета прогиба : \r\nНе выполнено условие жесткости !!! \r\n"
                            "Максимальный прогиб фермы : " + shown.toStdString() + " м \r\n"
                            "Допустимый прогиб фермы : 0,08000 м \r\n"),
                  std::string::npos);
        EXPECT_EQ(named<QLineEdit>("txtProgib")->text(), shown);
        EXPECT_FALSE(named<Image>("imgLenLimoverflow")->picture().isNull());
    }
}

// Diagonals of a profile without area: the member checks end in an error,
// and neither window states a coefficient or a deflection verdict; the main
// window's box and warning picture are cleared.
TEST_F(ReportCommandTest, AFailedMemberCheckGivesNoVerdict)
{
    // The first report sets the box and the warning picture, so the second report has something to
    // clear.
    enterDesign({}); // the default truss fails 1 / 120: the box and the picture are set
    showResults();
    ASSERT_FALSE(named<QLineEdit>("txtProgib")->text().isEmpty());
    ASSERT_FALSE(named<Image>("imgLenLimoverflow")->picture().isNull());

    // An area of zero for the diagonals makes the member check fail.
    window->design().Sections.Diagonals.Profile.A = 0.0;
    messages.clear();
    showResults();
    ASSERT_FALSE(messages.shown.empty()) << "the check says why it failed";
    // The box comes from the check, not the report command, which still shows its editor.
    EXPECT_NE(messages.last().title, kReportCommandTitle) << "the report itself does not fail";
    ASSERT_EQ(editors.size(), 2u);
    const std::string& text = editors[1].text;
    EXPECT_NE(text.find("Коэффициенты использования : \r\n\r\n"
                        "Проверка элементов фермы не выполнена\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("*** Верхний пояс : "), std::string::npos);
    EXPECT_NE(text.find("Результаты расчета прогиба : \r\n"
                        "Прогиб не вычислен: проверка элементов фермы не выполнена\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("Максимальный прогиб"), std::string::npos);
    EXPECT_EQ(named<QLineEdit>("txtProgib")->text(), QString());
    EXPECT_TRUE(named<Image>("imgLenLimoverflow")->picture().isNull());

    // The calculate command says and clears the same.
    window->design().Sections.Diagonals.Profile.A = 1.16;
    named<QPushButton>("cmdCalculate")->click();
    ASSERT_FALSE(named<Image>("imgLenLimoverflow")->picture().isNull());
    window->design().Sections.Diagonals.Profile.A = 0.0;
    named<QPushButton>("cmdCalculate")->click();
    EXPECT_EQ(resultLines.mid(resultLines.size() - 2),
              (QStringList{" ", "Прогиб не вычислен: проверка элементов фермы не выполнена"}));
    EXPECT_EQ(named<QLineEdit>("txtProgib")->text(), QString());
    EXPECT_TRUE(named<Image>("imgLenLimoverflow")->picture().isNull());
}

// ---- The drawings from the editor ---------------------------------------------------

TEST_F(ReportCommandTest, TheEditorDrawsTheReportedTrussIntoTheFolder)
{
    QTemporaryDir drawings;
    // The "folder:" set-up makes drawings into files in that folder.
    useCadSetup("folder:" + drawings.path());
    DefaultDesign design;
    design.ownWeight = true;
    enterDesign(design);
    QString panel;
    // The menu item connects and draws Drawing1, and toolbar button 17 draws again as Drawing2.
    // All of this happens while the editor is open.
    whileShown = [&](frmOtchetMain& editor) {
        control<QAction>(editor, "mnuFileAutoCAD")->trigger();
        panel = editor.panelText(1);
        editor.TB_ButtonClick(17);
        ASSERT_TRUE(editor.cadExport().drawing());
        EXPECT_EQ(editor.cadExport().drawing()->Name(), "Drawing2");
    };
    showResults();
    EXPECT_EQ(panel, "AutoCAD connected");
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
    const QDir folder(drawings.path());
    ASSERT_GT(QFileInfo(folder.filePath("Drawing1.dxf")).size(), 0);
    const QByteArray menuDrawing = test::readFileBytes(folder.filePath("Drawing1.dxf"));
    // The two drawings must be byte for byte the same.
    EXPECT_EQ(test::readFileBytes(folder.filePath("Drawing2.dxf")), menuDrawing) << "button 17 draws the same";

    // The same truss drawn from the design the report described.
    QTemporaryDir direct;
    // The set-up is switched to a second folder, and a command run directly on the window's design
    // must write the same bytes. The editor therefore drew exactly the reported design.
    useCadSetup("folder:" + direct.path());
    const Design& d = window->design();
    CadExportCommand command({}, nullptr);
    command.run({d.MainInput, d.MainResult, d.MainChecks, d.Sections});
    EXPECT_EQ(test::readFileBytes(QDir(direct.path()).filePath("Drawing1.dxf")), menuDrawing);
}

TEST_F(ReportCommandTest, WithoutADrawingApplicationThePanelAndOneBoxSaySo)
{
    // With "none", no drawing application is reached. The panel text and exactly one critical box
    // must say so.
    useCadSetup("none");
    enterDesign({});
    QString panel;
    std::vector<RecordingMessages::Shown> boxes;
    whileShown = [&](frmOtchetMain& editor) {
        const std::size_t before = messages.shown.size();
        control<QAction>(editor, "mnuFileAutoCAD")->trigger();
        panel = editor.panelText(1);
        boxes.assign(messages.shown.begin() + static_cast<long>(before), messages.shown.end());
    };
    showResults();
    EXPECT_EQ(panel, "No AutoCAD connect");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No AutoCAD connect");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
}

// ---- Closing the program with drawings -------------------------------------------------

TEST_F(ReportCommandTest, ClosingTheMainWindowAsksAboutUnsavedDrawings)
{
    // The "window" set-up keeps a drawing server running after the editor draws. mayClose makes
    // closing the window ask about unsaved drawings.
    useCadSetup("window");
    window->mayClose = confirmCloseDrawings;
    enterDesign({});
    whileShown = [](frmOtchetMain& editor) { control<QAction>(editor, "mnuFileAutoCAD")->trigger(); };
    showResults();
    ASSERT_TRUE(DrawingServer::running());
    window->show();
    messages.clear();

    // Cancel keeps the window and the server. "No" lets the window close and stops the server, and
    // each answer is given after the same single question about Drawing1.
    messages.answers = {MsgAnswer::Cancel};
    window->Exit_Click();
    EXPECT_TRUE(window->isVisible()) << "cancelled: the program stays";
    EXPECT_EQ(messages.texts(), QStringList{"Сохранить изменения в Drawing1?"});
    EXPECT_TRUE(DrawingServer::running());

    messages.clear();
    messages.answers = {MsgAnswer::No};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.texts(), QStringList{"Сохранить изменения в Drawing1?"});
    EXPECT_FALSE(DrawingServer::running());
}

} // namespace
