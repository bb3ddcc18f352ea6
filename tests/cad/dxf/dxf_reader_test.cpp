// Extended data and XRecords saved in the DXF file: read back with ezdxf
// with the same codes and values, read back by the program's own reader
// into the same drawing, and the files that reader refuses whole.
#include "cadfixtures.h"
#include "filebytes.h"
#include "raised_error.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <charconv>
#include <cmath>

namespace pellidor::cadtest {
namespace {

// A text as the file holds it and ezdxf hands it over: control characters
// and carets escaped with a caret.
QString asWritten(const std::string& text)
{
    QString written;
    for (const QChar c : QString::fromStdString(text)) {
        // Each caret becomes "^ ", and each control character becomes a caret plus the character
        // 0x40 above it. So "Раскос ^2\n" becomes "Раскос ^ 2^J", and a tab becomes "^I".
        if (c == QLatin1Char('^'))
            written += QStringLiteral("^ ");
        else if (c.unicode() < 0x20)
            written += QLatin1Char('^') + QChar(c.unicode() + 0x40);
        else
            written += c;
    }
    return written;
}

// A value as read_dxf.py prints it.
QJsonValue jsonOf(const XDataValue& value)
{
    // One overload per XDataValue alternative; std::visit calls the one for the value held. Bytes
    // become an object holding their upper-case hex, so {0x01, 0xFE} gives "01FE".
    struct Json {
        QJsonValue operator()(const std::string& s) const { return asWritten(s); }
        QJsonValue operator()(double d) const { return d; }
        QJsonValue operator()(int i) const { return i; }
        QJsonValue operator()(const Point3& p) const { return QJsonArray{p.x, p.y, p.z}; }
        QJsonValue operator()(const Bytes& b) const
        {
            return QJsonObject{{"hex", QString::fromLatin1(
                                           QByteArray(reinterpret_cast<const char*>(b.data()),
                                                      static_cast<qsizetype>(b.size()))
                                               .toHex()
                                               .toUpper())}};
        }
    };
    return std::visit(Json{}, value);
}

QJsonArray jsonOf(const std::vector<XDataItem>& items)
{
    // Each item becomes a [code, value] pair, in the given order.
    QJsonArray list;
    for (const XDataItem& item : items)
        list.append(QJsonArray{item.code, jsonOf(item.value)});
    return list;
}

struct Tag {
    int code;
    std::string value;
};

// The text must hold code and value lines in turn, each ending in CR LF. The code line goes
// through stoi, which throws on anything that is not a number.
std::vector<Tag> tagsOf(const std::string& text)
{
    std::vector<Tag> tags;
    std::size_t at = 0;
    const auto line = [&] {
        const std::size_t end = text.find("\r\n", at);
        std::string l = text.substr(at, end - at);
        at = end + 2;
        return l;
    };
    while (at < text.size()) {
        const int code = std::stoi(line());
        tags.push_back({code, line()});
    }
    return tags;
}

// Two files hold the same groups: numbers may differ in their last digit
// (angles go through radians and back).
void expectSameGroups(const std::string& a, const std::string& b)
{
    const std::vector<Tag> x = tagsOf(a), y = tagsOf(b);
    // Group counts must match before any pair is looked at.
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(x[i].code, y[i].code) << "group " << i;
        // Equal text passes without parsing, so only differing values must be numbers; stod throws
        // on any other value.
        if (x[i].value == y[i].value)
            continue;
        const double u = std::stod(x[i].value), v = std::stod(y[i].value);
        // The tolerance is 1e-9 relative, never below 1e-9 absolute: a value of 20000 may differ
        // by 2e-5.
        EXPECT_NEAR(u, v, 1e-9 * std::max(1.0, std::fabs(u)))
            << "group " << x[i].code << ": " << x[i].value << " / " << y[i].value;
    }
}

class DxfReaderTest : public CadTest {
protected:
    // The exported truss with extended data on a line, a text and a
    // dimension, and two dictionaries of XRecords.
    void SetUp() override
    {
        CadTest::SetUp();
        CadExportCommand command({}, nullptr);
        // The export runs on a four-panel truss and leaves its drawing and application to the
        // test.
        command.run(reportedTruss({1, 20, 1.5, 2, 4}));
        doc = command.drawing();
        app = command.application();
        // The first line, text and dimension in entity order carry the extended data set below.
        for (const auto& e : doc->entities()) {
            if (!line && dynamic_cast<AcadLine*>(e.get()))
                line = e;
            if (!text && dynamic_cast<AcadText*>(e.get()))
                text = e;
            if (!dim && dynamic_cast<AcadDimRotated*>(e.get()))
                dim = e;
        }
        char handle[16];
        // The text's handle in upper-case hex, as the file writes handles; it goes into the line's
        // data under 1005 and into the XRecord under 330.
        std::snprintf(handle, sizeof handle, "%X", text->handle());
        // Codes and values pair by position. The second 1001 starts a group for another
        // application, so the line carries two groups, and the 1002 braces nest a list. The caret
        // and newline in the text exercise the escaping.
        line->SetXData({1001, 1000, 1002, 1040, 1041, 1042, 1070, 1071, 1002, 1010, 1011, 1003,
                        1005, 1004, 1001, 1000},
                       {std::string("PELLIDOR"), std::string("Раскос ^2\n"), std::string("{"),
                        12.5, 1.0 / 3.0, -0.75, -3, 100000, std::string("}"),
                        Point3{1, 2, 3}, Point3{-1e6, 0.125, 0}, std::string("Main"),
                        std::string(handle), Bytes{0x01, 0xFE}, std::string("SECOND"),
                        std::string("two")});
        text->SetXData({1001, 1040}, {std::string("PELLIDOR"), 0.262});
        // The dimension already has its own ACAD data, and this item is added to it.
        dim->SetXData({1001, 1000}, {std::string("ACAD"), std::string("user data of ACAD")});
        clsAutoCAD acad;
        const ObjRef<AcadDictionary> truss = acad.GetOrCreateACADDictionary("TrussData", doc);
        // Values and codes pair by position, with the codes in the third argument.
        acad.SetXRecordData(acad.GetOrCreateXRecord(truss, "Design"),
                            {std::string("Ферма"), Point3{20000, 1500, 0}, 0.55, 7, 123456, -2,
                             std::string("x\ty"), Bytes{0, 0x7F, 0xFF}, std::string(handle),
                             std::string("1F")},
                            {1, 10, 40, 70, 90, 280, 300, 310, 330, 340});
        // A record with no data at all.
        acad.GetOrCreateXRecord(truss, "Empty");
        acad.SetXRecordData(acad.GetOrCreateXRecord(acad.GetOrCreateACADDictionary("Notes", doc),
                                                    "Checked"),
                            {std::string("by the engineer")}, {3});
        // A line last of all, zoomed to as the export zooms.
        doc->ModelSpace()->AddLine(PointArray(0, -3000, 0), PointArray(100, -3000, 0));
        app->ZoomExtents();
        // Nothing set up here may raise a message.
        ASSERT_TRUE(messages.shown.empty());
        path = dxfPath(QStringLiteral("rich"));
        saveDrawingDxf(*doc, path);
    }

