// The parameter file's text form: the exact bytes written, what the reader
// accepts, and every damaged file reported without a record handed out.
#include "paramfile.h"

#include "messages.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace pellidor;

namespace {

QByteArray fixture(const char* name)
{
    // PARAMFILE_FIXTURES is the fixture folder. A failed open is only an EXPECT, so the test goes
    // on with empty bytes and the comparison that follows fails as well.
    QFile file(QStringLiteral(PARAMFILE_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A catalogue of 22 families of five profiles each, "F<family>-<size>".
ProfileFamilyList testCatalogue()
{
    ProfileFamilyList families;
    for (int f = 1; f <= 22; ++f) {
        ProfileFamily family;
        family.Name = "Family " + std::to_string(f);
        for (int s = 1; s <= 5; ++s) {
            ProfileRecord r;
            r.Name = "F" + std::to_string(f) + "-" + std::to_string(s);
            // A is the family number plus a tenth of the size: "F3-2" gets 3.2. Indices are
            // one-based, so section(2, 3, ...) names "F2-3".
            r.A = f + s / 10.0;
            family.Profiles.push_back(r);
        }
        families.push_back(family);
    }
    return families;
}

// What the window saves right after start-up.
ApplParameters startupRecord()
{
    // Arrays are sized for 10 panels: 11 node entries and 10 panel entries per chord. Any field
    // that differs from the start-up window makes the fixture comparison fail.
    ApplParameters p;
    p.TrussType = 1;
    p.UpPoyasBracing = 2;
    p.DownPoyasBracing = 2;
    p.Span = 20;
    p.Height = 1.5;
    p.SupportPanelLength = 2;
    p.PanelCount = 10;
    p.SteelName = QStringLiteral("Сталь С245 - лист от 2 до 20 мм");
    p.Ry = 240;
    p.Density = 7.85;
    p.YoungModulus = 210000;
    p.LimitSlenderness = 150;
    p.Gn = 1;
    p.Yc = 0.9;
    p.DeflectionCheck = 0;
    p.DeflectionLimit = QStringLiteral("1 / 120");
    p.DeflectionOnUpperChord = 1;
    p.CurrentGroupOption = 1;
    p.Sections.UpperChord.Gap = 4;
    p.NodeLoadMode = 1;
    p.Pup.assign(11, 0.0);
    p.Qup.assign(10, 0.0);
    p.Pdwn.assign(11, 0.0);
    p.Qdwn.assign(10, 0.0);
    return p;
}

MemberSection section(int family, int size, double gap, int kind)
{
    MemberSection s;
    s.FamilyIndex = family;
    s.SizeIndex = size;
    s.Gap = gap;
    // Paired follows from the section kind through isPairedLayout, so the paired lines written for
    // changedRecord come from its kinds.
    s.Paired = isPairedLayout(kind);
    s.SectKind = kind;
    return s;
}

// A design in which every value differs from the start-up one.
ApplParameters changedRecord()
{
    ApplParameters p;
    p.TrussType = 3;
    p.UpPoyasBracing = 1;
    p.DownPoyasBracing = 4;
    p.Span = 18.25;
    p.Height = 2.125;
    p.SupportPanelLength = 3.65;
    p.PanelCount = 5;
    // The trailing spaces are part of the name and must survive the byte-exact round trip.
    p.SteelName = QStringLiteral("Сталь С345  От 2 до 10     ");
    p.Ry = 335;
    p.Density = 7.9;
    p.YoungModulus = 206000;
    p.LimitSlenderness = 120;
    p.Gn = 1.1;
    p.Yc = 0.95;
    p.DeflectionCheck = 1;
    p.DeflectionLimit = QStringLiteral("1 / 250");
    p.DeflectionOnUpperChord = 0;
    p.CurrentGroupOption = 4;
    p.Sections.UpperChord = section(2, 3, 8, 2);
    p.Sections.LowerChord = section(2, 4, 6, 3);
    p.Sections.Diagonals = section(2, 2, 10, 4);
    p.Sections.SupportDiagonals = section(3, 5, 12, 8);
    p.Sections.Verticals = section(10, 5, 14.5, 8);
    p.DynamicLoads = 1;
    p.OwnWeight = 1;
    p.AllPanels = 1;
    p.NodeLoadMode = 0;
    p.Pup = {0, 1.5, -2, 0, 0, 3.25};
    p.Qup = {0.5, 0.5, 0.5, 0.5, 0.75};
    p.Pdwn = {0, 0, 4, 0, 0};
    p.Qdwn = {0.125, 0, 0, -0.25};
    return p;
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    // Only LF splits the bytes, so every line keeps its CR. The empty piece after the final LF is
    // dropped: "a\r\nb\r\n" gives "a\r" and "b\r".
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QList<QByteArray>& lines, const QByteArray& end = "\r\n")
{
    QByteArray bytes;
    // end is appended after every line, the last one included. With end "" the CR each line kept
    // is its only separator.
    for (const QByteArray& line : lines)
        bytes += line + end;
    return bytes;
}

// The changed design's file with some lines replaced, LF line ends.
QByteArray withLines(std::initializer_list<std::pair<int, QByteArray>> replacements)
{
    QList<QByteArray> lines = linesOf(paramFileBytes(changedRecord()));
    // Replacement numbers are one-based file lines. Each replacement gets a CR and every line gets
    // an LF, so the rebuilt bytes end each line in CR LF, like the writer's output.
    for (const auto& [line, text] : replacements)
        lines[line - 1] = text + "\r";
    return joinLines(lines, "\n");
}

QByteArray withLine(int line, const QByteArray& text)
{
    return withLines({{line, text}});
}

QStringList deflectionLimits()
{
    // "1 / 120" followed by 150 to 2500 in steps of 50 gives 49 limits. "1 / 130" is not among
    // them, which the deflection tests rely on.
    QStringList limits{"1 / 120"};
    for (int k = 150; k <= 2500; k += 50)
        limits << QStringLiteral("1 / %1").arg(k);
    return limits;
}

class ParamFile : public testing::Test {
protected:
    RecordingMessages messages;
    // families is declared before catalogue, so it is built first and is ready when catalogue is
    // made from it.
    ProfileFamilyList families = testCatalogue();
    ParamFileChoices catalogue{families, deflectionLimits()};
};

} // namespace

TEST_F(ParamFile, StartUpDesignIsWrittenExactlyAsTheFixture)
{
    // Compared byte for byte: encoding, quoting, decimal commas and line ends all have to match
    // the fixture.
    EXPECT_EQ(paramFileBytes(startupRecord()), fixture("startup.nsav"));
}

TEST_F(ParamFile, ChangedDesignComesBackWithItsProfiles)
{
    const QByteArray bytes = paramFileBytes(changedRecord());
    // Every value line differs from the start-up file, so every field is tested.
    const auto changed = linesOf(bytes);
    const auto startup = linesOf(fixture("startup.nsav"));
    // The loop skips index 0, the header, and the final line, as these are allowed to match the
    // start-up file.
    ASSERT_EQ(changed.size(), kParamFileLineCount);
    for (int i = 1; i < kParamFileLineCount - 1; ++i)
        EXPECT_NE(changed[i], startup[i]) << "line " << i + 1;

    // A second write of what was read has to give back the same bytes. The profiles are found in
    // the catalogue from each group's family and size lines.
    const auto read = parseParamFile(bytes, catalogue);
    ASSERT_TRUE(read);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(paramFileBytes(*read), bytes);
    EXPECT_EQ(read->Sections.UpperChord.Profile.Name, "F2-3");
    EXPECT_EQ(read->Sections.LowerChord.Profile.Name, "F2-4");
    EXPECT_EQ(read->Sections.Diagonals.Profile.Name, "F2-2");
    EXPECT_EQ(read->Sections.SupportDiagonals.Profile.Name, "F3-5");
    EXPECT_EQ(read->Sections.Verticals.Profile.Name, "F10-5");
    EXPECT_EQ(read->Pup, changedRecord().Pup);
    EXPECT_EQ(read->Qdwn, changedRecord().Qdwn);
}

TEST_F(ParamFile, GroupsAreKeptInFileOrder)
{
    const auto lines = linesOf(paramFileBytes(changedRecord()));
    // Lines 30-34 hold the support diagonals, 35-39 the diagonals.
    EXPECT_EQ(lines[29], "\"5\"\r");
    EXPECT_EQ(lines[30], "\"3\"\r");
    EXPECT_EQ(lines[34], "\"2\"\r");
    EXPECT_EQ(lines[35], "\"2\"\r");
}

TEST_F(ParamFile, PointsLfAndUtf8ReadTheSame)
{
    const QByteArray original = paramFileBytes(changedRecord());
    // The writer's bytes are decoded as windows-1251, which shows that the written form uses CR LF
    // and commas. The variants switch to LF and points and are encoded as UTF-8, UTF-8 with a BOM,
    // and windows-1251.
    QString text = QStringDecoder("windows-1251")(original);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray variants[] = {
        text.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QStringEncoder("windows-1251")(text),
    };
    for (const QByteArray& bytes : variants) {
        const auto read = parseParamFile(bytes, catalogue);
        ASSERT_TRUE(read);
        // Whatever the input encoding and separators, rewriting the record gives the original
        // windows-1251, CR LF, comma form.
        EXPECT_EQ(paramFileBytes(*read), original);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ParamFile, QuotesInsideAValueReadBackWhole)
{
    ApplParameters p = changedRecord();
    // Quotes inside the value must not cut the name short when it is read back.
    p.SteelName = QStringLiteral("Сталь \"особая\"");
    const auto read = parseParamFile(paramFileBytes(p), catalogue);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->SteelName, p.SteelName);
}

TEST_F(ParamFile, LinesAfterTheLastValueAreNotRead)
{
    // Anything after the expected lines is ignored without a message.
    const QByteArray bytes = paramFileBytes(changedRecord()) + "\"garbage\"\r\nmore\r\n";
    const auto read = parseParamFile(bytes, catalogue);
    ASSERT_TRUE(read);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ParamFile, WrongHeaderIsReportedAndReadingGoesOn)
{
    // A header mismatch is reported once, but a record is still returned.
    const auto read = parseParamFile(withLine(1, "\"Some other file\""), catalogue);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "Ошибка считывания первой строки файла сохранения !");
    EXPECT_EQ(messages.last().title, "Norvex_calculation");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(read);
}

TEST_F(ParamFile, DeflectionLimitCountsOnlyWithTheCheckOn)
{
    EXPECT_TRUE(parseParamFile(withLines({{16, "\"0\""}, {17, "\"1 / 130\""}}), catalogue));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ParamFile, PanelCountBelowTwoIsLeftToTheRestoreDefault)
{
    // Zero panels is read as 0 without a message and no record is refused.
    const auto read = parseParamFile(withLine(8, "\"0\""), catalogue);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PanelCount, 0);
}

TEST_F(ParamFile, TooFewLinesGiveNoRecord)
{
    QList<QByteArray> lines = linesOf(paramFileBytes(changedRecord()));
    for (const int count : {52, 1, 0}) {
        messages.clear();
        // Joining with "" keeps each line's CR. Each short count gives no record and one message
        // about the line count.
        EXPECT_FALSE(parseParamFile(joinLines(lines.mid(0, count), ""), catalogue)) << count;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, "Ошибка чтения файла сохранения.\rколличество строк не "
                                        "соответствует ожидаемому!");
        EXPECT_EQ(messages.last().title, "ReadApplParameters");
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    }
}

