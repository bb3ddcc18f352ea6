// The drawing application: connecting, drawings, what it refuses and the
// "object not set" error of an empty reference.
#include "cadfixtures.h"
#include "raised_error.h"
#include "schemeframe.h"

#include <cmath>
#include <functional>
#include <limits>

namespace pellidor::cadtest {
namespace {

using test::errorOf;

// A quiet NaN is used to feed the model non-numeric coordinates and rotations.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class DrawingModelTest : public CadTest {};

TEST_F(DrawingModelTest, ConnectingPrefersTheRunningApplication)
{
    clsAutoCAD acad;
    // Before any connection, GetACADObject finds nothing.
    EXPECT_TRUE(acad.GetACADObject().isNothing()) << "nothing runs yet";
    const ObjRef<AcadApplication> started = acad.GetOrCreateACADObject();
    ASSERT_FALSE(started.isNothing());
    EXPECT_EQ(acad.GetACADObject(), started);
    // Once an application runs, both GetACADObject and GetOrCreateACADObject return that same
    // object.
    EXPECT_EQ(acad.GetOrCreateACADObject(), started) << "no second application is started";
}

TEST_F(DrawingModelTest, NoneSetUpCannotConnect)
{
    // With the mode None, no application can be created; starting one directly raises error 429.
    DrawingServer::setSetup({CadMode::None, {}});
    clsAutoCAD acad;
    EXPECT_TRUE(acad.GetOrCreateACADObject().isNothing());
    EXPECT_EQ(errorOf([] { startDrawingApplication(kCadProgId); }), 429);
}

TEST_F(DrawingModelTest, SetUpFromTheEnvironmentValue)
{
    // An empty value and "window" both give Window mode.
    EXPECT_EQ(parseCadSetup({}).mode, CadMode::Window);
    EXPECT_EQ(parseCadSetup("window").mode, CadMode::Window);
    EXPECT_EQ(parseCadSetup("none").mode, CadMode::None);
    const CadSetup folderSetUp = parseCadSetup("folder:/tmp/drawings");
    EXPECT_EQ(folderSetUp.mode, CadMode::Folder);
    EXPECT_EQ(folderSetUp.folder, QStringLiteral("/tmp/drawings"));
    // "folder:" with no path falls back to Window mode rather than giving an empty folder.
    EXPECT_EQ(parseCadSetup("folder:").mode, CadMode::Window);
}

TEST_F(DrawingModelTest, EveryNewDrawingIsNamedInTurnAndBecomesActive)
{
    const ObjRef<AcadApplication> app = clsAutoCAD().GetOrCreateACADObject();
    const ObjRef<AcadDocument> first = app->Documents().Add();
    const ObjRef<AcadDocument> second = app->Documents().Add();
    // Drawings are numbered in the order Add is called, and the most recently added one becomes
    // active.
    EXPECT_EQ(first->Name(), "Drawing1");
    EXPECT_EQ(second->Name(), "Drawing2");
    EXPECT_EQ(app->ActiveDocument(), second);
    EXPECT_TRUE(second->Saved()) << "a new drawing has nothing to save";
    EXPECT_EQ(second->ActiveLayer()->Name(), "0");
    EXPECT_EQ(second->ActiveTextStyle()->Name(), "Standard");
    EXPECT_EQ(second->ActiveDimStyle()->Name(), "Standard");
}

TEST_F(DrawingModelTest, RefusesWhatACadProgramRefuses)
{
    const ObjRef<AcadDocument> doc = setUpDrawing();
    const ObjRef<AcadModelSpace> space = doc->ModelSpace();
    const ObjRef<AcadText> text = space->AddText("T", PointArray(0, 0, 0), 1);
    const ObjRef<AcadDimRotated> dim =
        space->AddDimRotated(PointArray(0, 0, 0), PointArray(10, 0, 0), PointArray(5, -5, 0), 0);
    // The expected numbers are taken from cadError, so the table below compares numbers, not
    // names.
    const int invalid = cadError(CadErr::InvalidArgument).number();
    const int unknownKey = cadError(CadErr::KeyNotFound).number();
    const int badVariable = cadError(CadErr::BadSystemVariable).number();
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"a line to a point that is no number",
         [&] { space->AddLine(PointArray(0, 0, 0), PointArray(kNaN, 0, 0)); }, invalid},
        {"an infinite coordinate",
         [&] { space->AddLine(PointArray(0, INFINITY, 0), PointArray(1, 0, 0)); }, invalid},
        {"a point indexed 1 to 3",
         [&] { space->AddLine(PointArray::withBounds(1, {0, 0, 0}), PointArray(1, 0, 0)); }, invalid},
        {"a text of height 0", [&] { space->AddText("T", PointArray(0, 0, 0), 0); }, invalid},
        {"a text of negative height", [&] { space->AddText("T", PointArray(0, 0, 0), -1); }, invalid},
        {"an unknown layer", [&] { text->setLayer("Nowhere"); }, unknownKey},
        {"an unknown text style", [&] { dim->setTextStyle("Gothic"); }, unknownKey},
        {"an unknown linetype", [&] { doc->Layers().Item("Main")->setLinetype("DASHED"); }, unknownKey},
        {"a lineweight no pen has", [&] { doc->Layers().Item("Main")->setLineweight(17); }, invalid},
        {"a text height of 0 for a dimension", [&] { dim->setTextHeight(0); }, invalid},
        {"an alignment beyond the sixteen", [&] { text->setAlignment(15); }, invalid},
        {"a rotation that is no number", [&] { text->setRotation(kNaN); }, invalid},
        {"an unknown system variable", [&] { doc->SetVariable("DIMFOO", 1); }, badVariable},
        {"a text for a number variable", [&] { doc->SetVariable("DIMTAD", std::string("1")); }, badVariable},
        {"a text style the drawing lacks", [&] { doc->SetVariable("DIMTXSTY", std::string("Gothic")); }, badVariable},
        {"a dimension style that was never set",
         [&] { doc->setActiveDimStyle(ObjRef<AcadDimStyle>()); }, static_cast<int>(ErrNo::ObjectNotSet)},
    };
    // errorOf runs each call and yields the number of the error it raised, which must equal the
    // case's number.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    // Only the text and the dimension made before the cases remain, so no refused call left an
    // entity behind.
    EXPECT_EQ(space->Count(), 2) << "nothing refused was added";
}

