// The DXF files of the drawing application, read back with ezdxf: a clean
// audit, the header and tables the set-up made, texts in Windows-1251 that
// no profile name can break out of, and handles that hold together.
#include "cadfixtures.h"
#include "filebytes.h"

#include <QJsonDocument>
#include <QSet>

#include <charconv>

namespace pellidor::cadtest {
namespace {

// Fixture whose helpers run an export and keep the drawing it made, so a test can check both the
// DXF on disk and the document behind it.
class DxfTest : public CadTest {
protected:
    // Runs the export command over the report copies and stores the drawing it built in doc. It
    // returns the DXF path derived from that drawing's name, so the path is always the file this
    // run wrote.
    QString exportedPath(const ReportCopies& copies)
    {
        CadExportCommand command({}, nullptr);
        command.run(copies);
        doc = command.drawing();
        return dxfPath(QString::fromStdString(doc->Name()));
    }
    // Exports, then hands the written file to readBack, giving the JSON that ezdxf reports for it.
    QJsonObject exported(const ReportCopies& copies) { return readBack(exportedPath(copies)); }
    // The drawing of the last export, for tests that inspect it after exportedPath returns.
    ObjRef<AcadDocument> doc;
};

TEST_F(DxfTest, StringsAreWindows1251WithControlCharactersEscaped)
{
    // Each case pairs UTF-8 input with the exact bytes dxfString must give. Control characters
    // become caret pairs, and a literal caret gains a space so it is not read as one. Cyrillic and
    // the no-break space become single Windows-1251 bytes, and other characters become \U+
    // escapes. Invalid UTF-8 becomes U+FFFD. A backslash is escaped only where it begins "\U+", so
    // "C:\temp\" passes unchanged.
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
        {"\xC0\xAF", "\\U+FFFD"},     // an overlong "/"
        {"\xED\xA0\xBD", "\\U+FFFD"}, // a lone surrogate
        {"\U0001F600", "\\U+D83D\\U+DE00"}, // above U+FFFF: its surrogate pair
        {"\\U+041A", "\\U+005CU+041A"},     // a typed escape is text
        {"C:\\temp\\", "C:\\temp\\"},
    };
    // The input is streamed on failure so the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(dxfString(c.text), c.dxf) << c.text;
}

// Texts a DXF file must carry unchanged and without breaking: characters
// above U+FFFF (names that differ only there), typed escapes, carets,
// backslashes.
const std::vector<std::string> kTrickyTexts = {
    "Стойка Тр 57x3,5 ГОСТ", "ёЁ №", "\U0001F600", "\U0001F601", "Ферма \U0001F600",
    "\\U+041A", "\\U+041a", "\\\\U+041A", "\\U+D83D\\U+DE00", "a\\U+", "\\U+12",
    "^J", "^", "x^2 ^ y", "a\nb\tc", "C:\\temp\\", "\\", "\\\\", "中 ő \U0001D11E"};

// Names a layer may have among them.
const std::vector<std::string> kTrickyNames = {
    "Слой", "\U0001F600", "\U0001F601", "Слой \U0001F600", "Слой \U0001F601", "^J", "x^2"};

// Round trip at string level: textOfDxfString must undo dxfString for every tricky text. That
// includes texts that already look like escapes, so a decoded \U+ can only come from a character
// the encoder escaped.
TEST_F(DxfTest, EveryTextReadsBackAsItWas)
{
    // On failure the encoded form is shown, which is where a wrong escape is visible.
    for (const std::string& text : kTrickyTexts)
        EXPECT_EQ(textOfDxfString(dxfString(text)), text) << dxfString(text);
}

// A drawing with a layer for each name and a text of each kind on them,
// saved, then opened by the program's own reader and by ezdxf.
TEST_F(DxfTest, NamesAndTextsReadBackAsTheyWere)
{
    const ObjRef<AcadDocument> drawing = setUpDrawing();
    for (const std::string& name : kTrickyNames)
        drawing->Layers().Add(name);
    // 19 texts are spread over 7 names by i % 7, so names repeat: text 7 lands on index 0 ("Слой")
    // and text 18 on index 4. Each text sits 10 units above the last.
    for (std::size_t i = 0; i < kTrickyTexts.size(); ++i) {
        const ObjRef<AcadText> text =
            drawing->ModelSpace()->AddText(kTrickyTexts[i], PointArray(0, 10.0 * i, 0), 2.5);
        text->setLayer(kTrickyNames[i % kTrickyNames.size()]);
    }
    const QString path = dxfPath(QStringLiteral("tricky"));
    saveDrawingDxf(*drawing, path);

    // Read back with the program's own DXF reader, with empty options and a fresh FaultPlan.
    const std::shared_ptr<AcadDocument> read =
        readDxfDrawing(path.toStdString(), {}, std::make_shared<FaultPlan>());
    // ASSERT stops at the first missing layer, so the entity checks do not run on a broken read.
    for (const std::string& name : kTrickyNames)
        ASSERT_TRUE(read->Layers().find(name)) << name;
    EXPECT_EQ(read->Layers().Count(), drawing->Layers().Count());
    // ASSERT because the loop below indexes entities by i and expects them in AddText order.
    ASSERT_EQ(read->entities().size(), kTrickyTexts.size());
    for (std::size_t i = 0; i < kTrickyTexts.size(); ++i) {
        // A dynamic_cast to a reference throws std::bad_cast if the entity is not a text, which
        // fails the test.
        const auto& text = dynamic_cast<const AcadText&>(*read->entities()[i]);
        EXPECT_EQ(text.TextString(), kTrickyTexts[i]);
        EXPECT_EQ(text.Layer(), kTrickyNames[i % kTrickyNames.size()]);
    }

    // ezdxf decodes the escapes as the reader does; carets it leaves as they
    // are. Its audit is clean where it decodes the names.
    const QJsonObject plain = readBack(path);
    // The same file is read twice, once plainly and once with names decoded, and both must give
    // the same texts.
    const QJsonObject decoding = readBack(path, EzdxfLoader::DecodingNames);
    for (const QJsonObject* file : {&plain, &decoding}) {
        const auto texts = entitiesOf(*file, "TEXT");
        ASSERT_EQ(texts.size(), kTrickyTexts.size());
        for (std::size_t i = 0; i < kTrickyTexts.size(); ++i) {
            // The expected ezdxf text is the original with carets and control characters still
            // escaped. For example, "x^2 ^ y" becomes "x^ 2 ^  y". The caret replacement must run
            // first, or the carets added for \n and \t would gain a space too.
            QString expected = QString::fromStdString(kTrickyTexts[i]);
            expected.replace('^', QStringLiteral("^ "))
                .replace('\n', QStringLiteral("^J"))
                .replace('\t', QStringLiteral("^I"));
            EXPECT_EQ(texts[i]["text"].toString(), expected);
        }
    }
    // Only the decoding read's audit must be free of errors and fixes, and its full JSON is
    // printed if not.
    EXPECT_EQ(decoding["audit"].toObject(),
              (QJsonObject{{"errors", QJsonArray{}}, {"fixes", QJsonArray{}}}))
        << QJsonDocument(decoding["audit"].toObject()).toJson().toStdString();
    // Layer names come back with the caret escape still in them, so "x^2" is looked up as "x^ 2".
    for (const std::string& name : kTrickyNames)
        EXPECT_TRUE(decoding["layers"].toObject().contains(
            QString::fromStdString(name).replace('^', QStringLiteral("^ "))))
            << name;
}

// Names the drawing keeps apart but that are no valid UTF-8 cannot be
// written apart: the file is not written rather than refused when opened.
TEST_F(DxfTest, NamesThatWouldBeOneInTheFileAreNotWritten)
{
    const ObjRef<AcadDocument> drawing = setUpDrawing();
    // Both names are invalid UTF-8 differing only in the last byte. Each bad byte becomes U+FFFD,
    // as the string test shows, so in the file the two names would be identical.
    drawing->Layers().Add("Слой \xFF");
    drawing->Layers().Add("Слой \xFE");
    const QString path = dxfPath(QStringLiteral("broken names"));
    // Known bytes in the target prove that a refused save leaves the earlier file as it was.
    test::writeFileBytes(path, "the drawing saved before");
    try {
        saveDrawingDxf(*drawing, path);
        // Reached only if saveDrawingDxf returned instead of throwing.
        ADD_FAILURE() << "written";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), cadError(CadErr::DuplicateName).number());
        EXPECT_EQ(e.description(), "Duplicate record name: the layers \"Слой \xFF\" and "
                                   "\"Слой \xFE\" would be one name in a DXF file");
    }
    // The earlier file content survives, so the check runs before anything is written.
    EXPECT_EQ(test::readFileBytes(path), "the drawing saved before");
    // A failed save leaves the drawing marked unsaved.
    EXPECT_FALSE(drawing->Saved());
}