struct BadValue {
    int line;
    QByteArray value;
    const char* detail;
};

TEST_F(ParamFile, UnreadableAndOutOfRangeValuesGiveNoRecord)
{
    // Each case puts one quoted value on one line of changedRecord's file. The detail names the
    // line and field; the test adds the common prefix before comparing. The panel-count message
    // names type 3 because changedRecord is type 3. Group cases quote the size and family as read
    // from the group's first two lines.
    const BadValue cases[] = {
        {2, "abc", "Строка 2 (тип фермы): значение \"abc\" не читается как число !"},
        {2, "0", "Строка 2 (тип фермы): значение \"0\" вне допустимых пределов !"},
        {2, "5", "Строка 2 (тип фермы): значение \"5\" вне допустимых пределов !"},
        {3, "0", "Строка 3 (раскрепление верхнего пояса): значение \"0\" вне допустимых пределов !"},
        {4, "99999", "Строка 4 (раскрепление нижнего пояса): значение \"99999\" вне допустимых "
                     "пределов !"},
        {8, "31", "Строка 8 (количество панелей): 31 панелей не бывает у фермы типа 3 !"},
        {8, "x", "Строка 8 (количество панелей): значение \"x\" не читается как число !"},
        {8, "70000", "Строка 8 (количество панелей): значение \"70000\" вне допустимых пределов !"},
        {17, "1 / 130", "Строка 17 (предельный прогиб): значение \"1 / 130\" вне допустимых пределов !"},
        {16, "2", "Строка 16 (ограничение по прогибу): значение \"2\" вне допустимых пределов !"},
        {19, "0", "Строка 19 (текущая группа элементов): значение \"0\" вне допустимых пределов !"},
        {19, "6", "Строка 19 (текущая группа элементов): значение \"6\" вне допустимых пределов !"},
        {20, "6", "Строки 20-24 (верхний пояс): профиль с номером 6 в типе профиля 2 не найден в "
                  "каталоге !"},
        {26, "0", "Строки 25-29 (нижний пояс): профиль с номером 4 в типе профиля 0 не найден в "
                  "каталоге !"},
        {36, "23", "Строки 35-39 (раскосы): профиль с номером 2 в типе профиля 23 не найден в "
                   "каталоге !"},
        {31, "1", "Строки 30-34 (опорные раскосы): тип профиля 1 не используется для типа "
                  "сечения 8 !"},
        {44, "11", "Строки 40-44 (стойки): тип профиля 10 не используется для типа сечения 11 !"},
        {33, "maybe", "Строка 33 (опорные раскосы, спаренное сечение): значение \"maybe\" не "
                      "читается как число !"},
        {44, "12", "Строка 44 (стойки, тип сечения): значение \"12\" вне допустимых пределов !"},
        {44, "", "Строка 44 (стойки, тип сечения): значение \"\" не читается как число !"},
        {46, "-1", "Строка 46 (собственный вес): значение \"-1\" вне допустимых пределов !"},
    };
    for (const BadValue& c : cases) {
        messages.clear();
        // The value is quoted as the writer quotes it, so only the value itself is bad.
        EXPECT_FALSE(parseParamFile(withLine(c.line, "\"" + c.value + "\""), catalogue))
            << c.detail;
        ASSERT_EQ(messages.shown.size(), 1u) << c.detail;
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Ошибка чтения файла сохранения.\r") + QString::fromUtf8(c.detail));
        EXPECT_EQ(messages.last().title, "ReadApplParameters");
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    }
}

