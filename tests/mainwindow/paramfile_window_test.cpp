// The save and restore commands on the whole main window: the start-up file,
// a changed design saved and restored through the window's own handlers, and
// damaged or missing files that leave the window as it was.
#include "controls.h"
#include "filebytes.h"
#include "fulldisk.h"
#include "loadcase.h"
#include "mainwindow.h"
#include "namedcontrol.h"
#include "ordinaryuser.h"
#include "unreadablenames.h"
#include "testfolders.h"
#include "messages.h"
#include "own_weight.h"
#include "paramfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace pellidor;
using testsupport::control;

namespace {

QByteArray cp1251(const char* text)
{
    return QStringEncoder("windows-1251")(QString::fromUtf8(text));
}

QString arrayText(const std::vector<double>& values)
{
    return QString::fromStdString(ArrayToString(values, ";"));
}

// Everything the file keeps, as the window shows and holds it, one line a
// value so that a difference names itself. The loads and the own-weight
// state come only with withLoads.
QStringList windowState(const frmMain& w, bool withLoads = true)
{
    QStringList s;
    const auto add = [&s](const QString& name, const QString& value) { s << name + " = " + value; };
    for (const char* name : {"txtLengthF", "txtHight", "txtLenOporn", "txtRy", "txtNadegnost",
                             "txtUsloviyaRabot", "txtModulYung", "txtDensitSteel", "txtLimitFlex"})
        add(name, control<QLineEdit>(w, name)->text());
    add("txtLenOporn enabled", QString::number(control<QLineEdit>(w, "txtLenOporn")->isEnabled()));
    for (const char* name : {"cmbPanelNum", "cmbLenlim", "cmbTypeProfile", "cmbSectType"})
        add(name, control<QComboBox>(w, name)->currentText());
    add("cmbLenlim enabled", QString::number(control<QComboBox>(w, "cmbLenlim")->isEnabled()));
    std::vector<const QAbstractButton*> boxes;
    for (const char* name : {"chkProgib", "optBP", "optNP", "chkDinloadEnable", "chkOwnWeight",
                             "chkAllPanels", "tglUpPoyas", "tglDwnPoyas"})
        boxes.push_back(control<QAbstractButton>(w, name));
    const std::pair<const char*, int> optionArrays[] = {
        {"optUpPoyas", 4}, {"optDownPoyas", 4}, {"optElementSection", kGroupCount}};
    for (const auto& [name, count] : optionArrays)
        for (int i = 1; i <= count; ++i)
            boxes.push_back(control<QAbstractButton>(w, name, i));
    for (const QAbstractButton* box : boxes)
        add(box->objectName(), QString::number(box->isChecked()));
    add("optElementSection_4 enabled",
        QString::number(control<QRadioButton>(w, "optElementSection", 4)->isEnabled()));
    add("lblStillName", control<QLabel>(w, "lblStillName")->text());
    for (int i = 1; i <= kGroupCount; ++i) {
        const QLabel* name = control<QLabel>(w, "lblProfilName", i);
        const Image* picture = control<Image>(w, "imgProfileSec", i);
        add(name->objectName(), name->text());
        add(picture->objectName(), QString::number(picture->pictureNumber()));
    }
    for (int i = 1; i <= 9; ++i) {
        const Image* image = control<Image>(w, "imgNorvexType", i);
        add(image->objectName(), QString::number(image->borderStyle()));
    }
    add("imgMain", QString::number(control<Image>(w, "imgMain")->pictureNumber()));
    add("imgPForce", QString::number(control<Image>(w, "imgPForce")->borderStyle()));
    add("imgDistForce", QString::number(control<Image>(w, "imgDistForce")->borderStyle()));
    const Design& d = w.design();
    const SteelInput& steel = d.Steel;
    for (const std::string* text : {&steel.SteelName, &steel.Ry, &steel.Gn, &steel.Yc,
                                    &steel.YoungModulus, &steel.Density, &steel.LimitSlenderness})
        add("design steel", QString::fromStdString(*text));
    const DesignSwitches& switches = d.Switches;
    add("design switches", QStringLiteral("dynamic %1 own weight %2 deflection %3 upper %4 '%5'")
                               .arg(switches.DynamicLoads)
                               .arg(switches.OwnWeight)
                               .arg(switches.DeflectionCheck)
                               .arg(switches.DeflectionOnUpperChord)
                               .arg(QString::fromStdString(switches.DeflectionLimit)));
    add("design load input", QStringLiteral("node forces %1 upper chord %2")
                                 .arg(d.LoadInputKind == LoadKind::NodeForce)
                                 .arg(d.ActiveChord == Chord::Upper));
    add("TrussType", QString::number(w.design().MainInput.TrussType));
    add("UpPoyasBracing", QString::number(w.design().MainInput.UpPoyasBracing));
    add("DownPoyasBracing", QString::number(w.design().MainInput.DownPoyasBracing));
    for (const SectionGroup g : kSectionOrder) {
        const MemberSection& m = w.design().Sections[g];
        add(QStringLiteral("Section %1").arg(static_cast<int>(g)),
            QStringLiteral("family %1 size %2 gap %3 paired %4 layout %5 profile '%6'")
                .arg(m.FamilyIndex)
                .arg(m.SizeIndex)
                .arg(m.Gap)
                .arg(m.Paired)
                .arg(m.SectKind)
                .arg(QString::fromStdString(m.Profile.Name)));
    }
    if (withLoads) {
        add("Pup", arrayText(w.design().MainInput.Pup));
        add("Qup", arrayText(w.design().MainInput.Qup));
        add("Pdwn", arrayText(w.design().MainInput.Pdwn));
        add("Qdwn", arrayText(w.design().MainInput.Qdwn));
        add("OwnWeightAdded", QString::number(w.design().OwnWeight.Added));
    }
    return s;
}

// Shows member group option and gives it a layout, the family at a position
// of the family list, a size and a gap, as the user does on the sections tab.
void chooseSection(frmMain& w, int option, int layout, int familyPosition, int sizePosition,
                   const QString& gap)
{
    control<QRadioButton>(w, "optElementSection", option)->click();
    control<Image>(w, "imgProfileSecSelect", layout)->click();
    controls::select(control<QComboBox>(w, "cmbTypeProfile"), familyPosition);
    controls::select(control<QComboBox>(w, "cmbSectType"), sizePosition);
    controls::selectText(control<QComboBox>(w, "cmbGdist"), gap);
}

// The loads the user enters on the changed design (type 3, five panels).
struct UserLoads {
    std::vector<double> Pup{0, 1.5, -2, 0, 0, 3.25};
    std::vector<double> Qup{0.5, 0.5, 0.5, 0.5, 0.75};
    std::vector<double> Pdwn{0, 0, 4, 0, 0};
    std::vector<double> Qdwn{0.125, 0, 0, -0.25};
};

constexpr double kOwnWeight = 0.0123;

// What a calculation with the own-weight box ticked does to the loads.
void calculateOwnWeight(frmMain& w)
{
    if (w.design().OwnWeight.Added)
        testdata::includeOwnWeight(w.design(), -w.design().OwnWeight.Load);
    testdata::includeOwnWeight(w.design(), kOwnWeight);
    w.RedrawLoadScheme();
}

// Every value the file keeps changed from the start-up design through the
// window's controls, then a calculation that added the own weight.
void changeEveryValue(frmMain& w)
{
    // Group 4 is chosen before type 3 disables it: it stays the current group.
    chooseSection(w, 1, 2, 1, 2, "8");
    chooseSection(w, 2, 3, 1, 3, "6");
    chooseSection(w, 3, 4, 1, 4, "10");
    chooseSection(w, 5, 8, 2, 2, "12");
    chooseSection(w, 4, 8, 3, 3, "14");
    const auto type = [&w](const char* box, const char* text) {
        controls::setText(control<QLineEdit>(w, box), QString::fromUtf8(text));
    };
    const auto click = [&w](const char* name, int index = 0) {
        (index ? control<QAbstractButton>(w, name, index) : control<QAbstractButton>(w, name))->click();
    };
    click("imgNorvexType", 3);
    click("optUpPoyas", 1);
    click("optDownPoyas", 4);
    type("txtLengthF", "18,25");
    type("txtHight", "2,125");
    controls::selectText(control<QComboBox>(w, "cmbPanelNum"), "5");
    type("txtLenOporn", "3,65");
    SteelInput steel = w.design().Steel;
    steel.SteelName = "Сталь С345  От 2 до 10     ";
    w.applySteel(steel);
    type("txtRy", "335");
    type("txtNadegnost", "1,1");
    type("txtUsloviyaRabot", "0,95");
    type("txtModulYung", "206000");
    type("txtDensitSteel", "7,9");
    type("txtLimitFlex", "120");
    click("chkProgib");
    controls::selectText(control<QComboBox>(w, "cmbLenlim"), "1 / 250");
    click("optNP");
    click("chkDinloadEnable");
    click("imgDistForce");
    click("chkAllPanels");
    const UserLoads loads;
    w.design().MainInput.Pup = loads.Pup;
    w.design().MainInput.Qup = loads.Qup;
    w.design().MainInput.Pdwn = loads.Pdwn;
    w.design().MainInput.Qdwn = loads.Qdwn;
    click("chkOwnWeight");
    calculateOwnWeight(w);
}

class ParamFileWindow : public testing::Test {
protected:
    RecordingMessages messages;
    ScriptedModalRunner runner;
    QTemporaryDir dir;
    frmMain window{testCatalogueFolder()};

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    void save(frmMain& w, const QString& name)
    {
        runner.saveAnswers = {name};
        w.SaveParam_Click();
    }
    void restore(frmMain& w, const QString& name)
    {
        runner.openAnswers = {name};
        w.Restore_Click();
    }
    // The changed design's file, saved once.
    QString changedFile()
    {
        const QString name = path("changed.nsav");
        if (!QFile::exists(name)) {
            frmMain w{testCatalogueFolder()};
            changeEveryValue(w);
            save(w, name);
        }
        return name;
    }
    QString noMessages() const { return messages.texts().join(" | "); }
};

} // namespace

