// The window "Чертежи САПР" (CAD drawings): one tab per drawing, saving as
// DXF and PNG (on a full disk too), its Russian texts, the question about
// unsaved drawings when the program closes, and the view's zoom and pan.
// Also the pictures of the schemes, left in the build folder.
#include "cadfixtures.h"
#include "filebytes.h"
#include "fulldisk.h"
#include "namedcontrol.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <cerrno>

namespace pellidor::cadtest {
namespace {

using pellidor::testsupport::control;
using test::readFileBytes;
using test::writeFileBytes;

void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DrawingWindowTest : public CadTest {
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        DrawingServer::setSetup({CadMode::Window, {}});
    }
    void TearDown() override
    {
        CadTest::TearDown();
        deleteClosedWindows();
    }
    frmCadDrawings* exportTwice()
    {
        command.run(copies);
        command.run(copies);
        return drawingsWindow();
    }
    QStringList tabTitles(frmCadDrawings* window) const
    {
        const auto* tabs = control<QTabWidget>(*window, "tabDrawings");
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        return titles;
    }
    CadExportCommand command{{}, nullptr};
    ReportCopies copies = reportedTruss();
};

TEST_F(DrawingWindowTest, ShowsEveryDrawingInATabOfItsOwn)
{
    frmCadDrawings* window = exportTwice();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Чертежи САПР");
    EXPECT_EQ(tabTitles(window), (QStringList{"Drawing1*", "Drawing2*"})) << "not saved by themselves";
    ASSERT_TRUE(window->currentView());
    EXPECT_EQ(&window->currentView()->document(), &*command.drawing());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DrawingWindowTest, SavesTheFrontDrawingAsDxfAndAsPng)
{
    frmCadDrawings* window = exportTwice();
    const QString dxf = QDir(folder.path()).filePath("truss.dxf");
    const QString png = QDir(folder.path()).filePath("truss.png");
    modal.saveAnswers = {dxf, png};
    EXPECT_TRUE(window->saveCurrentAsDxf());
    EXPECT_TRUE(window->saveCurrentAsPng());
    EXPECT_EQ(tabTitles(window), (QStringList{"Drawing1*", "Drawing2"}));
    EXPECT_EQ(readFileBytes(dxf).toStdString(), dxfText(*command.drawing()));
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_TRUE(command.drawing()->Saved());
}

// A save on a full disk with less room left than the drawing takes (one
// line: DXF 7 KB, PNG 8.6 KB) neither cuts nor empties the old file: it
// stays, the failure is told, the drawing stays unsaved.
TEST_F(DrawingWindowTest, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    const struct {
        const char* file;
        qint64 leaveFree;
        bool (frmCadDrawings::*save)();
        QString message;
    } saves[] = {
        {"line.dxf", 4 * 1024, &frmCadDrawings::saveCurrentAsDxf,
         " Err # 75 Discription : Path/File access error: %1: %2"},
        {"line.png", 8 * 1024, &frmCadDrawings::saveCurrentAsPng,
         "Рисунок не сохранен в %1:\n%2"},
    };
    frmCadDrawings* window = exportTwice();
    const ObjRef<AcadDocument> line = DrawingServer::running()->Documents().Add();
    clsAutoCAD().SetupDrawing(line);
    line->ModelSpace()->AddLine(PointArray(0, 0, 0), PointArray(6000, 0, 0));
    ASSERT_EQ(&window->currentView()->document(), &*line);
    for (const auto& save : saves) {
        SCOPED_TRACE(save.file);
        FullDisk disk;
        const QString path = disk.file(QString::fromLatin1(save.file));
        const QByteArray old = "the file saved before\r\n";
        writeFileBytes(path, old);
        disk.fill(save.leaveFree);
        messages.clear();
        modal.saveAnswers = {path};
        EXPECT_FALSE((window->*save.save)());
        EXPECT_EQ(readFileBytes(path), old);
        EXPECT_EQ(messages.texts(), QStringList{save.message.arg(path, qt_error_string(ENOSPC))});
        EXPECT_EQ(messages.last().title, "Чертежи САПР");
        EXPECT_FALSE(line->Saved());
        EXPECT_EQ(tabTitles(window), (QStringList{"Drawing1*", "Drawing2*", "Drawing3*"}));
    }
}

TEST_F(DrawingWindowTest, ADrawingWhoseSaveFailsStaysOpen)
{
    frmCadDrawings* window = exportTwice();
    FullDisk disk;
    disk.fill();
    messages.answers = {MsgAnswer::Yes};
    modal.saveAnswers = {disk.file(QStringLiteral("truss.dxf"))};
    window->closeCurrentDrawing();
    EXPECT_EQ(tabTitles(window), (QStringList{"Drawing1*", "Drawing2*"}));
    EXPECT_EQ(messages.shown.size(), 2u) << "the question and the failure";

    messages.answers = {MsgAnswer::Yes};
    modal.saveAnswers = {disk.file(QStringLiteral("first.dxf"))};
    EXPECT_FALSE(confirmCloseDrawings()) << "the program stays open";
    EXPECT_TRUE(DrawingServer::running());
    EXPECT_FALSE(QFile::exists(disk.file(QStringLiteral("first.dxf"))));
}

// The window's own texts are Russian like the rest of the program; the
// drawings keep their names.
TEST_F(DrawingWindowTest, SpeaksRussian)
{
    // Records what the file dialogs ask and cancels them.
    struct AskedFiles final : ModalRunner {
        ModalRunner& previous = ModalRunner::instance();
        QStringList asked;
        AskedFiles() { install(this); }
        ~AskedFiles() override { install(&previous); }
        QString openFileName(QWidget*, const QString& caption, const QString&,
                             const QString& filter) override
        {
            asked << caption + " | " + filter;
            return {};
        }
        QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) override
        {
            return openFileName(parent, caption, dir, filter);
        }
    };
    frmCadDrawings* window = exportTwice();
    EXPECT_EQ(window->windowTitle(), "Чертежи САПР");
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) {
        menus << menu->text();
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator())
                menus << "  " + item->text();
    }
    EXPECT_EQ(menus, (QStringList{"&Файл", "  &Открыть DXF...", "  Сохранить как &DXF...",
                                  "  Сохранить как &PNG...", "  &Закрыть чертеж", "  В&ыход",
                                  "&Вид", "  &Показать чертеж целиком", "&Сервис",
                                  "  &Выбрать объекты"}));
    EXPECT_EQ(control<QDockWidget>(*window, "dockReport")->windowTitle(), "Выбранные объекты");
    AskedFiles files;
    window->openDxf();
    window->saveCurrentAsDxf();
    window->saveCurrentAsPng();
    EXPECT_EQ(files.asked, (QStringList{"Открыть чертеж DXF | Чертежи DXF (*.dxf)",
                                        "Сохранить чертеж как DXF | Чертежи DXF (*.dxf)",
                                        "Сохранить чертеж как PNG | Рисунки PNG (*.png)"}));
    messages.answers = {MsgAnswer::Cancel};
    window->closeCurrentDrawing();
    EXPECT_EQ(messages.texts(), QStringList{"Сохранить изменения в Drawing2?"});
    EXPECT_EQ(messages.last().title, "Чертежи САПР");
}