TEST_F(ParamFile, AnIndexOutsideTheCatalogueGivesTheEmptyProfile)
{
    // Indices are one-based. Family 0 or 23 of 22, size 0 or 6 of 5, and negative indices all give
    // a profile whose name is empty.
    EXPECT_EQ(catalogueProfile(families, 2, 5).Name, "F2-5");
    for (const auto& [family, size] : {std::pair{0, 1}, {23, 1}, {2, 0}, {2, 6}, {-1, -1}})
        EXPECT_EQ(catalogueProfile(families, family, size).Name, "") << family << " " << size;
}

TEST_F(ParamFile, WholeNumbersAndFlagsReadTolerantly)
{
    // A decimal text rounds half to even; flags take True/False in any case or a number.
    const auto read = parseParamFile(
        withLines({{19, "\"4,5\""}, {23, "\"false\""}, {28, "\"0\""}, {33, "\"-1\""}, {38, "\"TRUE\""}}),
        catalogue);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->CurrentGroupOption, 4);
    EXPECT_FALSE(read->Sections.UpperChord.Paired);
    EXPECT_FALSE(read->Sections.LowerChord.Paired);
    EXPECT_TRUE(read->Sections.SupportDiagonals.Paired);
    EXPECT_TRUE(read->Sections.Diagonals.Paired);
}