    ObjRef<AcadDocument> doc;
    ObjRef<AcadApplication> app;
    std::shared_ptr<AcadEntity> line, text, dim;
    QString path;
};

TEST_F(DxfReaderTest, ExtendedDataAndXRecordsReadBackWithEzdxf)
{
    const QJsonObject file = readBack(path);
    // The audit must list no errors and nothing it mended.
    EXPECT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty())
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
    EXPECT_TRUE(file["audit"].toObject()["fixes"].toArray().isEmpty())
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
    // Every application named in the extended data must be registered.
    for (const char* app : {"PELLIDOR", "SECOND", "ACAD"})
        EXPECT_TRUE(file["appids"].toArray().contains(app)) << app << " is registered";

    QJsonObject byHandle;
    for (const QJsonValue& e : file["entities"].toArray())
        byHandle[e.toObject()["handle"].toString()] = e;
    // Looks an entity up by its handle in upper-case hex, the same key the file's handle text
    // gives.
    const auto xdataOf = [&](const AcadEntity& entity) {
        char h[16];
        std::snprintf(h, sizeof h, "%X", entity.handle());
        return byHandle[h].toObject()["xdata"].toObject();
    };
    // The line and text data must read back as written. The dimension is checked apart, since its
    // ACAD group also holds its own values.
    for (const auto& entity : {line, text}) {
        QJsonObject expected;
        for (const XDataGroup& group : entity->xdata())
            expected[QString::fromStdString(group.application)] = jsonOf(group.items);
        EXPECT_EQ(xdataOf(*entity), expected)
            << entity->ObjectName() << ": " << QJsonDocument(xdataOf(*entity)).toJson().toStdString()
            << " expected " << QJsonDocument(expected).toJson().toStdString();
    }
    const QJsonArray acad = xdataOf(*dim)["ACAD"].toArray();
    ASSERT_FALSE(acad.isEmpty());
    // The user's item follows the dimension's own ACAD data instead of replacing it.
    EXPECT_EQ(acad.first(), (QJsonArray{1000, "DSTYLE"})) << "the dimension's own values first";
    EXPECT_EQ(acad.last(), (QJsonArray{1000, "user data of ACAD"}));

