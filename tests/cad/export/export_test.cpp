// The editor's command "Вывести в AutoCAD": connecting, the status panel,
// the drawings it adds, and every way it can fail.
#include "cadfixtures.h"

#include <QDir>
#include <QFile>

namespace pellidor::cadtest {
namespace {

// Both schemes of type 1 with n panels.
Counts bothSchemes(int n)
{
    // A type 1 truss with n panels has 4n + 1 members per scheme. For n = 10 that is 41 members,
    // giving {88, 127, 24}, where the last field is the count of dimensions, 12 per scheme.
    const int members = 4 * n + 1;
    return {2 * members + 6, 3 * members + 4, 2 * (n + 2)};
}

class ExportTest : public CadTest {
protected:
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const auto& shown : messages.shown)
            titles << shown.title;
        return titles;
    }
    // Status panel 1 of the window the command runs in.
    std::vector<QString> panel1;
    // The command writes its status text through the first callback, which stores it in panel1;
    // the second argument is null here.
    CadExportCommand command{[this](const QString& text) { panel1.push_back(text); }, nullptr};
    // The counts expected from this truss are those of bothSchemes(10).
    ReportCopies copies = reportedTruss();
};

TEST_F(ExportTest, DrawsBothSchemesIntoANewDrawingAndZooms)
{
    command.run(copies);
    EXPECT_EQ(panel1, std::vector<QString>{"AutoCAD connected"});
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(command.application() && command.drawing());
    EXPECT_TRUE(command.application()->Visible());
    EXPECT_EQ(command.drawing()->Name(), "Drawing1");
    EXPECT_EQ(counts(*command.drawing()), bothSchemes(10));
    EXPECT_TRUE(command.drawing()->zoomedView());
    // A save runs with the zoom, so the DXF file exists once the command has finished.
    EXPECT_TRUE(QFile::exists(dxfPath())) << "the folder set-up saves on the zoom";
}

TEST_F(ExportTest, EveryRunAddsADrawingToTheSameApplication)
{
    command.run(copies);
    const ObjRef<AcadApplication> first = command.application();
    command.run(copies);
    // A second run reuses the connected application and adds Drawing2 with the same counts as the
    // first drawing.
    EXPECT_EQ(command.application(), first);
    ASSERT_EQ(first->Documents().Count(), 2);
    EXPECT_EQ(command.drawing()->Name(), "Drawing2");
    EXPECT_EQ(counts(*first->Documents().Item(0)), counts(*first->Documents().Item(1)));
    EXPECT_TRUE(QFile::exists(dxfPath("Drawing2")));
}

TEST_F(ExportTest, WithoutADrawingApplicationOnlyThePanelAndOneBoxSaySo)
{
    command.run(copies);
    const ObjRef<AcadDocument> earlier = command.drawing();
    DrawingServer::shutDown();
    // Stops the server and sets the mode to None, so the next run can connect to nothing.
    DrawingServer::setSetup({CadMode::None, {}});
    panel1.clear();

    command.run(copies);
    EXPECT_EQ(panel1, std::vector<QString>{"No AutoCAD connect"});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "No AutoCAD connect");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(messages.last().title, kApplicationTitle);
    EXPECT_TRUE(command.application().isNothing());
    // No application is connected, but the handle to the earlier drawing is kept.
    EXPECT_EQ(command.drawing(), earlier) << "the drawing of the earlier run is kept";
}

TEST_F(ExportTest, ATrussTypeWithoutSchemesGetsASetUpEmptyDrawing)
{
    // Type 5 draws no scheme. The drawing is still set up with its Main layer and saved.
    copies.ReportInput.TrussType = 5;
    command.run(copies);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(counts(*command.drawing()), Counts{});
    EXPECT_TRUE(command.drawing()->Layers().find("Main"));
    EXPECT_TRUE(QFile::exists(dxfPath()));
}

TEST_F(ExportTest, AnUnknownTrussTypeIsReportedByBothDispatchers)
{
    // Type 11 is unknown. Each of the two scheme dispatchers shows the same text, nothing is
    // drawn, and the zoom and save still run.
    copies.ReportInput.TrussType = 11;
    command.run(copies);
    const QString unknown = "Неизвестный тип фермы, расчет не возможен ";
    EXPECT_EQ(messages.texts(), (QStringList{unknown, unknown}));
    EXPECT_EQ(shownTitles(), (QStringList{"Norvex's error", "Norvex's error"}));
    EXPECT_EQ(counts(*command.drawing()), Counts{});
    EXPECT_TRUE(QFile::exists(dxfPath())) << "the zoom still runs";
}

