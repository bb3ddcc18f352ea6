// Designs at the edges of the input through the main window's three commands
// ("Вычислить", "Подобрать", "Отчет"), each design typed into the window and
// restored from a design file: end panels the geometry check refuses, a
// point load over a support that no member carries, a type-3 truss whose
// support diagonals have a section of their own, and diagonals of a profile
// without area, whose member check fails.
#include "commands.h"
#include "controls.h"
#include "crlflines.h"
#include "designfixtures.h"
#include "editor.h"
#include "frmkoeffofuse.h"
#include "mainwindow.h"
#include "messages.h"
#include "namedcontrol.h"
#include "recording_sink.h"
#include "resultswindow.h"
#include "resulttexts.h"
#include "richtextbox.h"
#include "testfolders.h"
#include "typeddesign.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace pellidor;
using pellidor::testsupport::control;
using namespace pellidor::commandtest;

namespace {

// ---- Entering a design through the controls -------------------------------------

void chooseType(frmMain& w, int type)
{
    control<QTabWidget>(w, "tabMain")->setCurrentIndex(0);
    control<Image>(w, "imgNorvexType", type)->click();
}

// The catalogue size of that name for the group shown at a display index
// (1 upper chord, 2 lower chord, 3 diagonals, 4 verticals, 5 support
// diagonals), chosen on the sections tab.
void chooseSize(frmMain& w, int displayIndex, const std::string& name)
{
    control<QTabWidget>(w, "tabMain")->setCurrentIndex(1);
    controls::setChecked(control<QRadioButton>(w, "optElementSection", displayIndex), true);
    const ProfileFamilyList& families = w.ProfileFamilies;
    for (std::size_t f = 0; f < families.size(); ++f)
        for (std::size_t s = 0; s < families[f].Profiles.size(); ++s)
            if (FilterChars(families[f].Profiles[s].Name) == name) {
                controls::select(control<QComboBox>(w, "cmbTypeProfile"), static_cast<int>(f));
                controls::select(control<QComboBox>(w, "cmbSectType"), static_cast<int>(s));
                return;
            }
    throw std::runtime_error(name + " is not in the catalogue");
}

void chooseEverySize(frmMain& w, const std::string& name)
{
    for (int group = 1; group <= kGroupCount; ++group)
        chooseSize(w, group, name);
}

void loadUpperNode(frmMain& w, const char* node, const char* tonnes)
{
    control<QTabWidget>(w, "tabMain")->setCurrentIndex(2);
    control<Image>(w, "imgPForce")->click();
    control<QPushButton>(w, "tglUpPoyas")->click();
    controls::selectText(control<QComboBox>(w, "cmbKnotNum"), QString::fromUtf8(node));
    controls::setText(control<QLineEdit>(w, "txtForceVal"), QString::fromUtf8(tonnes));
    control<QPushButton>(w, "cmdAddForce")->click();
}

void tickOwnWeight(frmMain& w)
{
    control<QTabWidget>(w, "tabMain")->setCurrentIndex(2);
    controls::setChecked(control<QCheckBox>(w, "chkOwnWeight"), true);
}

// Span 20, 10 panels and end panels of 12 m: the inner panels would be
// (20 - 2·12) / 8 = -0.5 m long.
void endPanelsTooLong(frmMain& w)
{
    typeGeometry(w, "20", "1.5", "12", "10");
}

// Type 2, 24 m, 10 panels, L100x10, the lower chord braced at the ends and
// mid-span, the user's limit 399, 0.7 t at upper node 0, over the left
// support: no member carries anything.
void loadOverTheSupport(frmMain& w)
{
    chooseType(w, 2);
    typeGeometry(w, "24", "1.5", "2", "10");
    controls::setChecked(control<QRadioButton>(w, "optDownPoyas", BracingEndsAndMidSpan), true);
    controls::setText(control<QLineEdit>(w, "txtLimitFlex"), "399");
    chooseEverySize(w, "L100x10");
    loadUpperNode(w, "0", "0,7");
}

// Type 3, 12 m, 6 panels, 1 t/m on every upper panel, L50x5 but L125x10
// support diagonals.
void type3WithHeavySupportDiagonals(frmMain& w)
{
    chooseType(w, 3);
    typeGeometry(w, "12", "1.5", "2", "6");
    chooseEverySize(w, "L50x5");
    chooseSize(w, 5, "L125x10");
    loadUpperPanels(w, "1");
}

void type3WithHeavySupportDiagonalsAndOwnWeight(frmMain& w)
{
    type3WithHeavySupportDiagonals(w);
    tickOwnWeight(w);
}

// The start-up truss with 1 t/m on every upper panel, L50x5 everywhere but
// the diagonals, whose profile (as the catalogue manager lets a user make
// it) has no area: the member check divides by it.
void diagonalsWithoutArea(frmMain& w)
{
    chooseEverySize(w, "L50x5");
    loadUpperPanels(w, "1");
    w.design().Sections.Diagonals.Profile.A = 0.0;
}

void diagonalsWithoutAreaAndOwnWeight(frmMain& w)
{
    diagonalsWithoutArea(w);
    tickOwnWeight(w);
}

// ---- The cases --------------------------------------------------------------------

const QString kEndPanelTooLong =
    QStringLiteral("Неверно задана длинна опорных панелей фермы.\r"
                   "Длинна опорной панели должна быть меньше половины пролета фермы !");
const QString kDivisionByZero = QStringLiteral(" Err # 11 Discription : Division by zero");

// What a design must show. The results window is that of "Вычислить" and of
// "Подобрать" (its proposal closed unapplied); the report that of "Отчет".
struct DesignCase {
    const char* name;
    void (*enter)(frmMain&);
    // A design file names catalogue sizes: a profile changed in the design
    // alone does not come back from it.
    bool restorable = true;
    // The geometry check's message: the command stops before any analysis.
    std::optional<QString> refusal = std::nullopt;
    // The member check's own error report, and the analysis goes on.
    bool checkFails = false;
    // Lines that follow one another in the results window's list, and in the
    // report.
    QStringList resultRun = {};
    std::vector<std::string> reportRun = {};
    // Grid rows: caption and value; an empty value means no such row.
    std::vector<std::pair<QString, QString>> gridRows = {};
    // Texts neither the results window (its list and grid) nor the report
    // may hold.
    std::vector<std::string> absent = {};
    // The number of member force lines, each of them 0; -1: not counted.
    int zeroForceLines = -1;
    double ownWeightLoad = 0.0; // t/m in the panel loads afterwards
};

const std::vector<DesignCase>& designCases()
{
    static const std::vector<DesignCase> cases{
        {.name = "end panels longer than half the span",
         .enter = endPanelsTooLong,
         .refusal = kEndPanelTooLong},
        {.name = "a point load over the support",
         .enter = loadOverTheSupport,
         // Out of the plane 12 m between braced nodes, in tension against
         // 400 and the user's 399: no stability row for a chord that
         // carries nothing.
         .reportRun = {"*** Нижний пояс : ",
                       "Гибкость в плоскости фермы : 0,204935266018061",
                       "Гибкость из плоскости фермы : 0,983689276886691",
                       "Гибкость по предельной гибкости, заданной пользователем в плоскости фермы : "
                       "0,205448888238657",
                       "Гибкость по предельной гибкости, заданной пользователем из плоскости фермы : "
                       "0,986154663545555",
                       "",
                       "*** Опорные раскосы : "},
         .gridRows = {{"Гибкость нижнего пояса ", "0,98369"},
                      {"Гибкость нижнего пояса по предельной гибкости, заданной пользователем",
                       "0,98615"},
                      {"Устойчивость нижнего пояса в плоскости фермы", ""},
                      {"Устойчивость нижнего пояса из плоскости фермы", ""}},
         // No group is checked for a compression it does not carry.
         .absent = {"Устойчивость"},
         // 10 upper chord, 8 lower chord, 8 + 2 diagonals, 9 verticals.
         .zeroForceLines = 37},
        // The support diagonals weigh with their own section: 0,2197 t.
        {.name = "type 3 with heavy support diagonals",
         .enter = type3WithHeavySupportDiagonals,
         .resultRun = {" Теоретическая масса фермы:", " 0,2197 тонн", " ",
                       " Реакции опор c учетом собственной массы фермы:",
                       " Левая опора 6,1098 тонн", " Правая опора 6,1098 тонн"},
         .reportRun = {"Реакции опор, масса фермы : ",
                       "Теоретическая масса профильного проката фермы : 0,219687190117392",
                       "Реакция левой опоры фермы : 6", "Реакция правой опоры фермы : 6",
                       "Реакция левой опоры фермы с учетом масы фермы : 6,1098435950587",
                       "Реакция правой опоры фермы с учетом масы фермы : 6,1098435950587"}},
        // 0,2197 t over 22 m of chords is 0,0100 t/m, 0,11 t at each support.
        {.name = "type 3 with heavy support diagonals and own weight",
         .enter = type3WithHeavySupportDiagonalsAndOwnWeight,
         .resultRun = {" Реакции опор без учета собственной массы фермы:",
                       " Левая опора 6,0000 тонн", " Правая опора 6,0000 тонн", " ",
                       " Теоретическая масса фермы:", " 0,2197 тонн", " ",
                       " Реакции опор c учетом собственной массы фермы:",
                       " Левая опора 6,1100 тонн", " Правая опора 6,1100 тонн"},
         .reportRun = {"Реакции опор, масса фермы : ",
                       "Теоретическая масса профильного проката фермы : 0,219687190117392",
                       "Реакция левой опоры фермы : 6", "Реакция правой опоры фермы : 6",
                       "Реакция левой опоры фермы с учетом масы фермы : 6,11",
                       "Реакция правой опоры фермы с учетом масы фермы : 6,11"},
         .ownWeightLoad = 0.01},
        // No mass and no reactions with it, neither 0 nor the reactions
        // without it under another name; those without it stand.
        {.name = "diagonals without area",
         .enter = diagonalsWithoutArea,
         .restorable = false,
         .checkFails = true,
         .resultRun = {" Реакции опор без учета собственной массы фермы:",
                       " Левая опора 10,0000 тонн", " Правая опора 10,0000 тонн", " ",
                       " Масса не вычислена: проверка элементов фермы не выполнена", " "},
         .reportRun = {"Коэффициенты использования : ", "",
                       "Проверка элементов фермы не выполнена", "", "Реакции опор, масса фермы : ",
                       "Масса не вычислена: проверка элементов фермы не выполнена",
                       "Реакция левой опоры фермы : 10", "Реакция правой опоры фермы : 10"},
         .gridRows = {{"Проверка элементов фермы не выполнена", "—"}},
         .absent = {"Теоретическая масса", "учетом", "*** "}},
        // Without a mass nothing is spread over the panel loads.
        {.name = "diagonals without area and own weight",
         .enter = diagonalsWithoutAreaAndOwnWeight,
         .restorable = false,
         .checkFails = true,
         .resultRun = {" Реакции опор без учета собственной массы фермы:",
                       " Левая опора 10,0000 тонн", " Правая опора 10,0000 тонн", " ",
                       " Масса не вычислена: проверка элементов фермы не выполнена", " "},
         .reportRun = {"Реакции опор, масса фермы : ",
                       "Масса не вычислена: проверка элементов фермы не выполнена",
                       "Реакция левой опоры фермы : 10", "Реакция правой опоры фермы : 10"},
         .absent = {"Теоретическая масса", "учетом"}},
    };
    return cases;
}

// ---- The commands -----------------------------------------------------------------

enum class Command { Calculate, Select, Report };
enum class Origin { Typed, Restored };

struct CommandRun {
    const DesignCase* design;
    Command command;
    Origin origin;
};

void PrintTo(const CommandRun& run, std::ostream* out)
{
    *out << run.design->name;
}

std::vector<CommandRun> runs()
{
    std::vector<CommandRun> all;
    for (const DesignCase& design : designCases())
        for (Command command : {Command::Calculate, Command::Select, Command::Report})
            for (Origin origin : {Origin::Typed, Origin::Restored})
                if (origin == Origin::Typed || design.restorable)
                    all.push_back({&design, command, origin});
    return all;
}

std::string runName(const testing::TestParamInfo<CommandRun>& info)
{
    static const char* const commands[] = {"Calculate", "Select", "Report"};
    std::string name = info.param.design->name;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name + "_" + commands[static_cast<int>(info.param.command)] +
           (info.param.origin == Origin::Typed ? "_typed" : "_restored");
}

// What the windows of one command showed.
struct Shown {
    QStringList resultLines;
    std::map<QString, QString> gridRows;
    std::string reportText;
    std::vector<std::string> reportLines;
};

template <class List>
bool holdsRun(const List& lines, const List& run)
{
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

class DesignThroughTheCommands : public testing::TestWithParam<CommandRun> {
protected:
    DesignThroughTheCommands()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        setEditorCommandLine(QString());
        runner.script = [this](QDialog& dialog) { return inspect(dialog); };
    }

    ~DesignThroughTheCommands() override { unloadReportEditor(); }

    int inspect(QDialog& dialog)
    {
        if (auto* results = qobject_cast<frmKoeffOfUse*>(&dialog)) {
            shown.resultLines = resultLines(*results);
            shown.gridRows = gridValues(*results);
        } else if (auto* editor = qobject_cast<frmOtchetMain*>(&dialog)) {
            editor->Form_Paint(); // what showing the window runs first
            shown.reportText = control<RichTextBox>(*editor, "RTF")->Text().toStdString();
            shown.reportLines = test::crlfLines(shown.reportText);
        }
        return 0; // a selection's proposal is closed unapplied
    }

    // The design typed into the window, or typed into another one, saved
    // and restored into this one.
    void enter(frmMain& window, const CommandRun& run)
    {
        if (run.origin == Origin::Typed) {
            run.design->enter(window);
            return;
        }
        const QString file = files_.filePath("design.nsav");
        {
            const auto typed = startedWindow();
            run.design->enter(*typed);
            runner.saveAnswers = {file};
            control<QAction>(*typed, "SaveParam")->trigger();
        }
        runner.openAnswers = {file};
        control<QAction>(window, "Restore")->trigger();
    }

    static void trigger(frmMain& window, Command command)
    {
        switch (command) {
        case Command::Calculate: control<QPushButton>(window, "cmdCalculate")->click(); return;
        case Command::Select: control<QPushButton>(window, "cmdCalcAndSelect")->click(); return;
        case Command::Report: control<QPushButton>(window, "cmdShowResults")->click(); return;
        }
    }

    static std::vector<QString> windowsOf(Command command)
    {
        switch (command) {
        case Command::Calculate: return {"frmKoeffOfUse"};
        case Command::Select: return {"frmSearch", "frmKoeffOfUse"};
        case Command::Report: return {"frmOtchetMain"};
        }
        return {};
    }

    QString shownMessages() const { return messages.texts().join(" | "); }

    QTemporaryDir settings_;
    QTemporaryDir files_;
    RecordingMessages messages;
    ScriptedModalRunner runner;
    Shown shown;
};

// The refused design: one message, no window, nothing stored or solved.
void expectRefused(const frmMain& window, const RecordingMessages& messages,
                   const ScriptedModalRunner& runner, const QString& refusal,
                   const Design& before)
{
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.last().text, refusal);
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(messages.last().title, "Pellidor v 1.0.0 (alpha)");
    EXPECT_TRUE(runner.shownWindows.empty()) << "no results window and no report";
    EXPECT_EQ(reportEditor(), nullptr);
    EXPECT_EQ(control<QTabWidget>(window, "tabMain")->currentIndex(), 0);
    const Design& after = window.design();
    EXPECT_EQ(after.MainInput.Span, before.MainInput.Span) << "the last checked geometry kept";
    EXPECT_EQ(after.MainInput.SupportPanelLength, before.MainInput.SupportPanelLength);
    EXPECT_EQ(after.MainResult.NodeCount, 0) << "nothing solved";
}