TEST(ParamFileArrays, TextFormBothWays)
{
    // Values are written with a comma decimal mark and no trailing separator, and an empty array
    // gives an empty text.
    EXPECT_EQ(ArrayToString({0, 1.5, 0}, ";"), "0;1,5;0");
    EXPECT_EQ(ArrayToString({-2.25}, ";"), "-2,25");
    EXPECT_EQ(ArrayToString({}, ";"), "");
    EXPECT_EQ(StringToArray("0;1,5;0", ';'), (std::vector<double>{0, 1.5, 0}));
    // The reader accepts a point as well. The unreadable "x" becomes 0, and the trailing ";" adds
    // one more 0, giving four values.
    EXPECT_EQ(StringToArray("0;1.5;x;", ';'), (std::vector<double>{0, 1.5, 0, 0}));
    EXPECT_EQ(StringToArray("7", ';'), (std::vector<double>{7}));
    EXPECT_TRUE(StringToArray("", ';').empty());
}

TEST_F(ParamFile, WritingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("design");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 5000 bytes of "x" are longer than the fixture, so a write that only overwrote the start
        // of the file would leave a tail and fail the comparison.
        old.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(WriteApplParameters(name, startupRecord()));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fixture("startup.nsav"));
    EXPECT_TRUE(messages.shown.empty());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"design"});
}