TEST_F(ParamFileWindow, SavingAfterStartUpWritesTheStartUpFile)
{
    save(window, path("design"));
    // No extension is added to the typed name.
    EXPECT_EQ(test::readFileBytes(path("design")), test::readFileBytes(QStringLiteral(PARAMFILE_FIXTURES "/startup.nsav")));
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();
}

// On a full disk the old design file stays byte for byte and the save says
// why it failed.
TEST_F(ParamFileWindow, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    FullDisk disk;
    const QString name = disk.file(QStringLiteral("design.nsav"));
    const QByteArray old = test::readFileBytes(changedFile());
    test::writeFileBytes(name, old);
    disk.fill();
    messages.answers = {MsgAnswer::Yes}; // replace the existing file
    save(window, name);
    EXPECT_EQ(test::readFileBytes(name), old);
    ASSERT_EQ(messages.shown.size(), 2u) << noMessages().toStdString();
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Такой файл уже существует! Заменить?"));
    const QString failure = QStringLiteral("Ошибка создания файла для записи ! err discription : \r") +
                            QDir::toNativeSeparators(name) + QStringLiteral(": ");
    EXPECT_TRUE(messages.last().text.startsWith(failure)) << messages.last().text.toStdString();
    EXPECT_GT(messages.last().text.size(), failure.size()) << "the system's reason";
    EXPECT_EQ(messages.last().title, "WriteApplParameters");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), (QStringList{"design.nsav"}))
        << "no temporary file left";
}