// No message, or only the member check's own error report.
void expectMessages(const RecordingMessages& messages, bool checkFails)
{
    if (!checkFails) {
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
        return;
    }
    ASSERT_FALSE(messages.shown.empty()) << "the check says why it failed";
    for (const auto& message : messages.shown) {
        EXPECT_EQ(message.text, kDivisionByZero);
        EXPECT_EQ(message.title, "Pellidor v 1.0.0 (alpha)") << "the command itself goes on";
    }
}

// The member force lines (those that begin with `force`), each of them 0
// (ending in `zero`).
void expectZeroForces(const QStringList& lines, int count, const QString& force,
                      const QString& zero)
{
    int forces = 0;
    for (const QString& line : lines) {
        if (!line.startsWith(force))
            continue;
        ++forces;
        EXPECT_TRUE(line.endsWith(zero)) << line.toStdString();
    }
    EXPECT_EQ(forces, count);
}

void expectReport(const DesignCase& design, const Shown& shown)
{
    QStringList lines;
    for (const std::string& line : shown.reportLines)
        lines << QString::fromStdString(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(design.reportRun.empty() || holdsRun(shown.reportLines, design.reportRun))
        << shown.reportText;
    for (const std::string& text : design.absent)
        EXPECT_EQ(shown.reportText.find(text), std::string::npos) << text;
    if (design.zeroForceLines >= 0)
        expectZeroForces(lines, design.zeroForceLines, " Cтержень № ", " , усилие : 0 тонн ");
}

void expectResultsWindow(const DesignCase& design, const Shown& shown)
{
    const QStringList& lines = shown.resultLines;
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(design.resultRun.empty() || holdsRun(lines, design.resultRun))
        << lines.join('\n').toStdString();
    for (const auto& [caption, value] : design.gridRows) {
        const auto row = shown.gridRows.find(caption);
        if (value.isEmpty())
            EXPECT_EQ(row, shown.gridRows.end()) << caption.toStdString();
        else if (row == shown.gridRows.end())
            ADD_FAILURE() << "no row " << caption.toStdString();
        else
            EXPECT_EQ(row->second, value) << caption.toStdString();
    }
    for (const std::string& text : design.absent) {
        const QString absent = QString::fromStdString(text);
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(absent)) << line.toStdString();
        for (const auto& row : shown.gridRows)
            EXPECT_FALSE(row.first.contains(absent)) << row.first.toStdString();
    }
    if (design.zeroForceLines >= 0)
        expectZeroForces(lines, design.zeroForceLines, " Усилие в ", "ом стержне  0,0000 тонн");
}

} // namespace

