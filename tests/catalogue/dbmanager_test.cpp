// The catalogue database manager and the 177-byte record form: reading,
// browsing, editing in place byte for byte, the check pass, and the
// messages on files that cannot be read or written.
#include "filebytes.h"
#include "frmdatamanager.h"
#include "profilerecordio.h"

#include "messages.h"
#include "namedcontrol.h"
#include "ordinaryuser.h"
#include "unreadablenames.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace pellidor;
using test::readFileBytes;
using test::writeFileBytes;
using testsupport::control;

namespace {

const std::string kAngles = "Уголок неравнополочный по ГОСТ 8510-86*";
const std::string kTubes = "Квадратные трубы по ГОСТ 30245-94";

// Every field gets a distinct nonzero value, so each offset and round-trip check can tell the
// fields apart. B is base and H is base + 9.
ProfileRecord profile(const std::string& name, const std::string& type, double base)
{
    ProfileRecord r;
    r.Name = name;
    r.Type = type;
    r.B = base;
    r.H = base + 9;
    r.t = r.s = 3;
    r.r1 = 3.5;
    r.r2 = 1.2;
    r.A = 1.16 + base / 7.0; // full double precision, beyond 15 digits
    r.Jy = 0.7;
    r.Jz = 0.22;
    r.P = 0.0091;
    r.Wy = 0.43;
    r.Wz = 0.19;
    r.y0 = 8.6;
    r.z0 = 4.2;
    return r;
}

// Record k gets base 16 + k, so record 1 has B 17 and H 26, the values the loading test reads from
// boxes 4 and 3.
std::vector<ProfileRecord> fixtureRecords(int count)
{
    std::vector<ProfileRecord> records;
    for (int k = 1; k <= count; ++k)
        records.push_back(profile("L" + std::to_string(k) + "x16x3", kAngles, 16 + k));
    return records;
}

// A record file as the program writes it: the records and one zero byte.
QByteArray fileBytes(const std::vector<ProfileRecord>& records)
{
    // With 3 records the file is 3 * 177 + 1 = 532 bytes. The odd byte is far below half a record,
    // so it never adds to the record count.
    QByteArray bytes;
    for (const auto& r : records)
        bytes += encodeProfileRecord(r);
    return bytes + QByteArray(1, '\0');
}

// Text1 to Text16.
QLineEdit* textBox(const frmDataManager& w, int number)
{
    // The boxes are found among the window's children by their object names, "Text" followed by
    // the number.
    return control<QLineEdit>(w, ("Text" + std::to_string(number)).c_str());
}

QString box(const frmDataManager& w, int number)
{
    return textBox(w, number)->text();
}

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from 3 records in profiles.dat. `original` keeps those bytes so a test
        // can prove the file was left untouched.
        ASSERT_TRUE(dir.isValid());
        original = fileBytes(fixtureRecords(3));
        path = dir.filePath("profiles.dat");
        writeFileBytes(path, original);
    }
    // Every message is shown over the manager itself.
    void TearDown() override
    {
        // Each recorded message must have had frmDataManager as its parent.
        for (const auto& shown : messages.shown)
            EXPECT_EQ(shown.parent, "frmDataManager") << shown.text.toStdString();
    }

    QPushButton* button(const char* name) const { return control<QPushButton>(window, name); }
    QLabel* label(const char* name) const { return control<QLabel>(window, name); }
    QLineEdit* textBox(int number) const { return ::textBox(window, number); }

    void load(const QString& file)
    {
        // The file is queued in runner.openAnswers before the click, so the file choice that the
        // click asks for gets this answer. An empty QString stands for no file chosen.
        runner.openAnswers.push_back(file);
        button("cmdLoadDB")->click();
    }
    void checkPass(const QString& file)
    {
        // The check pass takes its file the same way but is started through the CheckueDB action.
        runner.openAnswers.push_back(file);
        control<QAction>(window, "CheckueDB")->trigger();
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    RecordingMessages messages;
    ScriptedModalRunner runner;
    // The window is declared after `messages` and `runner`, so it is constructed after them and
    // destroyed before them.
    frmDataManager window;
};

} // namespace

