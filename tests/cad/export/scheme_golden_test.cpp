// Both schemes of one truss of each type, written as DXF, byte for byte
// against the golden drawings beside the tests; the trusses have panels no
// binary fraction holds, so a changed order of the drawing's arithmetic
// shows. Setting PELLIDOR_UPDATE_GOLDEN=1 writes the drawings instead.
#include "cadfixtures.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <ostream>

namespace pellidor::cadtest {
namespace {

struct GoldenDrawing {
    const char* file;
    TrussShape shape;
};

void PrintTo(const GoldenDrawing& golden, std::ostream* out)
{
    *out << golden.file;
}

const GoldenDrawing kGoldenDrawings[] = {
    {"type1.dxf", {1, 12.1, 1.5, 1.1, 4}}, // its lower chord ends a rounding off the span
    {"type2.dxf", {2, 12.1, 1.5, 1.1, 6}},
    {"type3.dxf", {3, 12.1, 1.5, 1.1, 3}},
    {"type4.dxf", {4, 12.1, 1.5, 1.1, 6}},
};

QString goldenPath(const GoldenDrawing& golden)
{
    return QDir(QStringLiteral(PELLIDOR_CAD_GOLDEN_DIR)).filePath(QString::fromUtf8(golden.file));
}

class SchemeGoldenTest : public CadTest, public ::testing::WithParamInterface<GoldenDrawing> {};

TEST_P(SchemeGoldenTest, IsTheGoldenDrawingByteForByte)
{
    const GoldenDrawing& golden = GetParam();
    const ReportCopies c = reportedTruss(golden.shape);
    const ObjRef<AcadDocument> doc = setUpDrawing();
    DrawForceScheme(c.ReportInput, c.ReportResult, doc->ModelSpace());
    DrawGeometryScheme(c.ReportInput, c.ReportResult, c.ReportSections, doc->ModelSpace());
    const QByteArray drawn = QByteArray::fromStdString(dxfText(*doc));
    QFile file(goldenPath(golden));
    if (std::getenv("PELLIDOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(drawn);
        GTEST_SKIP() << "written " << golden.file;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.file;
    const bool same = drawn == file.readAll();
    if (!same) {
        QFile out(QDir(outputFolder()).filePath(QString::fromUtf8(golden.file)));
        if (out.open(QIODevice::WriteOnly))
            out.write(drawn);
    }
    EXPECT_TRUE(same) << golden.file << " differs; the drawing made is in "
                      << outputFolder().toStdString();
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(OneTrussOfEachType, SchemeGoldenTest,
                         ::testing::ValuesIn(kGoldenDrawings), [](const auto& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
} // namespace pellidor::cadtest