    const QJsonObject dictionaries = file["dictionaries"].toObject();
    // QJsonObject keeps keys sorted, so this is alphabetical order, not file order.
    EXPECT_EQ(dictionaries.keys(), (QStringList{"Notes", "TrussData"}));
    const QJsonObject truss = dictionaries["TrussData"].toObject();
    const ObjRef<AcadDictionary> model = doc->Dictionaries()->Item("TrussData");
    EXPECT_EQ(truss.keys(), (QStringList{"Design", "Empty"}));
    // Every record the model holds, the empty one included, must read back with its items.
    for (const auto& record : model->items()) {
        const QJsonObject read = truss[QString::fromStdString(record->Name())].toObject();
        EXPECT_EQ(read["type"].toString(), "XRECORD");
        EXPECT_EQ(read["data"].toArray(), jsonOf(record->items()))
            << record->Name() << ": " << QJsonDocument(read["data"].toArray()).toJson().toStdString()
            << " expected " << QJsonDocument(jsonOf(record->items())).toJson().toStdString();
    }
    EXPECT_EQ(dictionaries["Notes"].toObject()["Checked"].toObject()["data"].toArray(),
              (QJsonArray{QJsonArray{3, "by the engineer"}}));
}

TEST_F(DxfReaderTest, TheReaderReadsBackWhatTheWriterWrote)
{
    const std::string written = dxfText(*doc);
    const std::shared_ptr<AcadDocument> read = dxfDrawing(written, "rich.dxf");
    // Written, read, and written again; the two texts must hold the same groups.
    expectSameGroups(dxfText(*read), written);

    // Entities are compared by position, so reading must keep their order, handles and layers.
    ASSERT_EQ(read->entities().size(), doc->entities().size());
    for (std::size_t i = 0; i < doc->entities().size(); ++i) {
        const AcadEntity& a = *doc->entities()[i];
        const AcadEntity& b = *read->entities()[i];
        EXPECT_EQ(b.handle(), a.handle());
        EXPECT_EQ(b.ObjectName(), a.ObjectName());
        EXPECT_EQ(b.Layer(), a.Layer());
        ASSERT_EQ(b.xdata().size(), a.xdata().size());
        for (std::size_t g = 0; g < a.xdata().size(); ++g) {
            EXPECT_EQ(b.xdata()[g].application, a.xdata()[g].application);
            EXPECT_EQ(b.xdata()[g].items, a.xdata()[g].items);
        }
        // Dimensions also keep their overrides and measured value.
        if (const auto* d = dynamic_cast<const AcadDimRotated*>(&a)) {
            const auto& e = dynamic_cast<const AcadDimRotated&>(b);
            EXPECT_EQ(e.overrides().textStyle, d->overrides().textStyle);
            EXPECT_EQ(e.overrides().arrow, d->overrides().arrow);
            EXPECT_EQ(e.overrides().decimals, d->overrides().decimals);
            EXPECT_NEAR(e.Measurement(), d->Measurement(), 1e-9);
        }
        if (const auto* t = dynamic_cast<const AcadText*>(&a)) {
            const auto& u = dynamic_cast<const AcadText&>(b);
            EXPECT_EQ(u.TextString(), t->TextString());
            EXPECT_EQ(u.Alignment(), t->Alignment());
            EXPECT_EQ(u.TextAlignmentPoint(), t->TextAlignmentPoint());
        }
    }
    // The active layer and styles, table settings and handle seed survive the round trip.
    EXPECT_EQ(read->ActiveLayer()->Name(), "Main");
    EXPECT_EQ(read->ActiveTextStyle()->Name(), "Dimensional");
    EXPECT_EQ(read->ActiveDimStyle()->Name(), "VeskDim");
    EXPECT_EQ(read->ActiveDimStyle()->values(), doc->ActiveDimStyle()->values());
    EXPECT_EQ(read->Layers().Item("Dimension")->Lineweight(), 13);
    EXPECT_NEAR(read->TextStyles().Item("Dimensional")->ObliqueAngle(), 0.262, 1e-12);
    EXPECT_EQ(read->handleSeed(), doc->handleSeed());
    ASSERT_EQ(read->dictionaries().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const AcadDictionary& a = *doc->dictionaries().items()[i];
        const AcadDictionary& b = *read->dictionaries().items()[i];
        EXPECT_EQ(b.Name(), a.Name());
        EXPECT_EQ(b.handle(), a.handle());
        ASSERT_EQ(b.Count(), a.Count());
        for (int k = 0; k < a.Count(); ++k) {
            EXPECT_EQ(b.items()[k]->Name(), a.items()[k]->Name());
            EXPECT_EQ(b.items()[k]->items(), a.items()[k]->items());
        }
    }
    // A drawing just read counts as unchanged.
    EXPECT_TRUE(read->Saved());
    EXPECT_TRUE(read->SelectionSets()->Count() == 0) << "selection sets are not saved";
}