TEST(ProfileRecordBytes, FieldsLieAtTheirOffsets)
{
    ProfileRecord r = profile("L25x16x3", kAngles, 16);
    const QByteArray bytes = encodeProfileRecord(r);
    // The record is a 15-byte name at 0, a 50-byte type at 15..64, then 14 doubles from 65. B is
    // at 65 and z0, the last, at 65 + 13 * 8 = 169, which ends the record at byte 177.
    ASSERT_EQ(bytes.size(), kProfileRecordLength);
    EXPECT_EQ(bytes.left(15), QByteArray("L25x16x3       "));
    EXPECT_EQ(bytes.mid(15, 6), QByteArray("\xD3\xE3\xEE\xEB\xEE\xEA")); // "Уголок"
    // kAngles is shorter than 50 characters, so the last byte of the type field is a blank.
    EXPECT_EQ(bytes.at(64), ' ');
    double b = 0, z0 = 0;
    // The doubles are copied straight out of the bytes, in the host's byte order.
    std::memcpy(&b, bytes.constData() + 65, 8);
    std::memcpy(&z0, bytes.constData() + 169, 8);
    EXPECT_EQ(b, 16.0);
    EXPECT_EQ(z0, 4.2);

    const ProfileRecord back = decodeProfileRecord(bytes);
    EXPECT_EQ(back.Name, "L25x16x3       ");
    // The type decodes to UTF-8 padded to 50 characters. kAngles has 39 characters, so 11 blanks
    // are added to its byte length.
    EXPECT_EQ(back.Type.size(), kAngles.size() + (50 - 39));
    EXPECT_EQ(back.A, r.A);
    // Re-encoding the decoded record must give back the same 177 bytes.
    EXPECT_EQ(encodeProfileRecord(back), bytes);
}

TEST(ProfileRecordBytes, CountRoundsPartialRecords)
{
    // Half a record is 88.5 bytes, so 88 rounds down and 89 rounds up. 178 is one record plus a
    // byte, and 477547 is 2698 * 177 + 1.
    const std::vector<std::pair<long long, long long>> cases{
        {0, 0}, {88, 0}, {89, 1}, {177, 1}, {178, 1}, {177 + 89, 2}, {477547, 2698}};
    for (const auto& [length, count] : cases)
        EXPECT_EQ(profileRecordCount(length), count) << length;
}

TEST(CheckPass, CleansNamesAndPutsTrBeforeShortTubeNamesOnce)
{
    struct Case {
        std::string name;
        long long number;
        std::string expected;
    };
    // Blanks, "_", "<" and ">" are dropped, and the result is padded to 15. "Тр" is put before the
    // 13-digit name because the result still fits in 15 characters; the 14-digit name stays as it
    // was.
    const std::vector<Case> cases{
        {"L 50x5", 3, "L50x5          "},
        {"L25x16x3       ", 1574, "L25x16x3       "},
        {"50x2", 1575, "Тр50x2         "},
        {"Тр50x2         ", 1576, "Тр50x2         "},
        {"Тр240x160x10.5 ", 2000, "Тр240x160x10.5 "},
        {"1234567890123  ", 2000, "Тр1234567890123"},
        {"12345678901234 ", 2000, "12345678901234 "},
        {"Шв_1<a>", 10, "Шв1a           "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkPassName(c.name, c.number), c.expected) << c.name;
        // A second pass over a name already handled must leave it as it is, so "Тр" is never put
        // in twice.
        EXPECT_EQ(checkPassName(checkPassName(c.name, c.number), c.number), c.expected) << c.name;
    }
}

TEST_F(DataManagerTest, LoadingShowsTheFirstRecordAndTheTotal)
{
    load(path);
    EXPECT_TRUE(messages.shown.empty());
    // The title ends with a blank. Box 16 shows P with a comma as the decimal mark, and box 2
    // holds the type padded to 50 characters.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Менеджер базы данных проката "));
    EXPECT_EQ(window.totalRecords(), 3);
    EXPECT_EQ(label("lblTotal")->text(), "3");
    EXPECT_EQ(label("lblCurr")->text(), "1");
    EXPECT_EQ(box(window, 1), "L1x16x3        ");
    EXPECT_EQ(box(window, 2).size(), 50);
    EXPECT_EQ(box(window, 3), "26"); // H
    EXPECT_EQ(box(window, 4), "17"); // B
    EXPECT_EQ(box(window, 16), "0,0091"); // P
}