TEST_F(DrawingModelTest, AnEmptyReferenceIsObjectNotSet)
{
    ObjRef<AcadDimRotated> none;
    try {
        // Any member call through an empty reference raises RunError 91 with this description.
        // FAIL is reached only if no error is raised.
        none->setArrowheadSize(4);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.description(), "Object variable or With block variable not set");
    }
}

TEST_F(DrawingModelTest, ObjectsOfAClosedDrawingAreErased)
{
    const ObjRef<AcadDocument> doc = setUpDrawing();
    const ObjRef<AcadModelSpace> space = doc->ModelSpace();
    const ObjRef<AcadLine> line = space->AddLine(PointArray(0, 0, 0), PointArray(1, 1, 0));
    // After Close, existing objects and the model space raise ObjectErased, and the application
    // holds no documents.
    doc->Close();
    const int erased = cadError(CadErr::ObjectErased).number();
    EXPECT_EQ(errorOf([&] { line->setLayer("0"); }), erased);
    EXPECT_EQ(errorOf([&] { space->AddLine(PointArray(0, 0, 0), PointArray(1, 1, 0)); }), erased);
    EXPECT_EQ(DrawingServer::running()->Documents().Count(), 0);
}

TEST_F(DrawingModelTest, DimensionVariablesAreThoseOfTheCurrentStyle)
{
    const ObjRef<AcadDocument> doc = setUpDrawing();
    // Setting DIMSCALE writes into the current dimension style, VeskDim, and leaves Standard at 1.
    // The lower-case name read back shows that variable names are matched regardless of case.
    doc->SetVariable("DIMSCALE", 30.0);
    EXPECT_EQ(doc->DimStyles().Item("VeskDim")->values().scale, 30.0);
    EXPECT_EQ(std::get<double>(doc->GetVariable("dimscale")), 30.0);
    EXPECT_EQ(doc->DimStyles().Item("Standard")->values().scale, 1.0);
    const ObjRef<AcadDimRotated> dim = doc->ModelSpace()->AddDimRotated(
        PointArray(0, 0, 0), PointArray(10, 0, 0), PointArray(5, -5, 0), 0);
    // A new dimension takes the current style's scale until setScaleFactor gives it its own value.
    EXPECT_EQ(dim->values().scale, 30.0);
    dim->setScaleFactor(2);
    EXPECT_EQ(dim->values().scale, 2.0) << "its own value wins over the style's";
}