TEST_F(DrawingWindowTest, ClosingTheProgramAsksAboutEveryUnsavedDrawing)
{
    exportTwice();
    const QString path = QDir(folder.path()).filePath("first.dxf");
    messages.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(confirmCloseDrawings());
    EXPECT_TRUE(DrawingServer::running()) << "cancelled: everything stays";
    EXPECT_EQ(messages.texts(), QStringList{"Сохранить изменения в Drawing1?"});

    messages.clear();
    messages.answers = {MsgAnswer::Yes, MsgAnswer::No};
    modal.saveAnswers = {path};
    EXPECT_TRUE(confirmCloseDrawings());
    EXPECT_EQ(messages.texts(),
              (QStringList{"Сохранить изменения в Drawing1?", "Сохранить изменения в Drawing2?"}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(DrawingServer::running());
    deleteClosedWindows();
    EXPECT_FALSE(drawingsWindow());
}

TEST_F(DrawingWindowTest, ClosingTheWindowEndsTheApplicationUnlessCancelled)
{
    frmCadDrawings* window = exportTwice();
    messages.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    messages.answers = {MsgAnswer::No, MsgAnswer::No};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(DrawingServer::running());
    // The next export starts a new application.
    messages.clear();
    command.run(copies);
    EXPECT_EQ(command.drawing()->Name(), "Drawing1");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DrawingWindowTest, ClosingATabClosesItsDrawing)
{
    frmCadDrawings* window = exportTwice();
    messages.answers = {MsgAnswer::No};
    emit control<QTabWidget>(*window, "tabDrawings")->tabCloseRequested(0);
    EXPECT_EQ(tabTitles(window), QStringList{"Drawing2*"});
    EXPECT_EQ(DrawingServer::running()->Documents().Count(), 1);
}

TEST_F(DrawingWindowTest, TheViewZoomsToExtentsAndAboutThePointer)
{
    frmCadDrawings* window = exportTwice();
    DrawingView* view = window->currentView();
    view->resize(800, 500);
    view->zoomExtents();
    const Extents e = view->document().extents();
    const ViewTransform& t = view->transform();
    for (const Point3& corner : {e.min, e.max}) {
        const QPointF p = t.toScreen(corner);
        EXPECT_TRUE(p.x() >= 0 && p.x() <= 800 && p.y() >= 0 && p.y() <= 500);
    }
    EXPECT_GT(t.toScreen(e.min).y(), t.toScreen(e.max).y()) << "y grows upwards";

    const QPointF pointer(200, 120);
    const QPointF under = view->transform().toDrawing(pointer);
    view->zoomAt(pointer, 1.2);
    EXPECT_NEAR(view->transform().toDrawing(pointer).x(), under.x(), 1e-6);
    EXPECT_NEAR(view->transform().toDrawing(pointer).y(), under.y(), 1e-6);
    view->panBy({50, 0});
    EXPECT_NEAR(view->transform().toScreen({under.x(), under.y(), 0}).x(), pointer.x() + 50, 1e-6);
}

TEST_F(DrawingWindowTest, StaysUsableOverTheWindowTheExportRunsIn)
{
    QWidget editor;
    CadExportCommand fromEditor({}, &editor);
    fromEditor.run(copies);
    ASSERT_TRUE(drawingsWindow());
    EXPECT_EQ(drawingsWindow()->parentWidget(), &editor);
    EXPECT_TRUE(drawingsWindow()->isWindow());
}

TEST_F(DrawingWindowTest, OutlivesTheWindowTheExportRanIn)
{
    auto editor = std::make_unique<QWidget>();
    editor->show();
    CadExportCommand fromEditor({}, editor.get());
    fromEditor.run(copies);
    ASSERT_TRUE(drawingsWindow());
    ASSERT_EQ(drawingsWindow()->parentWidget(), editor.get());

    editor->hide(); // the editor closes, then it is unloaded
    editor.reset();
    ASSERT_TRUE(drawingsWindow()) << "not deleted with the editor";
    EXPECT_EQ(drawingsWindow()->parentWidget(), nullptr);
    EXPECT_TRUE(drawingsWindow()->isVisible());
    EXPECT_EQ(control<QTabWidget>(*drawingsWindow(), "tabDrawings")->count(), 1);
}

// Pictures of both schemes for a person to look at, in the build folder.
TEST_F(DrawingWindowTest, PicturesOfTheSchemes)
{
    DrawingServer::setSetup({CadMode::Folder, folder.path()});
    const struct {
        const char* name;
        TrussShape shape;
    } trusses[] = {{"type1_default", {}},
                   {"type1_n4", {1, 20, 1.5, 2, 4}},
                   {"type1_n30", {1, 18, 2.1, 1.2, 30}},
                   {"type2_default", {2, 20, 1.5, 2, 10}},
                   {"type2_n4", {2, 20, 1.5, 2, 4}},
                   {"type3_default", {3, 20, 1.5, 2, 10}},
                   {"type3_n2", {3, 20, 1.5, 2, 2}},
                   {"type3_n30", {3, 18, 2.1, 2, 30}},
                   {"type4_default", {4, 20, 1.5, 2, 10}},
                   {"type4_n4", {4, 20, 1.5, 2, 4}},
                   {"type4_n30", {4, 18, 2.1, 1.2, 30}}};
    for (const auto& truss : trusses) {
        DrawingServer::shutDown();
        CadExportCommand exporter({}, nullptr);
        exporter.run(reportedTruss(truss.shape));
        const AcadDocument& doc = *exporter.drawing();
        const double H = truss.shape.height * 1000;
        const double split = 2 * H + 4 * 0.1 * H;
        Extents force, geometry;
        for (const auto& entity : doc.entities()) {
            const Extents one = extentsOf(doc, *entity);
            Extents& scheme = one.min.y < split ? force : geometry;
            scheme.add(one.min);
            scheme.add(one.max);
        }
        for (const auto& [scheme, area] : {std::pair{"force", force}, {"geometry", geometry}}) {
            const QImage image = renderDrawing(doc, {1800, 500}, area);
            int inked = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    inked += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(inked, 1000) << truss.name << " " << scheme;
            const QString path = QDir(outputFolder()).filePath(
                QStringLiteral("cad_%1_%2.png").arg(truss.name, scheme));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
    }
}

} // namespace
} // namespace pellidor::cadtest