TEST_F(DataManagerTest, EditingWritesOnlyItsRecordByteForByte)
{
    load(path);
    // The test moves to record 2. The 20-character name is cut to 15, "2,5" is read as 2.5, and an
    // empty box is written as 0.
    button("cmdForv")->click();
    textBox(1)->setText("L25x16x3-longer-name");
    textBox(9)->setText("2,5"); // A
    textBox(16)->clear();       // P
    button("cmdEditCurrent")->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();

    std::vector<ProfileRecord> expected = fixtureRecords(3);
    expected[1].Name = "L25x16x3-longer";
    expected[1].A = 2.5;
    expected[1].P = 0.0;
    // Only record 2 differs in the file; the other records and the trailing zero byte stay as they
    // were.
    EXPECT_EQ(readFileBytes(path), fileBytes(expected));
    EXPECT_EQ(label("lblCurr")->text(), "2");
    EXPECT_EQ(window.profileRecords()[1].A, 2.5);
}

TEST_F(DataManagerTest, WritingARecordUnchangedKeepsTheFileIdentical)
{
    load(path);
    // Rewriting the last record unchanged must leave all 532 bytes identical.
    button("cmdLastpoz")->click();
    button("cmdEditCurrent")->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(readFileBytes(path), original);
}

TEST_F(DataManagerTest, NavigationStopsAtBothEndsWithItsMessages)
{
    writeFileBytes(path, fileBytes(fixtureRecords(250)));
    load(path);
    const auto step = [&](QPushButton* button) {
        messages.clear();
        button->click();
        return std::pair{label("lblCurr")->text().toInt(), messages.texts().join("|")};
    };
    using Step = std::pair<int, QString>;
    // A step that lands exactly on an end still shows that end's message: 101 - 100 lands on 1
    // here, and 150 + 100 lands on 250 below.
    EXPECT_EQ(step(button("cmdPrew")), (Step{1, "Fist position reached !"}));
    EXPECT_EQ(step(button("cmdForv100")), (Step{101, ""}));
    EXPECT_EQ(step(button("cmdPrew100")), (Step{1, "Fist position reached !"}));
    EXPECT_EQ(step(button("cmdLastpoz")), (Step{250, ""}));
    EXPECT_EQ(step(button("cmdForv")), (Step{250, "Last position reached !"}));
    button("cmdFirst")->click();
    // One click on cmdFirst and then 149 single steps lead to 1 + 149 = 150.
    for (int i = 0; i < 149; ++i)
        button("cmdForv")->click();
    EXPECT_EQ(label("lblCurr")->text(), "150");
    EXPECT_EQ(step(button("cmdForv100")), (Step{250, "Last position reached !"}));
    EXPECT_EQ(box(window, 1), "L250x16x3      ");
}

TEST_F(DataManagerTest, BeforeLoadingNothingIsShownOrWritten)
{
    // Before any load the navigation buttons still show their end messages, and the edit command
    // refuses to write.
    button("cmdPrew")->click();
    button("cmdForv")->click();
    button("cmdEditCurrent")->click();
    EXPECT_EQ(messages.texts(), (QStringList{"Fist position reached !", "Last position reached !",
                                             "Не загружена база данных !"}));
    EXPECT_EQ(box(window, 1), "");
}

TEST_F(DataManagerTest, CheckPassRewritesNamesAndASecondPassChangesNothing)
{
    // checkPassName gets the record number, which is the index plus 1. So index 1574 is record
    // 1575, whose name "50x2" becomes "Тр50x2", while "Тр60x3" at index 1575 stays unchanged.
    std::vector<ProfileRecord> records = fixtureRecords(1576);
    records[0].Name = "L 25x16x3";
    records[1574].Name = "50x2";
    records[1575].Name = "Тр60x3";
    writeFileBytes(path, fileBytes(records));

    checkPass(path);
    EXPECT_TRUE(messages.shown.empty());
    std::vector<ProfileRecord> expected = records;
    expected[0].Name = "L25x16x3";
    expected[1574].Name = "Тр50x2";
    const QByteArray once = readFileBytes(path);
    EXPECT_EQ(once, fileBytes(expected));

    // The second pass must give the same file bytes as the first.
    checkPass(path);
    EXPECT_EQ(readFileBytes(path), once);
}