TEST_F(DrawingModelTest, PlannedFaultsRaiseWhenDue)
{
    FaultPlan plan;
    // With these arguments, the second and third AddLine checks raise and the first and fourth
    // pass. A check of another name, such as AddText, does not count towards the plan.
    plan.fail("AddLine", cadError(CadErr::InvalidArgument), 2, 1);
    EXPECT_NO_THROW(plan.check("AddLine"));
    EXPECT_THROW(plan.check("AddLine"), RunError);
    EXPECT_NO_THROW(plan.check("AddText"));
    EXPECT_THROW(plan.check("AddLine"), RunError);
    EXPECT_NO_THROW(plan.check("AddLine"));
}

TEST_F(DrawingModelTest, AnApplicationOpensFilesOnlyThroughItsReader)
{
    const auto bare = AcadApplication::create();
    // An application made without a reader refuses Open with FileNotFound and adds no document.
    EXPECT_EQ(errorOf([&] { bare->Documents().Open("/tmp/any.dxf"); }),
              static_cast<int>(ErrNo::FileNotFound));
    EXPECT_EQ(bare->Documents().Count(), 0);

    std::string asked;
    const auto reading = AcadApplication::create(
        [&](const std::string& path, std::weak_ptr<AcadApplication> app,
            std::shared_ptr<FaultPlan> faults) {
            asked = path;
            return AcadDocument::create(std::move(app), std::move(faults), "read.dxf");
        });
    // Open passes the path to the reader unchanged, and the document the reader returns becomes
    // the active one.
    const ObjRef<AcadDocument> opened = reading->Documents().Open("/tmp/read.dxf");
    EXPECT_EQ(asked, "/tmp/read.dxf");
    EXPECT_EQ(opened->Name(), "read.dxf");
    EXPECT_EQ(reading->ActiveDocument(), opened);
}

TEST_F(DrawingModelTest, SetUpGivesLayersStylesAndVariables)
{
    const ObjRef<AcadDocument> doc = setUpDrawing();
    const struct {
        const char* name;
        int lineweight;
    } layers[] = {{"Main", 50}, {"Dimension", 13}};
    for (const auto& l : layers) {
        const ObjRef<AcadLayer> layer = doc->Layers().Item(l.name);
        // The setup gives "Main" a lineweight of 50 and "Dimension" a lineweight of 13, both
        // continuous, visible, unlocked and plottable.
        EXPECT_EQ(layer->Lineweight(), l.lineweight) << l.name;
        EXPECT_EQ(layer->Linetype(), "Continuous") << l.name;
        EXPECT_FALSE(layer->Freeze());
        EXPECT_TRUE(layer->LayerOn());
        EXPECT_FALSE(layer->Lock());
        EXPECT_TRUE(layer->Plottable());
    }
    EXPECT_EQ(doc->ActiveLayer()->Name(), "Main");
    EXPECT_EQ(doc->ActiveTextStyle()->Name(), "Dimensional");
    EXPECT_DOUBLE_EQ(doc->ActiveTextStyle()->ObliqueAngle(), 0.262);
    EXPECT_DOUBLE_EQ(doc->ActiveTextStyle()->Width(), 0.55);
    EXPECT_EQ(doc->ActiveDimStyle()->Name(), "VeskDim");
    // VeskDim's values as the setup leaves them; arrowBlock is empty.
    const DimValues v = doc->ActiveDimStyle()->values();
    EXPECT_EQ(v.scale, 20);
    EXPECT_EQ(v.baselineSpacing, 10);
    EXPECT_EQ(v.extExtension, 1);
    EXPECT_EQ(v.extOffset, 1);
    EXPECT_EQ(v.decimals, 0);
    EXPECT_EQ(v.gap, 1);
    EXPECT_EQ(v.textInsideHorizontal, 0);
    EXPECT_EQ(v.textAbove, 1);
    EXPECT_EQ(v.textHeight, 5);
    EXPECT_EQ(v.arrow, 4);
    EXPECT_EQ(v.textStyle, "Dimensional");
    EXPECT_EQ(v.arrowBlock, "");
}

