// Fixtures of the CAD tests.
#include "cadfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace pellidor::cadtest {

std::string paddedName(const std::string& name)
{
    std::string padded = name;
    // Pads with blanks up to 15, counted with characterCount; a name of 15 or more is returned
    // unchanged. "L100x8" has 6, so 9 blanks follow.
    for (std::size_t n = characterCount(name); n < 15; ++n)
        padded += ' ';
    return padded;
}

namespace {

MemberSection section(const std::string& name, int sectKind, double area, double j)
{
    // Only the name, area and moment of inertia vary. Both axes take the same moment, and the gap
    // is 10 for paired layouts and 0 for single ones.
    MemberSection s;
    s.SectKind = sectKind;
    s.Paired = isPairedLayout(sectKind);
    s.Gap = s.Paired ? 10 : 0;
    s.Profile.Name = paddedName(name);
    s.Profile.Type = "Уголки стальные горячекатаные равнополочные";
    s.Profile.A = area;
    s.Profile.Jy = j;
    s.Profile.Jz = j;
    s.Profile.B = 100;
    s.Profile.t = 8;
    s.Profile.z0 = 27.5;
    return s;
}

} // namespace

ReportCopies reportedTruss(const TrussShape& shape)
{
    ReportCopies copies;
    TrussInput& in = copies.ReportInput;
    in.TrussType = shape.type;
    in.Span = shape.span;
    in.Height = shape.height;
    in.SupportPanelLength = shape.endPanel;
    in.PanelCount = shape.panels;
    // The load arrays take the lengths the truss type and panel count need; every upper point load
    // is 1 and every other load 0.
    const LoadArraySizes sizes = loadArraySizes(shape.type, shape.panels);
    in.Pup.assign(static_cast<std::size_t>(sizes.Pup), 1.0);
    in.Qup.assign(static_cast<std::size_t>(sizes.Qup), 0.0);
    in.Pdwn.assign(static_cast<std::size_t>(sizes.Pdwn), 0.0);
    in.Qdwn.assign(static_cast<std::size_t>(sizes.Qdwn), 0.0);
    SectionSet& s = copies.ReportSections;
    s.UpperChord = section("L100x8", SingleAngle, 15.6, 147);
    s.LowerChord = section("L90x7", SingleAngle, 12.3, 94.3);
    s.Diagonals = section("L63x5", AnglesTeeLongLegInPlane, 6.13, 23.1);
    s.SupportDiagonals = section("L75x6", SingleAngle, 8.78, 46.6);
    s.Verticals = section("L50x5", AnglesCross, 4.8, 11.2);
    SilentSink sink;
    // The engine solves first, and the checks then read its result; the silent sink takes whatever
    // both report.
    copies.ReportResult = CalcNorvex(in, sink);
    SteelValues steel{240, 206000, 1, 1, 7.85, 150};
    copies.ReportChecks = CheckStress(in, copies.ReportResult, steel, s, false, sink);
    return copies;
}

void CadTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    // The server is shut down before the set-up changes, so its next start takes this test's
    // folder.
    DrawingServer::shutDown();
    DrawingServer::setSetup({CadMode::Folder, folder.path()});
}

void CadTest::TearDown()
{
    DrawingServer::shutDown();
    // Restores the folder set-up, which the window tests replace, for whatever runs next.
    DrawingServer::setSetup({CadMode::Folder, folder.path()});
}

ObjRef<AcadDocument> CadTest::setUpDrawing()
{
    clsAutoCAD acad;
    const ObjRef<AcadApplication> app = acad.GetOrCreateACADObject();
    const ObjRef<AcadDocument> doc = app->Documents().Add();
    // The drawing is set up the way the export prepares it.
    acad.SetupDrawing(doc);
    return doc;
}

QString CadTest::dxfPath(const QString& drawing) const
{
    return QDir(folder.path()).filePath(drawing + ".dxf");
}

std::vector<QJsonObject> readBack(const QStringList& paths, EzdxfLoader loader)
{
    QStringList arguments{QStringLiteral(PELLIDOR_DXF_READER)};
    // --recover selects ezdxf's recovering loader.
    if (loader == EzdxfLoader::DecodingNames)
        arguments << QStringLiteral("--recover");
    QProcess python;
    python.start(QStringLiteral(PELLIDOR_PYTHON3), arguments + paths);
    // Waits up to a minute. A hung or failed reader fails the test through EXPECT, so the parse
    // below still runs on whatever came out.
    const bool finished = python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    const QByteArray err = python.readAllStandardError();
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << "reading " << paths.join(' ').toStdString() << " with ezdxf failed: " << err.toStdString();
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(out, &parseError);
    EXPECT_EQ(parseError.error, QJsonParseError::NoError) << err.toStdString();
    std::vector<QJsonObject> files;
    for (const QJsonValue& file : json.array())
        files.push_back(file.toObject());
    // Exactly one object per path, with empty ones added when the reader printed too few, so
    // callers can index by path position.
    files.resize(static_cast<std::size_t>(paths.size()));
    return files;
}

QJsonObject readBack(const QString& path, EzdxfLoader loader)
{
    // The list always holds one object here, even when the read failed.
    return readBack(QStringList{path}, loader).front();
}

std::vector<QJsonObject> entitiesOf(const QJsonObject& file, const QString& type,
                                    const QString& layer)
{
    std::vector<QJsonObject> found;
    for (const QJsonValue& v : file["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        // An empty layer matches every layer.
        if (e["type"].toString() == type && (layer.isEmpty() || e["layer"].toString() == layer))
            found.push_back(e);
    }
    return found;
}

Point3 pointOf(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
}

QString outputFolder()
{
    // Beside the test program: its build folder, or the copy of it that an
    // ordinary user's run of the suite may write.
    return QCoreApplication::applicationDirPath();
}

Counts counts(const AcadDocument& doc)
{
    Counts c;
    for (const auto& e : doc.entities()) {
        // Counted by dynamic type, so an entity of any other type counts in none of the three.
        c.lines += dynamic_cast<const AcadLine*>(e.get()) != nullptr;
        c.texts += dynamic_cast<const AcadText*>(e.get()) != nullptr;
        c.dims += dynamic_cast<const AcadDimRotated*>(e.get()) != nullptr;
    }
    return c;
}

// Lets gtest print Counts in failure messages.
void PrintTo(const Counts& c, std::ostream* os)
{
    *os << c.lines << " lines, " << c.texts << " texts, " << c.dims << " dimensions";
}

} // namespace pellidor::cadtest