TEST_F(ParamFileWindow, CancelledSaveWritesNothing)
{
    for (const QString& answer : {QString(), QStringLiteral("a.n")}) {
        messages.clear();
        save(window, answer);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, QStringLiteral("Сохранение отменено !"));
        EXPECT_EQ(messages.last().title, "Norvex_calculation");
    }
    EXPECT_FALSE(QFile::exists("a.n"));
}

TEST_F(ParamFileWindow, EveryValueOfTheChangedDesignIsInItsFile)
{
    const auto changed = test::readFileBytes(changedFile()).split('\n');
    const auto startup = test::readFileBytes(QStringLiteral(PARAMFILE_FIXTURES "/startup.nsav")).split('\n');
    for (int i = 1; i < kParamFileLineCount - 1; ++i)
        EXPECT_NE(changed[i], startup[i]) << "line " << i + 1;
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();
}

TEST_F(ParamFileWindow, ChangedDesignComesBackWithTheUsersLoads)
{
    frmMain original{testCatalogueFolder()};
    changeEveryValue(original);
    ASSERT_TRUE(original.design().OwnWeight.Added);
    save(original, path("changed.nsav"));
    restore(window, path("changed.nsav"));
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();

    EXPECT_EQ(windowState(window, false), windowState(original, false));
    const UserLoads user;
    EXPECT_EQ(arrayText(window.design().MainInput.Pup), arrayText(user.Pup));
    EXPECT_EQ(arrayText(window.design().MainInput.Qup), arrayText(user.Qup));
    EXPECT_EQ(arrayText(window.design().MainInput.Pdwn), arrayText(user.Pdwn));
    EXPECT_EQ(arrayText(window.design().MainInput.Qdwn), arrayText(user.Qdwn));
    EXPECT_FALSE(window.design().OwnWeight.Added);
    // The geometry reaches the truss input only at the next move away from
    // the first tab.
    EXPECT_EQ(window.design().MainInput.Span, 0.0);

    // The next calculation counts the own weight once, as in the saved window.
    calculateOwnWeight(window);
    EXPECT_EQ(windowState(window), windowState(original));
}

