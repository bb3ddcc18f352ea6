// Fixtures of the CAD tests: reported trusses solved by the engine, the
// drawing application in its folder set-up with recorded messages, and the
// DXF files read back with ezdxf.
#pragma once

#include "cad.h"
#include "dxf.h"
#include "messages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace pellidor::cadtest {

struct TrussShape {
    int type = 1;
    double span = 20, height = 1.5, endPanel = 2;
    int panels = 10;
};

// The report copies of a truss with 1 t at every upper node, solved and
// checked by the engine; the sections carry blank-padded profile names, the
// diagonals and the verticals paired.
ReportCopies reportedTruss(const TrussShape& shape = {});

// The lines, texts and dimensions of a drawing.
struct Counts {
    int lines = 0, texts = 0, dims = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};
Counts counts(const AcadDocument& doc);
void PrintTo(const Counts& c, std::ostream* os);

// A profile name as the catalogue keeps it: blank-padded to 15 characters.
std::string paddedName(const std::string& name);

// The drawing application in the folder set-up (drawings saved into a
// temporary folder on zoom), messages recorded, modal windows scripted.
class CadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A started application with one set-up drawing, as the export leaves it
    // before the schemes.
    ObjRef<AcadDocument> setUpDrawing();
    QString dxfPath(const QString& drawing = QStringLiteral("Drawing1")) const;

    QTemporaryDir folder;
    RecordingMessages messages;
    ScriptedModalRunner modal;
};

// How ezdxf loads a file: its plain loader leaves the "\U+XXXX" escapes of
// names as they are (and so its audit takes the backslash of an escaped
// layer name for a character no name may have); its recovering loader
// decodes them in every group, as CAD programs do.
enum class EzdxfLoader { Plain, DecodingNames };

// What ezdxf reads from DXF files, one object per file; fails the test when
// it cannot run.
std::vector<QJsonObject> readBack(const QStringList& paths,
                                  EzdxfLoader loader = EzdxfLoader::Plain);
QJsonObject readBack(const QString& path, EzdxfLoader loader = EzdxfLoader::Plain);
// The model-space entities of a read-back file of one type, in file order.
std::vector<QJsonObject> entitiesOf(const QJsonObject& file, const QString& type,
                                    const QString& layer = {});
Point3 pointOf(const QJsonValue& value);

// Where tests leave files for a person to look at: the test program's folder.
QString outputFolder();

} // namespace pellidor::cadtest
