// The DXF files of the drawing application, read back with ezdxf: a clean
// audit, the header and tables the set-up made, texts in Windows-1251 that
// no profile name can break out of, and handles that hold together.
#include "cadfixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include <charconv>

namespace pellidor::cadtest {
namespace {

// Fixture that drives the export through the menu handler and keeps the drawing it produced.
class DxfTest : public CadTest {
protected:
    // Runs mnuFileAutoCAD_Click against a RecordingHost and takes the drawing from
    // host.fields.AcadDoc. It returns the DXF path derived from that drawing's name, the file this
    // run wrote.
    QString exportedPath(const ReportCopies& copies)
    {
        RecordingHost host;
        mnuFileAutoCAD_Click(host, copies);
        doc = host.fields.AcadDoc;
        return dxfPath(QString::fromStdString(doc->Name()));
    }
    QJsonObject exported(const ReportCopies& copies) { return readBack(exportedPath(copies)); }
    // The drawing of the last export, kept for the test to inspect.
    ObjRef<AcadDocument> doc;
};

TEST_F(DxfTest, StringsAreWindows1251WithControlCharactersEscaped)
{
    // UTF-8 inputs paired with the exact bytes dxfString must give: control characters become
    // caret pairs, and a caret gains a space. Cyrillic and the no-break space become single
    // Windows-1251 bytes, other characters become \U+ escapes, and an invalid byte becomes U+FFFD.
    const struct {
        std::string text, dxf;
    } cases[] = {
        {"L100x8", "L100x8"},
        {"a\nb\r\tc", "a^Jb^M^Ic"},
        {"x^2", "x^ 2"},
        {"Тр ё №", "\xD2\xF0 \xB8 \xB9"},
        {"1\u00A0234,50", "1\xA0" "234,50"},
        {"中", "\\U+4E2D"},
        {"\xFF", "\\U+FFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dxfString(c.text), c.dxf) << c.text;
}

TEST_F(DxfTest, NumbersReadBackExactlyWhateverTheLocale)
{
    // from_chars ignores the locale, so exact equality shows dxfNumber writes '.' and enough
    // digits to round-trip, 1/3 included.
    for (const double value : {0.0, 1500.0, -750.0, 0.262, 1.0 / 3.0, 15.011494232427569, 1e20}) {
        const std::string text = dxfNumber(value);
        double read = -1;
        std::from_chars(text.data(), text.data() + text.size(), read);
        EXPECT_EQ(read, value) << text;
    }
    // Whole numbers keep a ".0".
    EXPECT_EQ(dxfNumber(1500), "1500.0");
}

TEST_F(DxfTest, TheHeaderAndTablesAreThoseOfTheSetUp)
{
    const QJsonObject file = exported(reportedTruss());
    EXPECT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty());
    EXPECT_TRUE(file["audit"].toObject()["fixes"].toArray().isEmpty())
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
    EXPECT_EQ(file["version"].toString(), "AC1015");
    // The code page must match the bytes dxfString produces.
    EXPECT_EQ(file["encoding"].toString(), "cp1251");

    const QJsonObject header = file["header"].toObject();
    const struct {
        const char* name;
        double value;
    } numbers[] = {{"$DIMSCALE", 30}, {"$DIMDLI", 10}, {"$DIMEXE", 1}, {"$DIMEXO", 1},
                   {"$DIMDEC", 0},    {"$DIMGAP", 1},  {"$DIMTIH", 0}, {"$DIMTAD", 1},
                   {"$DIMTXT", 5},    {"$DIMASZ", 4},  {"$INSUNITS", 4}, {"$MEASUREMENT", 1}};
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(header[n.name].toDouble(), n.value) << n.name;
    EXPECT_EQ(header["$DIMTXSTY"].toString(), "Dimensional");
    EXPECT_EQ(header["$DIMBLK"].toString(), "");
    EXPECT_EQ(header["$CLAYER"].toString(), "Main");
    EXPECT_EQ(header["$TEXTSTYLE"].toString(), "Dimensional");
    EXPECT_EQ(header["$DIMSTYLE"].toString(), "VeskDim");

    const QJsonObject layers = file["layers"].toObject();
    // Lineweights are hundredths of a millimetre, so 50 is 0.50 mm and 13 is 0.13 mm.
    for (const auto& [name, weight] : {std::pair{"Main", 50}, {"Dimension", 13}}) {
        const QJsonObject layer = layers[name].toObject();
        EXPECT_EQ(layer["lineweight"].toInt(), weight) << name;
        EXPECT_EQ(layer["linetype"].toString(), "Continuous") << name;
        EXPECT_EQ(layer["flags"].toInt(), 0) << name << ": thawed and unlocked";
        EXPECT_GT(layer["color"].toInt(), 0) << name << ": on";
        EXPECT_EQ(layer["plot"].toInt(), 1) << name;
    }
    const QJsonObject style = file["styles"].toObject()["Dimensional"].toObject();
    EXPECT_DOUBLE_EQ(style["width"].toDouble(), 0.55);
    // 0.262 radians are written as degrees, about 15.0115.
    EXPECT_NEAR(style["oblique"].toDouble(), 0.262 * 180 / 3.14159265358979323846, 1e-9);
    EXPECT_EQ(style["height"].toDouble(), 0);

    const QJsonObject vesk = file["dimstyles"].toObject()["VeskDim"].toObject();
    EXPECT_DOUBLE_EQ(vesk["dimscale"].toDouble(), 30) << "as the schemes left it";
    EXPECT_DOUBLE_EQ(vesk["dimasz"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(vesk["dimtxt"].toDouble(), 5);
    EXPECT_EQ(vesk["dimdec"].toInt(), 0);
    EXPECT_EQ(vesk["dimtxsty"].toString(), "Dimensional");
    EXPECT_TRUE(file["appids"].toArray().contains("ACAD"));
}

TEST_F(DxfTest, HandlesAreUniqueAndEveryEntityBelongsToItsBlock)
{
    const QJsonObject file = exported(reportedTruss({1, 20, 1.5, 2, 4}));
    const QJsonObject records = file["block_records"].toObject();
    const QString modelSpace = records["*Model_Space"].toString();
    // $HANDSEED is the next free handle in hex; every handle seen must be below it.
    const long seed = file["header"].toObject()["$HANDSEED"].toString().toLong(nullptr, 16);
    QSet<QString> handles;
    const auto checkHandle = [&](const QJsonObject& e) {
        const QString h = e["handle"].toString();
        EXPECT_FALSE(handles.contains(h)) << "handle " << h.toStdString() << " twice";
        handles.insert(h);
        EXPECT_LT(h.toLong(nullptr, 16), seed);
    };
    for (const QJsonValue& v : file["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        checkHandle(e);
        EXPECT_EQ(e["owner"].toString(), modelSpace);
        if (e["type"].toString() != "DIMENSION")
            continue;
        // The dimension's parts belong to the block record named in "block", not to model space.
        const QString record = records[e["block"].toString()].toString();
        const QJsonArray parts = e["block_entities"].toArray();
        EXPECT_EQ(parts.size(), 6) << "dimension line, extension lines, arrows, text";
        for (const QJsonValue& p : parts) {
            checkHandle(p.toObject());
            EXPECT_EQ(p.toObject()["owner"].toString(), record);
        }
    }
}

TEST_F(DxfTest, TheSameDrawingIsWrittenTheSameEveryTime)
{
    // Two drawings built the same way, each by an application of its own.
    const auto writtenByANewApplication = [] {
        // A fresh drawing server for each run keeps the first export from influencing the second.
        DrawingServer::shutDown();
        RecordingHost host;
        mnuFileAutoCAD_Click(host, reportedTruss());
        return dxfText(*host.fields.AcadDoc);
    };
    const std::string first = writtenByANewApplication();
    const std::string second = writtenByANewApplication();
    EXPECT_EQ(first, second);
    QFile saved(dxfPath());
    // ASSERT so the comparison never runs against a file that failed to open.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), second);
}

TEST_F(DxfTest, AProfileNameCannotInjectGroups)
{
    const QString plainPath = exportedPath(reportedTruss());
    ReportCopies copies = reportedTruss();
    // CR LF pairs that would form groups of their own if written raw, plus a trailing caret.
    const std::string hostile = "L50\r\n  0\r\nLINE\r\n  8\r\nMain\r\n^";
    copies.ReportSections.UpperChord.Profile.Name = hostile;
    const std::vector<QJsonObject> files = readBack({plainPath, exportedPath(copies)});
    const QJsonObject& plain = files[0];
    const QJsonObject& file = files[1];
    EXPECT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty());
    EXPECT_EQ(entitiesOf(file, "LINE").size(), entitiesOf(plain, "LINE").size());
    EXPECT_EQ(entitiesOf(file, "TEXT").size(), entitiesOf(plain, "TEXT").size());
    const auto texts = entitiesOf(file, "TEXT");
    const bool found = std::any_of(texts.begin(), texts.end(), [&](const QJsonObject& t) {
        // CR LF becomes ^M^J and the final caret becomes "^ ", keeping the name one text.
        return t["text"].toString().toStdString() == "L50^M^J  0^M^JLINE^M^J  8^M^JMain^M^J^ ";
    });
    EXPECT_TRUE(found) << "the name stays one text, its control characters escaped";
}

TEST_F(DxfTest, CharactersBeyondWindows1251ReadBack)
{
    ReportCopies copies = reportedTruss();
    // Characters with no Windows-1251 byte must survive as \U+ escapes that ezdxf decodes.
    copies.ReportSections.LowerChord.Profile.Name = "Profil ő 中";
    const auto texts = entitiesOf(exported(copies), "TEXT");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QJsonObject& t) {
        return t["text"].toString() == QStringLiteral("Profil ő 中");
    }));
}

} // namespace
} // namespace pellidor::cadtest