TEST_F(ParamFileWindow, RestoringIntoAWindowWithOwnWeightAddedKeepsTheLoadsRight)
{
    frmMain w{testCatalogueFolder()};
    changeEveryValue(w);
    const QStringList savedState = windowState(w, false);
    save(w, path("changed.nsav"));
    restore(w, path("changed.nsav"));
    EXPECT_EQ(windowState(w, false), savedState);
    EXPECT_FALSE(w.design().OwnWeight.Added);
    EXPECT_EQ(arrayText(w.design().MainInput.Qup), arrayText(UserLoads{}.Qup));
    EXPECT_EQ(arrayText(w.design().MainInput.Qdwn), arrayText(UserLoads{}.Qdwn));
}

TEST_F(ParamFileWindow, DecimalPointsAndLineFeedsRestoreTheSame)
{
    frmMain fromCommas{testCatalogueFolder()};
    restore(fromCommas, changedFile());
    QString text = QStringDecoder("windows-1251")(test::readFileBytes(changedFile()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(',', '.');
    test::writeFileBytes(path("points.nsav"), text.toUtf8());
    restore(window, path("points.nsav"));
    EXPECT_EQ(windowState(window), windowState(fromCommas));
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();
}

struct DamagedFile {
    const char* name;
    int line;          // 0: keep only the first `value` lines
    const char* value;
    const char* detail; // how the reader's message goes on
};

// Each is reported by the reader before anything in the window changes.
TEST_F(ParamFileWindow, DamagedFilesLeaveTheWindowAsItWas)
{
    const DamagedFile cases[] = {
        {"too few lines", 0, "40", "колличество строк"},
        {"empty file", 0, "0", "колличество строк"},
        {"unreadable type", 2, "три", "Строка 2 "},
        {"type outside 1..4", 2, "7", "Строка 2 "},
        {"bracing outside 1..4", 4, "9", "Строка 4 "},
        {"panel count of no list", 8, "31", "Строка 8 "},
        {"deflection limit of no list", 17, "1 / 99", "Строка 17 "},
        {"group option outside 1..5", 19, "9", "Строка 19 "},
        {"size outside the family", 40, "999", "Строки 40-44 "},
        {"family outside the catalogue", 21, "23", "Строки 20-24 "},
        {"family the layout does not offer", 31, "14", "Строки 30-34 "},
        {"layout outside 1..11", 29, "0", "Строка 29 "},
    };
    const QList<QByteArray> lines = test::readFileBytes(changedFile()).split('\n');
    const QStringList before = windowState(window);
    for (const DamagedFile& c : cases) {
        QList<QByteArray> damaged = lines.mid(0, kParamFileLineCount);
        if (c.line == 0)
            damaged = damaged.mid(0, QByteArray(c.value).toInt());
        else
            damaged[c.line - 1] = "\"" + cp1251(c.value) + "\"\r";
        test::writeFileBytes(path("damaged.nsav"), damaged.join('\n'));
        messages.clear();
        restore(window, path("damaged.nsav"));
        ASSERT_EQ(messages.shown.size(), 1u) << c.name << ": " << noMessages().toStdString();
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Ошибка чтения файла сохранения.\r") +
                                                    QString::fromUtf8(c.detail)))
            << c.name << ": " << messages.last().text.toStdString();
        EXPECT_EQ(messages.last().title, "ReadApplParameters") << c.name;
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical) << c.name;
        EXPECT_EQ(windowState(window), before) << c.name;
    }
}