TEST_F(ExportTest, AFailureAfterConnectingIsReportedAndTheCommandRunsAgain)
{
    // Each member in turn fails once on a newly started server. The run reports under
    // mnuFileAutoCAD_Click, and a second run of the same command draws everything, so the failure
    // leaves no state that blocks it.
    const char* members[] = {"Visible", "Documents.Add", "Layers.Add", "TextStyles.Add",
                             "SetVariable", "ModelSpace", "ZoomExtents"};
    for (const char* member : members) {
        SCOPED_TRACE(member);
        DrawingServer::shutDown();
        messages.clear();
        CadExportCommand fresh({}, nullptr);
        // Starting the server here lets the fault be planned before the command connects.
        clsAutoCAD().GetOrCreateACADObject()->faults().fail(member, cadError(CadErr::InvalidArgument));
        fresh.run(copies);
        EXPECT_EQ(messages.texts(), QStringList{" Err # -2147024809 Discription : Invalid argument"});
        EXPECT_EQ(shownTitles(), QStringList{"mnuFileAutoCAD_Click"});

        messages.clear();
        fresh.run(copies);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(counts(*fresh.drawing()), bothSchemes(10));
    }
}

TEST_F(ExportTest, ADrawingThatCannotBeSavedIsReported)
{
    clsAutoCAD().GetOrCreateACADObject();
    // The folder is replaced by a file, so nothing can be written into it.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    QFile blocker(folder.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    command.run(copies);
    ASSERT_EQ(messages.shown.size(), 1u);
    // Error 75 with the DXF path; the rest of the text comes from the system and is not compared.
    EXPECT_TRUE(messages.last().text.startsWith(" Err # 75 Discription : Path/File access error: " +
                                                dxfPath() + ": "))
        << messages.last().text.toStdString();
    EXPECT_EQ(shownTitles(), QStringList{"mnuFileAutoCAD_Click"});
    EXPECT_FALSE(command.drawing()->Saved());
    QFile::remove(folder.path());
}

TEST_F(ExportTest, AFailedFirstDimensionEndsTheSchemeWithObjectNotSet)
{
    // When the first AddDimRotated fails, the class reports the failure under "AutoCAD Class". The
    // export then reports error 91 under "AutoCAD Export" and ends the force scheme.
    clsAutoCAD().GetOrCreateACADObject()->faults().fail("AddDimRotated",
                                                        cadError(CadErr::InvalidArgument));
    command.run(copies);
    EXPECT_EQ(messages.texts(),
              (QStringList{" Err # -2147024809 Discription : Invalid argument",
                           " Err # 91 Discription : Object variable or With block variable not set"}));
    EXPECT_EQ(shownTitles(), (QStringList{"AutoCAD Class", "AutoCAD Export"}));
    // The force scheme keeps its members; the geometry scheme is whole.
    const int members = 4 * 10 + 1;
    EXPECT_EQ(counts(*command.drawing()), (Counts{2 * members, 3 * members + 1, 10 + 2}));
}

TEST_F(ExportTest, AFailedLaterDimensionLeavesThePropertiesToThePreviousOne)
{
    // One later dimension fails: only the class's message shows, and the drawing is short by
    // exactly that one dimension.
    clsAutoCAD().GetOrCreateACADObject()->faults().fail(
        "AddDimRotated", cadError(CadErr::InvalidArgument), 1, 3);
    command.run(copies);
    EXPECT_EQ(messages.texts(), QStringList{" Err # -2147024809 Discription : Invalid argument"});
    Counts expected = bothSchemes(10);
    --expected.dims;
    EXPECT_EQ(counts(*command.drawing()), expected);
}

// A result whose force list is shorter than the truss: the force scheme stops
// at the first missing member, the geometry scheme (no forces) is whole.
TEST_F(ExportTest, AShortForceListEndsTheForceSchemeAtTheMissingMember)
{
    // For type 1 with 3 vertical forces kept, 10 + 10 + 3 = 23 force members are drawn, so the
    // expected counts are {23 + 41, 23 + 83, 12}.
    const struct {
        int type;
        std::vector<double> TrussResult::*list;
        int kept;
        int drawn;   // members of the force scheme drawn before the missing one
        int members; // of either scheme
        int dims;    // of the geometry scheme
    } cases[] = {
        {1, &TrussResult::VerticalForces, 3, 10 + 10 + 3, 4 * 10 + 1, 10 + 2},
        {2, &TrussResult::LowerChordForces, 3, 10 + 10 + 9 + 3, 4 * 10 - 3, 10 + 2},
        {3, &TrussResult::DiagonalForces, 5, 10 + 3, 4 * 10 - 1, 2 * 10 + 3}, // 1, 3, 5 falling
        {4, &TrussResult::VerticalForces, 2, 10 + 10 + 2, 3 * 10 - 1, 10 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        ReportCopies truss = reportedTruss({c.type, 20, 1.5, 2, 10});
        (truss.ReportResult.*c.list).resize(static_cast<std::size_t>(c.kept));
        messages.clear();
        CadExportCommand fresh({}, nullptr);
        fresh.run(truss);
        // The missing entry is reported once, as error 9 under "AutoCAD Export".
        EXPECT_EQ(messages.texts(), QStringList{" Err # 9 Discription : Subscript out of range"});
        EXPECT_EQ(shownTitles(), QStringList{"AutoCAD Export"});
        EXPECT_EQ(counts(*fresh.drawing()),
                  (Counts{c.drawn + c.members, c.drawn + 2 * c.members + 1, c.dims}));
    }
}

} // namespace
} // namespace pellidor::cadtest