TEST_F(DxfReaderTest, AnOpenedDrawingCanBeChangedAndSavedAgain)
{
    const ObjRef<AcadDocument> opened = app->Documents().Open(path.toStdString());
    // The opened drawing's path is made absolute.
    EXPECT_EQ(opened->path(), QFileInfo(path).absoluteFilePath().toStdString());
    const ObjRef<AcadLine> added =
        opened->ModelSpace()->AddLine(PointArray(0, 0, 0), PointArray(5, 5, 0));
    // Added objects take handles at or past the seed read from the file.
    EXPECT_GE(added->handle(), doc->handleSeed()) << "new objects take unused handles";
    EXPECT_FALSE(opened->Saved());
    const QString copy = dxfPath(QStringLiteral("copy"));
    saveDrawingDxf(*opened, copy);
    const ObjRef<AcadDocument> again = app->Documents().Open(copy.toStdString());
    // The copy reopens with one entity more than the original.
    EXPECT_EQ(again->entities().size(), doc->entities().size() + 1);
    EXPECT_TRUE(readBack(copy)["audit"].toObject()["errors"].toArray().isEmpty());
}

TEST_F(DxfReaderTest, ADrawingOpenedReadOnlyIsNotSavedOverItsFile)
{
    const ObjRef<AcadDocument> opened = app->Documents().Open(path.toStdString(), true);
    // Saving over the file a drawing was opened read-only from fails with PermissionDenied, while
    // saving to another path is allowed.
    EXPECT_EQ(test::errorOf([&] { saveDrawingDxf(*opened, path); }),
              static_cast<int>(ErrNo::PermissionDenied))
        << "saved over a read-only drawing's file";
    EXPECT_NO_THROW(saveDrawingDxf(*opened, dxfPath(QStringLiteral("elsewhere"))));
}

TEST_F(DxfReaderTest, AnOpenedDrawingZoomedInTheFolderSetUpKeepsItsName)
{
    // A separate folder, so the file name can appear in the fixture folder only through the zoom.
    QTemporaryDir source;
    const QString file = QDir(source.path()).filePath(QStringLiteral("truss.dxf"));
    ASSERT_TRUE(QFile::copy(path, file));
    const ObjRef<AcadDocument> opened = app->Documents().Open(file.toStdString());
    EXPECT_EQ(opened->Name(), "truss.dxf");
    // In the folder set-up the zoom saves the drawing into the test folder under its own name,
    // truss.
    app->ZoomExtents();
    EXPECT_TRUE(QFile::exists(dxfPath(QStringLiteral("truss"))));
}

// ---- Files the reader refuses -------------------------------------------------------