TEST_F(DrawingModelTest, SetUpStopsAtItsFirstFailure)
{
    clsAutoCAD acad;
    const ObjRef<AcadApplication> app = acad.GetOrCreateACADObject();
    const ObjRef<AcadDocument> doc = app->Documents().Add();
    // The fault is planned on adding the text style, after the layers have been made.
    app->faults().fail("TextStyles.Add", cadError(CadErr::InvalidArgument));
    EXPECT_THROW(acad.SetupDrawing(doc), RunError);
    // Steps done before the failure stay done: both layers exist and "Main" is active.
    EXPECT_TRUE(doc->Layers().find("Main"));
    EXPECT_TRUE(doc->Layers().find("Dimension"));
    EXPECT_EQ(doc->ActiveLayer()->Name(), "Main");
    EXPECT_FALSE(doc->TextStyles().find("Dimensional"));
    EXPECT_FALSE(doc->DimStyles().find("VeskDim"));
    // No style variable was set, so the step that sets them comes after the text style is added.
    EXPECT_EQ(doc->ActiveDimStyle()->values(), DimValues{}) << "no variable was set";
}

TEST_F(DrawingModelTest, ADimensionMeasuresAlongItsRotation)
{
    const ObjRef<AcadDocument> doc = setUpDrawing();
    const ObjRef<AcadModelSpace> space = doc->ModelSpace();
    const struct {
        Point3 p1, p2, line;
        double rotation, measurement;
        Point3 lineFrom, lineTo;
    } cases[] = {
        {{0, 0, 0}, {2000, 0, 0}, {1000, -375, 0}, 0, 2000, {0, -375, 0}, {2000, -375, 0}},
        {{0, 1500, 0}, {2000, 0, 0}, {1000, -375, 0}, 0, 2000, {0, -375, 0}, {2000, -375, 0}},
        {{20000, 1500, 0}, {20000, 0, 0}, {20375, 750, 0}, kSchemePi / 2, 1500, {20375, 1500, 0}, {20375, 0, 0}},
    };
    for (const auto& c : cases) {
        const ObjRef<AcadDimRotated> dim = space->AddDimRotated(
            PointArray(c.p1.x, c.p1.y, 0), PointArray(c.p2.x, c.p2.y, 0),
            PointArray(c.line.x, c.line.y, 0), c.rotation);
        const DimensionGeometry g = dim->geometry();
        EXPECT_NEAR(g.measurement, c.measurement, 1e-6);
        EXPECT_NEAR(g.dimLine.from.x, c.lineFrom.x, 1e-6);
        EXPECT_NEAR(g.dimLine.from.y, c.lineFrom.y, 1e-6);
        EXPECT_NEAR(g.dimLine.to.x, c.lineTo.x, 1e-6);
        EXPECT_NEAR(g.dimLine.to.y, c.lineTo.y, 1e-6);
        // The arrow tips sit at the ends of the dimension line, where the extension lines meet it.
        EXPECT_NEAR(g.arrow1[0].x, c.lineFrom.x, 1e-6) << "arrow tips on the extension lines";
        EXPECT_NEAR(g.arrow2[0].y, c.lineTo.y, 1e-6);
    }
}

} // namespace
} // namespace pellidor::cadtest