TEST_F(DataManagerTest, AfterAPassOverAnotherFileTheOldRecordIsNeverWrittenThere)
{
    const QString other = dir.filePath("other.dat");
    std::vector<ProfileRecord> otherRecords{profile("L9x9x1", kTubes, 9), profile("L8x8x1", kTubes, 8)};
    writeFileBytes(other, fileBytes(otherRecords));
    load(path);
    button("cmdForv")->click();
    // The screen still shows record 2 of profiles.dat while the check pass reads other.dat.
    checkPass(other);
    const QByteArray otherAfterPass = readFileBytes(other);

    // That record must not be written into either file.
    button("cmdEditCurrent")->click();
    EXPECT_EQ(messages.texts(), QStringList{"На экране нет записи из выбранной базы данных !"});
    EXPECT_EQ(readFileBytes(other), otherAfterPass);
    EXPECT_EQ(readFileBytes(path), original);

    // Browsing now steps through the other file's own records.
    EXPECT_EQ(window.totalRecords(), 2);
    button("cmdFirst")->click();
    EXPECT_EQ(box(window, 1), "L9x9x1         ");
    textBox(9)->setText("3");
    button("cmdEditCurrent")->click();
    // The write into other.dat adds no message, and only A of its first record changes.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(decodeProfileRecord(readFileBytes(other)).A, 3.0);
    EXPECT_EQ(readFileBytes(path), original);
}

TEST_F(DataManagerTest, ARecordBeyondAFileShrunkMeanwhileIsNotWritten)
{
    load(path);
    button("cmdLastpoz")->click(); // record 3 of 3 on screen
    const QByteArray shrunk = fileBytes(fixtureRecords(1));
    // The file is shrunk behind the window's back while record 3 is on screen.
    writeFileBytes(path, shrunk); // by another program
    checkPass(path);       // the records are now the file's one record
    ASSERT_EQ(window.profileRecords().size(), 1u);
    messages.clear();
    textBox(9)->setText("5");
    // Record 3 no longer exists among the reloaded records, so the edit is refused and the file
    // keeps its one-record size.
    button("cmdEditCurrent")->click();
    EXPECT_EQ(messages.texts(), QStringList{"На экране нет записи из выбранной базы данных !"});
    EXPECT_EQ(readFileBytes(path).size(), shrunk.size());
    EXPECT_EQ(window.profileRecords().size(), 1u);
}

// Only a name that names nothing is "not exists"; a folder is there, and is
// no data file for the system's reason.
TEST_F(DataManagerTest, NoFileChosenOrNoSuchFileIsSaid)
{
    // The cases are no choice, a blank name, a missing file and a folder. Only the folder gets the
    // "can't be read" form, with its reason after a "\r".
    load(QString());
    load(" ");
    load(dir.filePath("missing.dat"));
    load(dir.path());
    checkPass(QString());
    EXPECT_EQ(messages.texts(),
              (QStringList{"Data file has not got !", "Data file has not got !", "Data file not exists !",
                           "Data file can't be read !\r" + dir.path() + "\r" + notARegularFile(S_IFDIR),
                           "Data file has not got !"}));
    button("cmdEditCurrent")->click();
    EXPECT_EQ(messages.last().text, "Не загружена база данных !");
}