TEST_F(DxfTest, NumbersReadBackExactlyWhateverTheLocale)
{
    // The values include ones needing all 17 significant digits and a large exponent.
    // std::from_chars parses with '.' whatever the locale, so equality shows dxfNumber writes text
    // that is locale-independent and round-trips exactly.
    for (const double value : {0.0, 1500.0, -750.0, 0.262, 1.0 / 3.0, 15.011494232427569, 1e20}) {
        const std::string text = dxfNumber(value);
        // If nothing parses, read stays -1, which is not among the values, so the check fails.
        double read = -1;
        std::from_chars(text.data(), text.data() + text.size(), read);
        EXPECT_EQ(read, value) << text;
    }
    // Whole numbers keep a ".0".
    EXPECT_EQ(dxfNumber(1500), "1500.0");
}

TEST_F(DxfTest, TheHeaderAndTablesAreThoseOfTheSetUp)
{
    // The audit must report no errors and no fixes; the dump is printed only for fixes.
    const QJsonObject file = exported(reportedTruss());
    EXPECT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty());
    EXPECT_TRUE(file["audit"].toObject()["fixes"].toArray().isEmpty())
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
    EXPECT_EQ(file["version"].toString(), "AC1015");
    // The code page must match the Windows-1251 bytes dxfString writes.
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
    // DXF lineweights are hundredths of a millimetre: 50 is 0.50 mm and 13 is 0.13 mm.
    for (const auto& [name, weight] : {std::pair{"Main", 50}, {"Dimension", 13}}) {
        const QJsonObject layer = layers[name].toObject();
        EXPECT_EQ(layer["lineweight"].toInt(), weight) << name;
        EXPECT_EQ(layer["linetype"].toString(), "Continuous") << name;
        EXPECT_EQ(layer["flags"].toInt(), 0) << name << ": thawed and unlocked";
        // A negative colour number marks a layer as off in DXF, so only a positive one counts.
        EXPECT_GT(layer["color"].toInt(), 0) << name << ": on";
        EXPECT_EQ(layer["plot"].toInt(), 1) << name;
    }
    const QJsonObject style = file["styles"].toObject()["Dimensional"].toObject();
    EXPECT_DOUBLE_EQ(style["width"].toDouble(), 0.55);
    // The drawing's 0.262 radians are written as degrees, about 15.0115, which is the
    // 15.011494232427569 in the number test.
    EXPECT_NEAR(style["oblique"].toDouble(), 0.262 * 180 / 3.14159265358979323846, 1e-9);
    // A fixed height of 0 leaves the height to each text.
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
    // $HANDSEED is the next free handle in hex. Every handle used must lie below it, or objects
    // added later could collide.
    const long seed = file["header"].toObject()["$HANDSEED"].toString().toLong(nullptr, 16);
    QSet<QString> handles;
    // Checks that a handle is unique across top-level entities and dimension block contents, and
    // that it lies below the seed.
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
        // A dimension's geometry lives in the block named by "block". That block's record handle
        // is looked up by name, and each part must be owned by it.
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
        // Shutting the server down makes each export start from a fresh drawing server, so nothing
        // from the first run reaches the second.
        DrawingServer::shutDown();
        CadExportCommand command({}, nullptr);
        command.run(reportedTruss());
        return dxfText(*command.drawing());
    };
    const std::string first = writtenByANewApplication();
    const std::string second = writtenByANewApplication();
    EXPECT_EQ(first, second);
    // The file the export wrote must hold exactly the text dxfText produces.
    EXPECT_EQ(test::readFileBytes(dxfPath()).toStdString(), second);
}