std::string replaceLast(std::string text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.rfind(what);
    EXPECT_NE(at, std::string::npos) << what;
    // A miss fails the test and returns the text unchanged.
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// The same within the entities, whose last is a line.
std::string replaceLastEntityGroup(const std::string& text, const std::string& what,
                                   const std::string& with)
{
    // Only the part before the objects section is searched, so the change falls in the last
    // entity, the line added last, and not in an XRecord.
    const std::size_t objects = text.find("\r\nOBJECTS\r\n");
    return replaceLast(text.substr(0, objects), what, with) + text.substr(objects);
}

TEST_F(DxfReaderTest, AFileItCannotReadWholeIsRefusedWhole)
{
    const std::string good = dxfText(*doc);
    char firstHandle[16];
    // The first entity's handle group. Put in place of the last entity's code 5 with " 97" after
    // it, it gives that entity the first one's handle and moves the entity's own handle value
    // under group 97.
    std::snprintf(firstHandle, sizeof firstHandle, "  5\r\n%X\r\n", doc->entities().front()->handle());
    // Each case alters the good text in one place, and says is the part the error description must
    // hold. For the number that is none, group 21 gets the value 1.5.2 and its true value falls
    // under group 91. For the missing end point, the 11 group becomes 12.
    const struct {
        const char* what;
        std::string content;
        const char* says;
    } cases[] = {
        {"no drawing at all", "hello\r\nworld\r\n", "line 1: a group code was expected"},
        {"cut before its end", good.substr(0, good.rfind("  0\r\nEOF")), "ends before its end mark"},
        {"another release", replaceLast(good, "AC1015", "AC1009"), "release 2000 (AC1015)"},
        {"an entity it cannot keep", replaceLast(good, "  0\r\nLINE\r\n", "  0\r\nCIRCLE\r\n"),
         "holds a CIRCLE"},
        {"a number that is none", replaceLastEntityGroup(good, " 21\r\n", " 21\r\n1.5.2\r\n 91\r\n"),
         "a number was expected"},
        {"an unknown layer", replaceLastEntityGroup(good, "  8\r\nMain\r\n", "  8\r\nNowhere\r\n"),
         "the layer \"Nowhere\""},
        {"an entity without its end point", replaceLastEntityGroup(good, " 11\r\n", " 12\r\n"),
         "LINE without the group 11"},
        {"one handle twice", replaceLastEntityGroup(good, "  5\r\n", firstHandle + std::string(" 97\r\n")),
         "handle used twice or 0"},
        {"a group extended data cannot hold", replaceLast(good, "1041\r\n", " 41\r\n"),
         "LINE holds the group 41"},
        {"a group an XRecord cannot hold", replaceLast(good, "300\r\nx", "  5\r\nx"),
         "XRECORD holds the group 5"},
        {"an XRecord value out of range", replaceLast(good, "280\r\n-2\r\n", "280\r\n-200\r\n"),
         "XRECORD: Invalid argument"},
    };
    // Every case must be refused with this one error number.
    const int bad = cadError(CadErr::BadDrawingFile).number();
    for (const auto& c : cases) {
        // One file is rewritten for every case.
        const QString file = dxfPath(QStringLiteral("refused"));
        test::writeFileBytes(file, QByteArray::fromStdString(c.content));
        try {
            // Open must throw; reaching the next line means the file was read.
            app->Documents().Open(file.toStdString());
            ADD_FAILURE() << c.what << ": read";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), bad) << c.what;
            EXPECT_NE(e.description().find("Drawing file is not valid: refused.dxf"), std::string::npos)
                << c.what << ": " << e.description();
            EXPECT_NE(e.description().find(c.says), std::string::npos)
                << c.what << ": " << e.description();
        }
        // A refused file leaves no document behind and the active one unchanged.
        EXPECT_EQ(app->Documents().Count(), 1) << c.what << ": nothing half-loaded";
        EXPECT_EQ(app->ActiveDocument(), doc) << c.what;
    }
}

TEST_F(DxfReaderTest, AMissingFileIsFileNotFound)
{
    EXPECT_EQ(test::errorOf([&] { app->Documents().Open(dxfPath(QStringLiteral("missing")).toStdString()); }),
              static_cast<int>(ErrNo::FileNotFound));
}

// A file larger than any drawing the program writes is refused from its
// size (a sparse file: no disk space is used).
TEST_F(DxfReaderTest, AFileLargerThanAnyDrawingIsRefused)
{
    const QString huge = dxfPath(QStringLiteral("huge"));
    test::touch(huge);
    // Resizing leaves a sparse file of 64 MiB and one byte.
    ASSERT_TRUE(QFile::resize(huge, (qint64(64) << 20) + 1));
    try {
        app->Documents().Open(huge.toStdString());
        ADD_FAILURE() << "read";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), cadError(CadErr::BadDrawingFile).number());
        // The file is refused from its size alone, so the description holds only the size reason.
        EXPECT_EQ(e.description(),
                  "Drawing file is not valid: huge.dxf: the file is larger than any drawing the program writes");
    }
    // The refused file adds no document.
    EXPECT_EQ(app->Documents().Count(), 1);
}

} // namespace
} // namespace pellidor::cadtest
