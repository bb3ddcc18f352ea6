// The DXF files of the drawing application, read back with ezdxf.
#include "cadfixtures.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>

namespace pellidor::cadtest {
namespace {

class DxfTest : public CadTest {};

TEST_F(DxfTest, ExportedTrussPassesTheAudit)
{
    RecordingHost host;
    mnuFileAutoCAD_Click(host, reportedTruss());
    QFile::remove("/tmp/d1.dxf"); QFile::copy(dxfPath(), "/tmp/d1.dxf"); renderDrawing(*host.fields.AcadDoc, QSize(1600,1000)).save("/tmp/d1.png");
    const QJsonObject file = readBack(dxfPath());
    EXPECT_EQ(file["audit"].toObject()["errors"].toArray().size(), 0)
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
    EXPECT_EQ(file["audit"].toObject()["fixes"].toArray().size(), 0)
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
}

} // namespace
} // namespace pellidor::cadtest
