// The CAD wrapper's primitives: what they draw, their labels, and how they
// report what the drawing application refuses.
#include "cadfixtures.h"

#include <limits>

namespace pellidor::cadtest {
namespace {

// Whole texts that the tests below compare with what the primitives show.
constexpr const char* kLineNotMade = "Не удалось создать линию по указанным координатам!";
constexpr const char* kTextNotMade = "Не удалось создать текст по указанным координатам!";
constexpr const char* kTextNotPlaced = "Не удалось задать тексту точку вставки!";

class PrimitivesTest : public CadTest {
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        doc = setUpDrawing();
        space = doc->ModelSpace();
    }
    // Entities of one type in drawing order, so texts[0] is the first text drawn.
    template <class T>
    std::vector<const T*> all() const
    {
        std::vector<const T*> found;
        for (const auto& e : doc->entities())
            if (const auto* t = dynamic_cast<const T*>(e.get()))
                found.push_back(t);
        return found;
    }
    // The fault plan of the running server, filled in before the call under test.
    FaultPlan& faults() { return DrawingServer::running()->faults(); }
    QStringList titles() const
    {
        QStringList t;
        for (const auto& shown : messages.shown)
            t << shown.title;
        return t;
    }

    ObjRef<AcadDocument> doc;
    ObjRef<AcadModelSpace> space;
    clsAutoCAD acad;
};

TEST_F(PrimitivesTest, AMemberCarriesItsForceOnItsMiddle)
{
    ObjRef<AcadLine> line;
    ObjRef<AcadText> text;
    // The label sits at the member's middle, ((0 + 6000) / 2, (0 + 1500) / 2) = (3000, 750),
    // aligned bottom-centre so it stands above the line. The rotation 0.5 and height 150 are
    // passed through unchanged.
    acad.DrawLineAndText(space, PointArray(0, 0, 0), PointArray(6000, 1500, 0), -12.3456, 0.5, 150,
                         line, text);
    ASSERT_TRUE(line && text);
    EXPECT_EQ(line->Layer(), "Main");
    EXPECT_EQ(line->StartPoint(), (Point3{0, 0, 0}));
    EXPECT_EQ(line->EndPoint(), (Point3{6000, 1500, 0}));
    // -12.3456 rounded to two decimals with a decimal comma.
    EXPECT_EQ(text->TextString(), "-12,35");
    EXPECT_EQ(text->TextAlignmentPoint(), (Point3{3000, 750, 0}));
    EXPECT_EQ(text->InsertionPoint(), (Point3{3000, 750, 0}));
    EXPECT_EQ(text->Alignment(), AlignBottomCenter);
    EXPECT_EQ(text->Rotation(), 0.5);
    EXPECT_EQ(text->Height(), 150);
    EXPECT_EQ(text->Layer(), "Dimension");
    EXPECT_EQ(text->StyleName(), "Dimensional");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PrimitivesTest, ForcesAreLabelledWithTwoDecimalsInTheRegionalFormat)
{
    // The regional format uses a comma and a non-breaking space between thousands, so 1234.5
    // becomes "1 234,50". -0.004 rounds to zero and shows no sign.
    const struct {
        double force;
        const char* label;
    } cases[] = {
        {-12.3456, "-12,35"}, {12.346, "12,35"}, {0, "0,00"}, {-0.004, "0,00"},
        {1234.5, "1\u00A0234,50"}, {-16.666666666666668, "-16,67"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twoDecimalLabel(c.force), c.label) << c.force;
}

TEST_F(PrimitivesTest, AMemberCarriesItsLengthUnderAndItsSectionOver)
{
    const std::string name = paddedName("L63x5");
    // A paired section gets the prefix "2 * " before the name.
    for (const bool paired : {false, true}) {
        ObjRef<AcadLine> line;
        ObjRef<AcadText> section;
        acad.DrawLineAnd2Text(space, PointArray(0, 0, 0), PointArray(6000, 0, 0), 6, name, 0, 150,
                              paired, line, section);
        ASSERT_TRUE(section);
        EXPECT_EQ(section->TextString(), paired ? "2 * " + name : name);
        EXPECT_EQ(section->Alignment(), AlignBottomCenter);
    }
    const auto texts = all<AcadText>();
    ASSERT_EQ(texts.size(), 4u);
    // The length text comes from the argument 6, in metres, not from the line's 6000 units. It
    // hangs top-centre at the midpoint (3000, 0).
    EXPECT_EQ(texts[0]->TextString(), "L = 6,00 м ");
    EXPECT_EQ(texts[0]->Alignment(), AlignTopCenter) << "the length hangs under the member";
    EXPECT_EQ(texts[0]->TextAlignmentPoint(), (Point3{3000, 0, 0}));
    EXPECT_EQ(texts[0]->Layer(), "Dimension");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PrimitivesTest, ARefusedLineIsReportedOnceAndItsTextsAreStillDrawn)
{
    // The caller still holds a line of its own.
    ObjRef<AcadLine> line = space->AddLine(PointArray(0, 0, 0), PointArray(1, 0, 0));
    ObjRef<AcadText> text;
    faults().fail("AddLine", cadError(CadErr::InvalidArgument));
    acad.DrawLineAnd2Text(space, PointArray(0, 0, 0), PointArray(6000, 0, 0), 6, "L63x5", 0, 150,
                          false, line, text);
    EXPECT_EQ(messages.texts(), QStringList{kLineNotMade});
    EXPECT_EQ(titles(), QStringList{"ACADClass"});
    EXPECT_TRUE(line.isNothing()) << "a line not made is handed back as no object";
    EXPECT_EQ(all<AcadLine>().size(), 1u);
    EXPECT_EQ(all<AcadText>().size(), 2u);
}

TEST_F(PrimitivesTest, ARefusedTextGetsNoPropertiesAndTheNextTextIsStillTried)
{
    ObjRef<AcadLine> line;
    ObjRef<AcadText> text;
    // A height of 0 makes both texts fail to be made, giving two messages, while the line is still
    // drawn and handed back.
    acad.DrawLineAnd2Text(space, PointArray(0, 0, 0), PointArray(6000, 0, 0), 6, "L63x5", 0, 0,
                          false, line, text);
    EXPECT_EQ(messages.texts(), (QStringList{kTextNotMade, kTextNotMade}));
    EXPECT_TRUE(line);
    EXPECT_TRUE(text.isNothing());
}

TEST_F(PrimitivesTest, AFailingTextPropertyIsReportedOncePerText)
{
    // Rotation fails: one kTextNotPlaced is shown, and the properties set after it still take
    // effect.
    faults().fail("Rotation", cadError(CadErr::InvalidArgument));
    ObjRef<AcadText> text;
    acad.DrawText(space, PointArray(10, 20, 0), " Схема усилий", 0, 300, text);
    EXPECT_EQ(messages.texts(), QStringList{kTextNotPlaced});
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Layer(), "Dimension") << "the later properties are still set";
    EXPECT_EQ(text->TextAlignmentPoint(), (Point3{10, 20, 0}));
}

TEST_F(PrimitivesTest, WithoutTheSetUpsLayersEveryStepStillRuns)
{
    // A new document lacks the layers the set-up makes, so setting the line's layer fails with Key
    // not found. That error is then seen again at the text's step, and both entities remain.
    const ObjRef<AcadDocument> bare = DrawingServer::running()->Documents().Add();
    ObjRef<AcadLine> line;
    ObjRef<AcadText> text;
    acad.DrawLineAndText(bare->ModelSpace(), PointArray(0, 0, 0), PointArray(10, 0, 0), 1, 0, 1,
                         line, text);
    // The line's layer step leaves its error for the text's creation check.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Err # -2145386476 err discription : Key not found", kTextNotPlaced}));
    EXPECT_EQ(bare->entities().size(), 2u);
}

TEST_F(PrimitivesTest, ALineAloneGoesOnTheMainLayer)
{
    ObjRef<AcadLine> line;
    acad.DrawLine(space, PointArray(0, 0, 0), PointArray(0, -750, 0), line);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Layer(), "Main");
    line.reset();
    // A NaN coordinate is refused, and the line comes back as no object.
    acad.DrawLine(space, PointArray(0, 0, 0), PointArray(std::numeric_limits<double>::quiet_NaN(), 0, 0),
                  line);
    EXPECT_TRUE(line.isNothing());
    EXPECT_EQ(messages.texts(), QStringList{kLineNotMade});
}

