// Picking on screen: which entities a rubber band or a click takes, the pick
// in the window "Чертежи САПР" (CAD drawings) driven by the mouse and keys as
// a user drives it, the window's commands that pick and report, and opening
// DXF files.
#include "cadfixtures.h"
#include "filebytes.h"
#include "namedcontrol.h"
#include "ordinaryuser.h"
#include "unreadablenames.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace pellidor::cadtest {
namespace {

using pellidor::testsupport::control;
using Entities = std::vector<std::shared_ptr<AcadEntity>>;

// Two horizontal lines, a diagonal and a text off to the right.
struct Scene {
    // Kept as shared pointers so the tests compare pick results by identity: equality of Entities
    // compares the pointers, not the geometry.
    std::shared_ptr<AcadEntity> lower, upper, diagonal, text;
};

// Draws in a fixed order: the lower line (0,0)-(1000,0), the upper line at y 500, the diagonal
// (0,0)-(1000,1000), then a text of height 50 at (2000,0). The order decides ties in entityAt,
// where the later entity wins.
Scene drawScene(const ObjRef<AcadDocument>& doc)
{
    const ObjRef<AcadModelSpace> space = doc->ModelSpace();
    Scene s;
    s.lower = space->AddLine(PointArray(0, 0, 0), PointArray(1000, 0, 0)).shared();
    s.upper = space->AddLine(PointArray(0, 500, 0), PointArray(1000, 500, 0)).shared();
    s.diagonal = space->AddLine(PointArray(0, 0, 0), PointArray(1000, 1000, 0)).shared();
    s.text = space->AddText("T", PointArray(2000, 0, 0), 50).shared();
    return s;
}

// A flat extent spanning the two given corners at z 0.
Extents box(double x0, double y0, double x1, double y1)
{
    Extents e;
    e.add({x0, y0, 0});
    e.add({x1, y1, 0});
    return e;
}

class PickingTest : public CadTest {
protected:
    // The base set-up shuts the server down and points it at this test's folder before the drawing
    // is made, so the scene goes into that set-up drawing.
    void SetUp() override
    {
        CadTest::SetUp();
        doc = setUpDrawing();
        s = drawScene(doc);
    }
    ObjRef<AcadDocument> doc;
    Scene s;
};

TEST_F(PickingTest, ABandTakesWhatItHoldsOrToTheLeftWhatItTouches)
{
    // x -10..1010 and y -10..600 hold both horizontal lines whole but the diagonal only up to
    // (600,600). The held-only pick (false) leaves the diagonal out, and the touching pick (true)
    // takes it.
    const Extents lowerHalf = box(-10, -10, 1010, 600);
    EXPECT_EQ(entitiesInBox(*doc, lowerHalf, false), (Entities{s.lower, s.upper}));
    EXPECT_EQ(entitiesInBox(*doc, lowerHalf, true), (Entities{s.lower, s.upper, s.diagonal}));
    // The diagonal's box overlaps this corner, the diagonal itself does not.
    const Extents corner = box(700, 0, 1000, 200);
    // At x 700 the diagonal is already at y 700, above the corner's top of 200, so only the lower
    // line at y 0 crosses the corner.
    EXPECT_EQ(entitiesInBox(*doc, corner, true), (Entities{s.lower}));
    // A band away from everything takes nothing, even when touching counts.
    EXPECT_TRUE(entitiesInBox(*doc, box(3000, 3000, 4000, 4000), true).empty());
}

TEST_F(PickingTest, AClickTakesTheNearestWithinReach)
{
    // The upper line is 5 away, within the reach of 10; the lower line is 495 away.
    EXPECT_EQ(entityAt(*doc, {250, 495, 0}, 10), s.upper);
    // The lower line and the diagonal both pass through the origin at distance 0.
    EXPECT_EQ(entityAt(*doc, {0, 0, 0}, 10), s.diagonal) << "of equally near ones the last drawn";
    // The lower line is 100 away and the diagonal about 106 (150/√2) away, both past the reach of
    // 10.
    EXPECT_EQ(entityAt(*doc, {250, 100, 0}, 10), nullptr);
    // The point is about 22 from the text's insertion point, beyond the reach of 10, so the text
    // is hit by the area its letters cover and not by its insertion point.
    EXPECT_EQ(entityAt(*doc, {2010, 20, 0}, 10), s.text);
}

TEST_F(PickingTest, WhatTheScreenDoesNotShowIsNotTaken)
{
    // A frozen layer and a layer turned off both hide what is on them.
    doc->Layers().Add("Hidden")->setFreeze(true);
    doc->Layers().Add("Off")->setLayerOn(false);
    s.upper->setLayer("Hidden");
    s.diagonal->setLayer("Off");
    // The band covers all four entities; only the lower line and the text remain on visible
    // layers.
    EXPECT_EQ(entitiesInBox(*doc, box(-10, -10, 3000, 1010), true), (Entities{s.lower, s.text}));
    // (500,500) lies on both the upper line and the diagonal, and both are hidden, so nothing is
    // hit.
    EXPECT_EQ(entityAt(*doc, {500, 500, 0}, 10), nullptr);
}

// ---- In the window ------------------------------------------------------------------

void deleteClosedWindows()
{
    // Destroys the widgets queued by deleteLater now, since no event loop runs between tests to do
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void mouse(QWidget* view, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
           Qt::MouseButtons held)
{
    // The global position is mapped from the view so that handlers reading either position agree.
    // sendEvent delivers the event at once, so the view has handled it when this returns.
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void drag(QWidget* view, const QPointF& from, const QPointF& to)
{
    mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Moves carry no button of their own but report the left button held, as Qt reports moves. The
    // midpoint step gives the view a move before the end point.
    mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void click(QWidget* view, const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
{
    // Press and release at one spot with no move between, so the view sees a click and no band.
    mouse(view, QEvent::MouseButtonPress, at, button, button);
    mouse(view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void key(QWidget* view, int k)
{
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

class PickWindowTest : public CadTest {
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        // Switched to the window set-up after the base set-up, so the application started below
        // opens the drawings window.
        DrawingServer::setSetup({CadMode::Window, {}});
        app = clsAutoCAD().GetOrCreateACADObject();
        app->setVisible(true);
        doc = app->Documents().Add();
        s = drawScene(doc);
        // Zooms to the scene so that at() places every drawn point inside the view.
        app->ZoomExtents();
        window = drawingsWindow();
        // Every test goes through view(), which would dereference a missing window or view.
        ASSERT_TRUE(window && window->currentView());
    }
    void TearDown() override
    {
        // The base tear-down shuts the server down and restores the folder set-up; widgets left
        // queued for deletion are then destroyed.
        CadTest::TearDown();
        deleteClosedWindows();
    }
    // Read afresh each time, since the current view follows the current tab.
    DrawingView* view() const { return window->currentView(); }
    static QTabWidget* tabsOf(const frmCadDrawings* w)
    {
        return control<QTabWidget>(*w, "tabDrawings");
    }
    QTabWidget* tabs() const { return tabsOf(window); }
    QListWidget* reportList() const { return control<QListWidget>(*window, "lstReportList"); }
    // Converts drawing coordinates to view pixels through the view's current transform, so the
    // result depends on the zoom made in SetUp.
    QPointF at(double x, double y) const { return view()->transform().toScreen({x, y, 0}); }

    // Runs the call that waits for a pick; the user's steps run meanwhile.
    template <class Call>
    auto whilePicking(std::function<void(DrawingView*)> steps, Call call)
    {
        // The pick call blocks in an event loop until the pick ends. The zero-delay user timer
        // fires inside that loop once the pick is running. The failsafe cancels the pick after 20
        // s, so a test whose steps never end it fails instead of hanging. Both timers are locals
        // captured by reference, and the call returns before they go out of scope.
        QTimer user, failsafe;
        user.setSingleShot(true);
        failsafe.setSingleShot(true);
        QObject::connect(&user, &QTimer::timeout, [&] {
            // An ASSERT inside the lambda only returns from the lambda, so the steps are skipped
            // when no pick is running.
            ASSERT_TRUE(view()->isPicking());
            steps(view());
        });
        QObject::connect(&failsafe, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the pick did not end";
            view()->cancelPick();
        });
        user.start(0);
        failsafe.start(20000);
        return call();
    }
    Entities picked(std::function<void(DrawingView*)> steps)
    {
        const ObjRef<AcadSelectionSet> set =
            whilePicking(steps, [&] { return clsAutoCAD().GetAutoCADSelectionSet(doc); });
        // A pick that ends with no set yields an empty list, the same as an empty set.
        return set.isNothing() ? Entities{} : set->entities();
    }

    ObjRef<AcadApplication> app;
    ObjRef<AcadDocument> doc;
    Scene s;
    frmCadDrawings* window = nullptr;
};

TEST_F(PickWindowTest, ABandDraggedRightTakesWhatItHolds)
{
    const Entities taken = picked([&](DrawingView* v) {
        drag(v, at(-10, -10), at(1010, 600));
        // While picking, the status line counts the two held lines and explains band directions,
        // the click, Enter and Esc.
        EXPECT_EQ(window->statusBar()->currentMessage(),
                  "Выбрано: 2. Рамка вправо — объекты целиком внутри, влево — задетые, "
                  "щелчок — один объект; Enter — конец, Esc — отмена");
        key(v, Qt::Key_Return);
    });
    EXPECT_EQ(taken, (Entities{s.lower, s.upper}));
    EXPECT_FALSE(view()->isPicking());
    // Ending the pick clears the status line and shows no message box.
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

// The status line of a pick leads with the count, and the whole line shows
// in the window at the size it opens at.
TEST_F(PickWindowTest, ThePicksStatusLeadsWithTheCountAndFitsTheWindowsDefaultWidth)
{
    ASSERT_TRUE(window->isVisible());
    // The fit is checked at the size the window opens at; a wider window would prove nothing.
    ASSERT_EQ(window->width(), frmCadDrawings::kDefaultSize.width());
    QString atStart;
    int barWidth = 0;
    picked([&](DrawingView* v) {
        // Read at the start of the pick, when the count is 0.
        atStart = window->statusBar()->currentMessage();
        barWidth = window->statusBar()->width();
        key(v, Qt::Key_Escape);
    });
    EXPECT_TRUE(atStart.startsWith("Выбрано: 0. ")) << atStart.toStdString();
    EXPECT_GE(barWidth, window->width() - 10) << "the bar runs along the window";
    // The bar writes its message past a margin at the left and stops at its
    // size grip at the right.
    const int advance = QFontMetrics(window->statusBar()->font()).horizontalAdvance(atStart);
    // 30 pixels are left for the bar's left margin and its size grip.
    EXPECT_LE(advance, barWidth - 30) << atStart.toStdString();
}

TEST_F(PickWindowTest, ABandDraggedLeftTakesWhatItTouches)
{
    const Entities taken = picked([&](DrawingView* v) {
        // Dragged right to left, and ended with the keypad Enter rather than Return.
        drag(v, at(1010, 600), at(-10, -10));
        key(v, Qt::Key_Enter);
    });
    EXPECT_EQ(taken, (Entities{s.lower, s.upper, s.diagonal}));
}

TEST_F(PickWindowTest, ClicksAndBandsAddUpUntilTheRightButton)
{
    const Entities taken = picked([&](DrawingView* v) {
        click(v, at(2010, 20));
        click(v, at(250, 500));
        // The band holds both horizontal lines, but the upper one is already taken, so only the
        // lower one is added. The order of first taking is kept: text, upper, lower.
        drag(v, at(-10, -10), at(1010, 600)); // the upper line once only
        // The right button ends the pick and keeps what was taken, unlike Escape; {1,1} is in view
        // pixels, not drawing units.
        click(v, {1, 1}, Qt::RightButton);
    });
    EXPECT_EQ(taken, (Entities{s.text, s.upper, s.lower}));
}

TEST_F(PickWindowTest, EscapeEndsThePickWithNothing)
{
    const Entities taken = picked([&](DrawingView* v) {
        drag(v, at(-10, -10), at(1010, 600));
        key(v, Qt::Key_Escape);
    });
    EXPECT_TRUE(taken.empty());
    // Escape leaves the pick set in the drawing, only empty.
    EXPECT_EQ(doc->SelectionSets()->Count(), 1) << "the empty pick set stays";
}

TEST_F(PickWindowTest, ClosingTheDrawingWhilePickingEndsThePick)
{
    // The save question raised by closing is answered No, so the drawing closes without saving.
    messages.answers = {MsgAnswer::No};
    const Entities taken = picked([&](DrawingView*) {
        // Emitted as the tab's close button would, during the pick, so the pick must end when its
        // drawing goes.
        emit tabs()->tabCloseRequested(tabs()->currentIndex());
    });
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(doc->isClosed());
    EXPECT_EQ(messages.texts(), QStringList{"Сохранить изменения в Drawing1?"});
}

TEST_F(PickWindowTest, TheWindowsCommandReportsWhatThePickHolds)
{
    whilePicking(
        [&](DrawingView* v) {
            click(v, at(2010, 20));
            // On the lower line; the text clicked before it is the second object taken.
            click(v, at(500, 0));
            key(v, Qt::Key_Return);
        },
        [&] {
            window->selectObjects();
            return 0;
        });
    EXPECT_TRUE(control<QDockWidget>(*window, "dockReport")->isVisible());
    QStringList lines;
    for (int i = 0; i < reportList()->count(); ++i)
        lines << reportList()->item(i)->text();
    // The text counts as invalid and the line as valid, two taken in all.
    EXPECT_EQ(lines, (QStringList{"Valid objects in selection set : 1",
                                  "Invalid objects in selection set : 1", "Totally selected : 2",
                                  "Programm can use only valid objects "}));
    const ObjRef<AcadSelectionSet> usable = doc->SelectionSets()->Item(1);
    // The set the program goes on with holds the valid line alone.
    EXPECT_EQ(usable->Name(), "NewOnScreenEntitys");
    EXPECT_EQ(usable->entities(), Entities{s.lower});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PickWindowTest, TheWindowsCommandReportsNothingWhenThePickEndsEmpty)
{
    struct Case {
        const char* what;
        std::function<void(frmCadDrawings*, DrawingView*)> steps;
        QStringList messages;
    };
    // Escape runs first, because closing ends the drawing that a later case would need.
    const Case cases[] = {
        {"Escape", [](frmCadDrawings*, DrawingView* v) { key(v, Qt::Key_Escape); }, {}},
        {"the drawing closed",
         [](frmCadDrawings* w, DrawingView*) {
             emit tabsOf(w)->tabCloseRequested(tabsOf(w)->currentIndex());
         },
         {"Сохранить изменения в Drawing1?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no recorded messages and a No ready for a save question.
        messages.shown.clear();
        messages.answers = {MsgAnswer::No};
        // A stale line proves the command clears the report even when the pick ends empty.
        reportList()->addItem(QStringLiteral("an earlier report"));
        whilePicking([&](DrawingView* v) { c.steps(window, v); },
                     [&] {
                         window->selectObjects();
                         return 0;
                     });
        EXPECT_EQ(reportList()->count(), 0);
        EXPECT_EQ(messages.texts(), c.messages);
    }
}

TEST_F(PickWindowTest, TheWindowOpensDxfFilesAndRefusesBrokenOnes)
{
    const QString good = dxfPath(QStringLiteral("scene"));
    // A drawing saved by the program itself, so the first open must succeed.
    saveDrawingDxf(*doc, good);
    const QString broken = dxfPath(QStringLiteral("broken"));
    // Opens an entities section and stops there, with no section end and no end mark.
    test::writeFileBytes(broken, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");

    // Answers three open dialogs in turn; openDxf treats the empty path of the third as cancelled.
    modal.openAnswers = {good, broken, QString()};
    EXPECT_TRUE(window->openDxf());
    // The good file opens in a second tab beside the scene's drawing, holding the scene's four
    // entities.
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(1), "scene.dxf");
    EXPECT_EQ(window->currentView()->document().entities().size(), 4u);

    EXPECT_FALSE(window->openDxf());
    // The broken file gives exactly one message, titled with the window's title, and opens no tab.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, "Чертежи САПР");
    EXPECT_TRUE(messages.last().text.startsWith(
        " Err # -2145386390 Discription : Drawing file is not valid: broken.dxf"))
        << messages.last().text.toStdString();
    EXPECT_EQ(tabs()->count(), 2);

    EXPECT_FALSE(window->openDxf()) << "cancelled";
    // A cancelled open adds no message.
    EXPECT_EQ(messages.shown.size(), 1u);
}

// A name that cannot be read is refused at once with the system's reason:
// a named pipe without a writer does not hold the window up, a device that
// never ends is not read, and no tab opens.
TEST_F(PickWindowTest, TheWindowRefusesWhatItCannotReadWithTheReason)
{
    // Names in the test folder with the dxf extension that cannot be read, each with the reason
    // the system gives for it.
    const test::UnreadableNames names(folder.path(), "dxf");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        messages.clear();
        modal.openAnswers = {name.path};
        bool opened = true;
        // The open runs as the reader the name is made for. When no ordinary user is available,
        // the whole test is skipped.
        const bool ran = test::asItsReader(name, [&] {
            opened = window->openDxf();
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        EXPECT_FALSE(opened);
        EXPECT_EQ(messages.texts(),
                  QStringList{" Err # 75 Discription : Path/File access error: " + name.path + ": " + name.reason});
        EXPECT_EQ(messages.last().title, "Чертежи САПР");
        EXPECT_EQ(tabs()->count(), 1);
        // The window still shows the original drawing.
        EXPECT_EQ(&view()->document(), &*doc);
    }
}

} // namespace
} // namespace pellidor::cadtest
