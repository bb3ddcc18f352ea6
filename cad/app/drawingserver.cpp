// The running drawing application and the set-ups that present it.
#include "drawingserver.h"

#include "dxf.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace pellidor {

namespace {

// Saves every drawing zoomed to its extents into the set-up's folder.
class FolderSaver final : public DrawingObserver {
public:
    explicit FolderSaver(QString folder) : folder_(std::move(folder)) {}
    // A name ending in ".dxf" in any case loses it before ".dxf" is added again. So "Drawing1" and
    // "plan.DXF" become Drawing1.dxf and plan.dxf in the folder.
    void zoomedToExtents(AcadDocument& document) override
    {
        // An opened drawing is named as its file, extension and all.
        QString name = QString::fromStdString(document.Name());
        if (name.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive))
            name.chop(4);
        saveDrawingDxf(document, QDir(folder_).filePath(name + ".dxf"));
    }

private:
    QString folder_;
};

// Forgets the application once it has ended.
class QuitWatcher final : public DrawingObserver {
public:
    void applicationQuit(AcadApplication&) override;
};

// State shared by every DrawingServer call. setup is read lazily. running owns the application.
// presenter and quitWatcher are its observers while it runs. windowParent turns null by itself
// when that widget is destroyed.
struct ServerState {
    std::optional<CadSetup> setup;
    std::shared_ptr<AcadApplication> running;
    std::unique_ptr<DrawingObserver> presenter;
    QuitWatcher quitWatcher;
    QPointer<QWidget> windowParent;
};

ServerState& state()
{
    static ServerState s;
    return s;
}

// Both observers are removed from the application before the pointers are released, so it holds no
// observer that is about to be destroyed. With nothing running, this only resets empty pointers.
void forget()
{
    ServerState& s = state();
    if (s.running) {
        s.running->removeObserver(&s.quitWatcher);
        if (s.presenter)
            s.running->removeObserver(s.presenter.get());
    }
    s.running.reset();
    s.presenter.reset();
}

void QuitWatcher::applicationQuit(AcadApplication&)
{
    forget();
}

[[noreturn]] void cannotCreate()
{
    raiseCad(CadErr::CannotCreateObject);
}

} // namespace

// Leading and trailing spaces are ignored, and the words are matched in any case. "folder:" needs
// at least one character after it: "  Folder:/tmp/out " gives Folder with "/tmp/out", while a bare
// "folder:" falls back to the window.
CadSetup parseCadSetup(const QString& value)
{
    const QString v = value.trimmed();
    if (v.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return {CadMode::None, {}};
    if (v.startsWith(QStringLiteral("folder:"), Qt::CaseInsensitive) && v.size() > 7)
        return {CadMode::Folder, v.mid(7)};
    return {CadMode::Window, {}};
}

// The environment is read only on the first call; the cached set-up then stays until setSetup
// replaces it.
CadSetup DrawingServer::setup()
{
    ServerState& s = state();
    if (!s.setup)
        s.setup = parseCadSetup(qEnvironmentVariable("PELLIDOR_CAD"));
    return *s.setup;
}

void DrawingServer::setSetup(const CadSetup& setup)
{
    state().setup = setup;
}

void DrawingServer::setWindowParent(QWidget* parent)
{
    state().windowParent = parent;
}

QWidget* DrawingServer::windowParent()
{
    return state().windowParent.data();
}

std::shared_ptr<AcadApplication> DrawingServer::running()
{
    return state().running;
}

ObjRef<AcadApplication> DrawingServer::GetObject(std::string_view progId)
{
    if (progId != kCadProgId || !state().running)
        cannotCreate();
    return state().running;
}

// Every check that can raise runs before shutDown, so a failed start, including a folder mkpath
// cannot make, leaves any running application untouched. The new application reads drawings as
// DXF. The quit watcher is added first, then the presenter: a FolderSaver in the folder set-up,
// otherwise what the factory makes. An empty factory leaves no presenter.
ObjRef<AcadApplication> DrawingServer::CreateObject(std::string_view progId,
                                                    const WindowFactory& window)
{
    const CadSetup cadSetup = setup();
    if (progId != kCadProgId || cadSetup.mode == CadMode::None)
        cannotCreate();
    if (cadSetup.mode == CadMode::Folder && !QDir().mkpath(cadSetup.folder))
        cannotCreate();
    shutDown();
    ServerState& s = state();
    s.running = AcadApplication::create(readDxfDrawing);
    s.running->addObserver(&s.quitWatcher);
    if (cadSetup.mode == CadMode::Folder)
        s.presenter = std::make_unique<FolderSaver>(cadSetup.folder);
    else if (window)
        s.presenter = window(s.running);
    if (s.presenter)
        s.running->addObserver(s.presenter.get());
    return s.running;
}

// forget runs in any case. When the quit watcher has already run, it finds nothing running and
// changes nothing.
void DrawingServer::shutDown()
{
    if (const auto app = state().running)
        app->Quit(); // the quit watcher forgets it
    forget();
}

} // namespace pellidor