TEST_F(PrimitivesTest, ADimensionIsDrawnOnItsLayerAndHandedBack)
{
    ObjRef<AcadDimRotated> dim;
    // Measurement 2000 is the distance from (0, 0) to (2000, 0) at rotation 0.
    acad.DrawDimension(space, PointArray(0, 0, 0), PointArray(2000, 0, 0),
                       PointArray(1000, -375, 0), 0, dim);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->Layer(), "Dimension");
    EXPECT_EQ(dim->StyleName(), "VeskDim");
    EXPECT_EQ(dim->Measurement(), 2000);
    EXPECT_TRUE(dim->overrides().empty()) << "the primitive sets no other property";
}

TEST_F(PrimitivesTest, ADimensionChecksItsArgumentsBeforeItDraws)
{
    // An existing dimension lets each case check that the caller's handle is kept and that nothing
    // new is drawn.
    const ObjRef<AcadDimRotated> earlier = space->AddDimRotated(
        PointArray(0, 0, 0), PointArray(1, 0, 0), PointArray(0, -1, 0), 0);
    const PointArray good(0, 0, 0);
    // Points must be indexed from 0 with three elements, otherwise a message without a number is
    // shown; a missing model space has its own message. An empty point array and a NaN rotation
    // pass these checks and reach the numbered error format instead.
    const struct {
        const char* what;
        ObjRef<AcadModelSpace> space;
        PointArray p1;
        double angle;
        QString message;
    } cases[] = {
        {"a point indexed 1 to 3", space, PointArray::withBounds(1, {0, 0, 0}), 0,
         "Некорректно заданы точки простановки размера"},
        {"a point of four elements", space, PointArray::withBounds(0, {0, 0, 0, 0}), 0,
         "Некорректно заданы точки простановки размера"},
        {"no model space", ObjRef<AcadModelSpace>(), good, 0,
         "Не передана ссылка на пространство модели"},
        {"a point without elements", space, PointArray(), 0,
         " Err # 9 Discription : Subscript out of range"},
        {"a rotation that is no number", space, good, std::numeric_limits<double>::quiet_NaN(),
         " Err # -2147024809 Discription : Invalid argument"},
    };
    for (const auto& c : cases) {
        messages.clear();
        ObjRef<AcadDimRotated> dim = earlier;
        acad.DrawDimension(c.space, c.p1, PointArray(10, 0, 0), PointArray(5, -5, 0), c.angle, dim);
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(titles(), QStringList{"AutoCAD Class"}) << c.what;
        EXPECT_EQ(dim, earlier) << c.what << ": the caller's dimension is kept";
    }
    // Count 1 is the earlier dimension alone.
    EXPECT_EQ(space->Count(), 1) << "nothing was drawn";
}

TEST_F(PrimitivesTest, ADimensionWhoseLayerFailsStaysButIsNotHandedBack)
{
    // In a new document the dimension is made, but setting its layer fails with Key not found. The
    // entity stays in the drawing while the caller's handle stays empty.
    const ObjRef<AcadDocument> bare = DrawingServer::running()->Documents().Add();
    ObjRef<AcadDimRotated> dim;
    acad.DrawDimension(bare->ModelSpace(), PointArray(0, 0, 0), PointArray(10, 0, 0),
                       PointArray(5, -5, 0), 0, dim);
    EXPECT_TRUE(dim.isNothing());
    EXPECT_EQ(bare->entities().size(), 1u);
    EXPECT_EQ(messages.texts(), QStringList{" Err # -2145386476 Discription : Key not found"});
}

} // namespace
} // namespace pellidor::cadtest