TEST_F(DataManagerTest, AnUnreadableFileIsReportedAndEndsOnlyTheCommand)
{
    // A kernel file that no one, the super-user included, can read.
    const QString unreadable = QStringLiteral("/proc/self/clear_refs");
    if (!QFile::exists(unreadable))
        GTEST_SKIP() << "no " << unreadable.toStdString();
    // profiles.dat is loaded first, so a record is already on screen when the unreadable file is
    // tried.
    load(path);
    load(unreadable);
    checkPass(unreadable);
    // The load and the check pass of the unreadable file give one critical message each.
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& shown : messages.shown) {
        EXPECT_TRUE(shown.text.startsWith("Data file can't be read !\r" + unreadable)) << shown.text.toStdString();
        EXPECT_EQ(shown.icon, MsgIcon::Critical);
    }
    // The record on screen came from the file loaded before: it is not
    // written into the one that failed.
    button("cmdEditCurrent")->click();
    EXPECT_EQ(messages.last().text, "На экране нет записи из выбранной базы данных !");
    EXPECT_EQ(box(window, 1), "L1x16x3        ");
    EXPECT_EQ(readFileBytes(path), original);
}

TEST_F(DataManagerTest, AWriteThatFailsIsReportedAndNothingCountsAsSaved)
{
    // A kernel file that takes no writes, from the super-user neither.
    const QString unwritable = QStringLiteral("/proc/self/stat");
    if (!QFile::exists(unwritable))
        GTEST_SKIP() << "no " << unwritable.toStdString();
    load(path);
    button("cmdForv")->click();
    // The file loaded earlier is replaced by a link to a file that takes no writes, so only the
    // write step fails.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(unwritable, path));
    textBox(9)->setText("9");
    button("cmdEditCurrent")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Data file can't be written !\r" + path))
        << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    // The failed write leaves A of record 2 unchanged in the window's records.
    EXPECT_NE(window.profileRecords()[1].A, 9.0);
}

// Names that name something that cannot be read: the load and the check
// pass say why at once, with the system's reason (a named pipe without a
// writer holds nothing up, a device that never ends is not read), and
// change nothing; a name that names nothing alone is "not exists".
TEST_F(DataManagerTest, WhatCannotBeReadIsReportedWithTheReason)
{
    // profiles.dat is loaded first, so the screen and the 3 records it gave must survive every
    // failed name.
    load(path);
    const test::UnreadableNames names(dir.path(), "dat");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        messages.clear();
        const bool ran = test::asItsReader(name, [&] {
            load(name.path);
            checkPass(name.path);
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        const QString said = "Data file can't be read !\r" + name.path + "\r" + name.reason;
        // The load and the check pass give the same text: the path, then the reason, each after a
        // "\r".
        EXPECT_EQ(messages.texts(), (QStringList{said, said}));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(box(window, 1), "L1x16x3        ");
        EXPECT_EQ(window.profileRecords().size(), 3u);
    }
    EXPECT_EQ(readFileBytes(path), original);
}

// A record is written only into a regular file: a name that has come to
// lead to a named pipe, a device, a socket or what cannot be opened is
// refused at once with the system's reason, and nothing counts as saved.
TEST_F(DataManagerTest, WhatCannotBeWrittenIsReportedWithTheReason)
{
    const test::UnreadableNames names(dir.path(), "dat");
    load(path);
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        ASSERT_TRUE(QFile::remove(path));
        // Each round points profiles.dat at the next unreadable name before the edit is tried.
        ASSERT_TRUE(QFile::link(name.path, path));
        messages.clear();
        textBox(9)->setText("9");
        const bool ran = test::asItsReader(name, [&] {
            button("cmdEditCurrent")->click();
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        EXPECT_EQ(messages.texts(), QStringList{"Data file can't be written !\r" + path + "\r" + name.reason});
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_NE(window.profileRecords()[0].A, 9.0);
        // The link is not replaced by a regular file when the write is refused.
        EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the name still leads where it led";
    }
}

TEST_F(DataManagerTest, AFileWithoutPermissionIsReported)
{
    // Permission bits do not stop the super-user, so this test cannot fail as intended when run as
    // root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    load(path);
    // With read-only permission the edit fails to write; with write-only permission the following
    // load fails to read.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    button("cmdEditCurrent")->click();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    load(path);
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Data file can't be written !"));
    EXPECT_TRUE(messages.shown[1].text.startsWith("Data file can't be read !"));
    // The record loaded before the failures stays on screen.
    EXPECT_EQ(box(window, 1), "L1x16x3        ");
}