TEST_F(DxfTest, AProfileNameCannotInjectGroups)
{
    // A baseline export with the ordinary name gives the counts to compare against.
    const QString plainPath = exportedPath(reportedTruss());
    ReportCopies copies = reportedTruss();
    // The name holds CR LF pairs spelling out a "0 / LINE / 8 / Main" group sequence and ends in a
    // caret. If written raw, each piece would become a group and add a LINE on layer Main.
    const std::string hostile = "L50\r\n  0\r\nLINE\r\n  8\r\nMain\r\n^";
    copies.ReportSections.UpperChord.Profile.Name = hostile;
    // Read back in one call, in order: plain first, hostile second.
    const std::vector<QJsonObject> files = readBack({plainPath, exportedPath(copies)});
    const QJsonObject& plain = files[0];
    const QJsonObject& file = files[1];
    EXPECT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty());
    // Equal LINE and TEXT counts show the name neither added an entity nor split the text.
    EXPECT_EQ(entitiesOf(file, "LINE").size(), entitiesOf(plain, "LINE").size());
    EXPECT_EQ(entitiesOf(file, "TEXT").size(), entitiesOf(plain, "TEXT").size());
    const auto texts = entitiesOf(file, "TEXT");
    const bool found = std::any_of(texts.begin(), texts.end(), [&](const QJsonObject& t) {
        // Each CR LF becomes ^M^J and the trailing caret becomes "^ ".
        return t["text"].toString().toStdString() == "L50^M^J  0^M^JLINE^M^J  8^M^JMain^M^J^ ";
    });
    EXPECT_TRUE(found) << "the name stays one text, its control characters escaped";
}

TEST_F(DxfTest, CharactersBeyondWindows1251ReadBack)
{
    ReportCopies copies = reportedTruss();
    // ő and 中 have no Windows-1251 byte, so they go out as \U+ escapes and ezdxf must decode them
    // back.
    copies.ReportSections.LowerChord.Profile.Name = "Profil ő 中";
    const auto texts = entitiesOf(exported(copies), "TEXT");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QJsonObject& t) {
        return t["text"].toString() == QStringLiteral("Profil ő 中");
    }));
}

} // namespace
} // namespace pellidor::cadtest