TEST_F(ParamFile, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be created. One critical message under the
    // writer's name is expected, and no file.
    const QString name = dir.filePath("no such folder/design.nsav");
    EXPECT_FALSE(WriteApplParameters(name, startupRecord()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(
        "Ошибка создания файла для записи ! err discription : \r"));
    EXPECT_EQ(messages.last().title, "WriteApplParameters");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(ParamFile, AFileThatCannotBeOpenedIsReported)
{
    QTemporaryDir dir;
    // A missing file and a path that is a directory both fail to open, each with one message.
    for (const QString& name : {dir.filePath("missing.nsav"), dir.path()}) {
        messages.clear();
        EXPECT_FALSE(ReadApplParameters(name, catalogue));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.last().text.startsWith(
            "Не удается открыть файл сохранения для чтения !\r"));
        EXPECT_EQ(messages.last().title, "ReadApplParameters");
    }
}

TEST_F(ParamFile, ReadsWhatItWrote)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("design.nsav");
    // Round trip through a real file: the write and the read have to agree with the in-memory byte
    // form.
    ASSERT_TRUE(WriteApplParameters(name, changedRecord()));
    const auto read = ReadApplParameters(name, catalogue);
    ASSERT_TRUE(read);
    EXPECT_EQ(paramFileBytes(*read), paramFileBytes(changedRecord()));
}

// ---- File dialogs -------------------------------------------------------------

class ParamFileDialogs : public ParamFile {
protected:
    // The runner answers the file dialogs from the scripted lists, one answer per dialog shown.
    ScriptedModalRunner runner;
    QTemporaryDir dir;
    QString existing = dir.filePath("old.nsav");
    QString fresh = dir.filePath("new");

    void SetUp() override
    {
        // Creates old.nsav empty so that it exists. A failed open ends SetUp through ASSERT.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // No parent, title "t", extension "nsav" and a filter description.
    QString askSave() { return AskSaveFileName(nullptr, "t", "nsav", "norvex save files"); }
    QString askOpen() { return AskOpenFileName(nullptr, "t", "nsav", "norvex save files"); }
};

TEST_F(ParamFileDialogs, SaveDialogGivesNewNamesAsTyped)
{
    runner.saveAnswers = {fresh};
    // A new name comes back exactly as typed, with no extension added.
    EXPECT_EQ(askSave(), fresh);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ParamFileDialogs, CancelledOrShortNamesGiveNothing)
{
    // A cancelled dialog ("") and a name as short as "abc" both give "". The open dialog also
    // gives "" for a file that does not exist, and none of these shows a message.
    runner.saveAnswers = {"", "abc"};
    EXPECT_EQ(askSave(), "");
    EXPECT_EQ(askSave(), "");
    runner.openAnswers = {"", "abc", dir.filePath("missing.nsav")};
    EXPECT_EQ(askOpen(), "");
    EXPECT_EQ(askOpen(), "");
    EXPECT_EQ(askOpen(), "");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ParamFileDialogs, OpenDialogGivesAnExistingFile)
{
    runner.openAnswers = {existing};
    EXPECT_EQ(askOpen(), existing);
}

TEST_F(ParamFileDialogs, AnExistingFileIsReplacedOnlyAfterYes)
{
    // Picking an existing file asks a Yes/No question, and Yes returns that name.
    messages.answers = {MsgAnswer::Yes};
    runner.saveAnswers = {existing};
    EXPECT_EQ(askSave(), existing);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "Такой файл уже существует! Заменить?");
    EXPECT_EQ(messages.last().title, "Переписать файл ?");
    EXPECT_EQ(messages.last().icon, MsgIcon::Question);
    EXPECT_EQ(messages.last().buttons, MsgButtons::YesNo);
}

TEST_F(ParamFileDialogs, NoShowsTheDialogAgainAndAsksAgainForTheSameFile)
{
    // Each No brings the dialog back, and picking the same file again asks again: two questions,
    // then the fresh name is returned.
    messages.answers = {MsgAnswer::No, MsgAnswer::No};
    runner.saveAnswers = {existing, existing, fresh};
    EXPECT_EQ(askSave(), fresh);
    EXPECT_EQ(messages.shown.size(), 2u);

    messages.clear();
    messages.answers = {MsgAnswer::No};
    // A No followed by a cancelled dialog gives "" after one question.
    runner.saveAnswers = {existing, ""};
    EXPECT_EQ(askSave(), "");
    EXPECT_EQ(messages.shown.size(), 1u);
}