TEST_P(DesignThroughTheCommands, ShowWhatTheDesignGives)
{
    const CommandRun& run = GetParam();
    const DesignCase& design = *run.design;
    const auto window = startedWindow();
    // A window in use: the start-up design calculated once.
    trigger(*window, Command::Calculate);
    ASSERT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
    const Design before = window->design();
    ASSERT_GT(before.MainInput.Span, 0.0);
    // Its results cleared, so that any solve of the command shows.
    window->design().MainResult = {};

    enter(*window, run);
    ASSERT_TRUE(messages.shown.empty()) << "entered without a word: "
                                        << shownMessages().toStdString();
    runner.shownWindows.clear();
    shown = {};
    trigger(*window, run.command);

    if (design.refusal) {
        if (run.origin == Origin::Restored) {
            EXPECT_EQ(control<QLineEdit>(*window, "txtLenOporn")->text(), "12") << "restored as saved";
        }
        expectRefused(*window, messages, runner, *design.refusal, before);
        return;
    }
    EXPECT_EQ(runner.shownWindows, windowsOf(run.command));
    expectMessages(messages, design.checkFails);
    EXPECT_EQ(window->design().OwnWeight.Load, design.ownWeightLoad);
    EXPECT_EQ(window->design().OwnWeight.Added, design.ownWeightLoad > 0.0);
    if (run.command == Command::Report)
        expectReport(design, shown);
    else
        expectResultsWindow(design, shown);
}

INSTANTIATE_TEST_SUITE_P(EdgesOfTheInput, DesignThroughTheCommands, testing::ValuesIn(runs()),
                         runName);

// The lines that stand for what a failed check did not compute fit the force
// list's width: none of them is cut off at the window's edge.
TEST(FailedCheckInTheResultsWindow, ItsNoticesFitTheForceList)
{
    const ProfileFamilyList families{fixtures::catalogueAngles()};
    Design design = fixtures::defaultTruss(fixtures::uniformSections(families, 1, 1));
    test::RecordingSink sink;
    design.MainResult = CalcNorvex(design.MainInput, sink);
    const CheckResult failed; // the zero record a failed check hands back
    frmKoeffOfUse window;
    window.fill(ForceListLines(design.MainInput, design.MainResult, failed, {}),
                CoefficientRows(design.MainInput, failed));
    window.appendLines(DeflectionNotCheckedLines());
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    auto* list = control<QListWidget>(window, "lstForces");
    ASSERT_EQ(list->findItems(QString::fromUtf8(kMassNotComputed), Qt::MatchContains).size(), 1);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "a line wider than the list";
}