TEST_F(ParamFileWindow, MissingFileLeavesTheWindowAsItWas)
{
    const QStringList before = windowState(window);
    restore(window, path("missing.nsav"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Указаный файл не найден ! Восстановление отменено !"));
    EXPECT_EQ(messages.last().title, "Norvex_calculation");
    EXPECT_EQ(windowState(window), before);
}

// A name the dialog gives that cannot be read (a named pipe without a
// writer, an endless device, a read that fails, a file too large to be a
// design) is refused at once by the reader's box with the system's reason
// on its next line, and nothing of the window changes.
TEST_F(ParamFileWindow, AFileThatCannotBeReadIsRefusedWithItsReasonAndChangesNothing)
{
    const test::UnreadableNames names(dir.path(), "nsav");
    std::vector<test::UnreadableName> cases = names.all();
    const QString huge = path("huge.nsav");
    test::touch(huge);
    ASSERT_TRUE(QFile::resize(huge, (1 << 20) + 1)); // sparse: no disk space is used
    cases.push_back({"a file too large for a design", huge, QStringLiteral("Файл слишком велик для файла сохранения.")});
    changeEveryValue(window);
    const QStringList before = windowState(window);
    for (const test::UnreadableName& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        {
            const test::AsOrdinaryUser user(c.asOrdinaryUser);
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            restore(window, c.path);
        }
        ASSERT_EQ(messages.shown.size(), 1u) << noMessages().toStdString();
        EXPECT_EQ(messages.last().text, QStringLiteral("Не удается открыть файл сохранения для чтения !\r") + c.reason);
        EXPECT_EQ(messages.last().title, "ReadApplParameters");
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(windowState(window), before);
    }
}

TEST_F(ParamFileWindow, WrongHeaderIsReportedAndTheDesignRestored)
{
    frmMain fromGoodFile{testCatalogueFolder()};
    restore(fromGoodFile, changedFile());
    QByteArray bytes = test::readFileBytes(changedFile());
    bytes.replace("Norvex calculation save file", "Some other header");
    test::writeFileBytes(path("header.nsav"), bytes);
    restore(window, path("header.nsav"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Ошибка считывания первой строки файла сохранения !"));
    EXPECT_EQ(messages.last().title, "Norvex_calculation");
    EXPECT_EQ(windowState(window), windowState(fromGoodFile));
}

// ---- Defaults and the restored cases of a single value -----------------------------

class ParamFileValue : public ParamFileWindow {
protected:
    // Restores the start-up file with some lines replaced.
    void restoreStartUpWith(std::initializer_list<std::pair<int, const char*>> replacements)
    {
        QList<QByteArray> lines =
            test::readFileBytes(QStringLiteral(PARAMFILE_FIXTURES "/startup.nsav")).split('\n');
        for (const auto& [line, value] : replacements)
            lines[line - 1] = "\"" + cp1251(value) + "\"\r";
        test::writeFileBytes(path("edited.nsav"), lines.join('\n'));
        restore(window, path("edited.nsav"));
    }
};

TEST_F(ParamFileValue, NonPositiveValuesTakeTheirDefaults)
{
    restoreStartUpWith({{5, "0"}, {6, "-1"}, {7, "0"}, {10, "0"}, {11, "abc"}, {12, "0"},
                        {13, "0"}, {14, "0"}, {15, "-0,5"}});
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();
    const std::pair<const char*, const char*> defaults[] = {
        {"txtLengthF", "20"},     {"txtHight", "1.5"},           {"txtLenOporn", ""},
        {"txtRy", "240"},         {"txtDensitSteel", "7.850"},   {"txtModulYung", "210000"},
        {"txtLimitFlex", "150"},  {"txtNadegnost", "1"},         {"txtUsloviyaRabot", "0.9"}};
    for (const auto& [box, text] : defaults)
        EXPECT_EQ(control<QLineEdit>(window, box)->text(), text) << box;
    EXPECT_EQ(control<QLabel>(window, "lblStillName")->text(), QStringLiteral("Cталь Вст3"));
}

TEST_F(ParamFileValue, PanelCountBelowTwoGivesTwelveAndLoadsThatFit)
{
    restoreStartUpWith({{8, "1"}});
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();
    EXPECT_EQ(control<QComboBox>(window, "cmbPanelNum")->currentText(), "12");
    EXPECT_EQ(window.design().MainInput.Pup.size(), 13u);
    EXPECT_EQ(window.design().MainInput.Qup.size(), 12u);
    EXPECT_EQ(window.design().MainInput.Pdwn.size(), 13u);
    EXPECT_EQ(window.design().MainInput.Qdwn.size(), 12u);
}

TEST_F(ParamFileValue, DeflectionOffKeepsTheWindowsLimitAndChord)
{
    auto* deflection = control<QCheckBox>(window, "chkProgib");
    auto* limit = control<QComboBox>(window, "cmbLenlim");
    auto* lowerChord = control<QRadioButton>(window, "optNP");
    deflection->click();
    controls::selectText(limit, "1 / 400");
    lowerChord->click();
    deflection->click();
    restoreStartUpWith({{17, "1 / 250"}, {18, "1"}});
    EXPECT_FALSE(deflection->isChecked());
    EXPECT_EQ(limit->currentText(), "1 / 400");
    EXPECT_TRUE(lowerChord->isChecked());
}

TEST_F(ParamFileValue, EmptyEndPanelIsSavedAsAnEqualPanel)
{
    controls::setText(control<QLineEdit>(window, "txtLenOporn"), "");
    save(window, path("equal.nsav"));
    frmMain restored{testCatalogueFolder()};
    restore(restored, path("equal.nsav"));
    EXPECT_EQ(control<QLineEdit>(restored, "txtLenOporn")->text(), "2");
}

TEST_F(ParamFileValue, ArraysOfAHandEditedFileFitTheTruss)
{
    restoreStartUpWith({{49, "1;2;3"}, {52, "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0,5"}});
    EXPECT_TRUE(messages.shown.empty()) << noMessages().toStdString();
    EXPECT_EQ(arrayText(window.design().MainInput.Pup), "1;2;3;0;0;0;0;0;0;0;0");
    EXPECT_EQ(window.design().MainInput.Qdwn.size(), 10u);
}
