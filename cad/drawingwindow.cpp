// The drawing window, its views and the presenter that keeps them in step
// with the drawing application.
#include "drawingwindow.h"

#include "drawingserver.h"
#include "messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>

namespace pellidor {

namespace {

// Serves as the window title and as the caption of every message and trapped error here.
const QString kWindowTitle = QStringLiteral("CAD drawings");
// Notches multiply: two notches zoom by 1.2², i.e. 1.44.
constexpr double kWheelStep = 1.2; // zoom per notch of the wheel
// PNG export renders the whole drawing at this size, whatever the view's size, zoom or pan.
constexpr QSize kPngSize{1600, 1000};

// QPointer becomes null when the window is destroyed, so drawingsWindow then returns null;
// showWindow sets it.
QPointer<frmCadDrawings>& shownWindow()
{
    static QPointer<frmCadDrawings> window;
    return window;
}

QString tabTitle(const AcadDocument& document)
{
    // A trailing asterisk marks a drawing with unsaved changes.
    return QString::fromStdString(document.Name()) + (document.Saved() ? "" : "*");
}

QString suggestedPath(const AcadDocument& document, const QString& extension)
{
    // Only a DXF save reuses the drawing's file path; a PNG save, or a drawing without a path,
    // suggests its name plus the extension, e.g. name.png.
    if (!document.path().empty() && extension == QLatin1String("dxf"))
        return QString::fromStdString(document.path());
    return QString::fromStdString(document.Name()) + "." + extension;
}

// A drawing window shown over the report editor is the editor's child, so
// that the modal editor leaves it usable. When the editor closes, the window
// becomes a window of its own: it is not deleted with the editor, and the
// drawings stay in view until the user closes them.
class OutliveClosingParent final : public QObject {
public:
    explicit OutliveClosingParent(QWidget* window) : QObject(window), window_(window) {}

    void watch(QWidget* parent) { parent->installEventFilter(this); }

protected:
    // Reacts only to the current parent hiding, and removes itself first so it acts once per
    // watch. setParent hides the widget, so visibility is read before it and restored after;
    // passing windowFlags keeps the window top-level. Returning false still lets the editor see
    // the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A minimised editor is hidden too, but by the system.
        if (event->type() == QEvent::Hide && !event->spontaneous() &&
            watched == window_->parentWidget()) {
            watched->removeEventFilter(this);
            const bool shown = window_->isVisible();
            window_->setParent(nullptr, window_->windowFlags());
            if (shown)
                window_->show();
        }
        return false;
    }

private:
    QWidget* window_;
};

// Keeps the window in step with the application: made when the application
// becomes visible, one tab per drawing, a redraw on every change.
class WindowPresenter final : public DrawingObserver {
public:
    explicit WindowPresenter(std::weak_ptr<AcadApplication> application)
        : application_(std::move(application))
    {
    }
    // deleteLater defers deletion to the event loop; window_ is already null when WA_DeleteOnClose
    // has deleted the window.
    ~WindowPresenter() override
    {
        if (window_)
            window_->deleteLater();
    }

    void visibilityChanged(AcadApplication& app) override
    {
        // Hiding the application only hides the window, keeping its tabs for the next showWindow.
        if (!app.Visible()) {
            if (window_)
                window_->hide();
            return;
        }
        showWindow(app);
    }
    void documentAdded(AcadDocument& document) override
    {
        // Before the window exists, nothing is added here; showWindow adds all of the
        // application's documents when it makes the window.
        if (window_)
            window_->addDrawing(document.shared_from_this());
    }
    void documentChanged(AcadDocument& document) override
    {
        if (window_)
            window_->refreshDrawing(document);
    }
    void documentClosed(AcadDocument& document) override
    {
        if (window_)
            window_->removeDrawing(document);
    }
    void zoomedToExtents(AcadDocument& document) override
    {
        if (window_)
            window_->showZoomed(document);
    }
    void applicationQuit(AcadApplication&) override
    {
        if (window_)
            window_->deleteLater();
    }

private:
    void showWindow(AcadApplication& app)
    {
        // Over a modal window (the report editor) the drawing window must be
        // its child to stay usable.
        QWidget* parent = DrawingServer::windowParent();
        if (!parent)
            parent = QApplication::activeModalWidget();
        if (!window_) {
            // After the user closes the window, WA_DeleteOnClose deletes it and window_ turns
            // null, so the next showing builds a new window, with a new OutliveClosingParent, and
            // re-adds every drawing.
            window_ = new frmCadDrawings(app.shared_from_this(), parent);
            window_->setAttribute(Qt::WA_DeleteOnClose);
            outlive_ = new OutliveClosingParent(window_);
            for (const auto& document : app.Documents().items())
                window_->addDrawing(document);
        } else if (parent && window_->parentWidget() != parent) {
            // Qt::Window keeps the reparented window top-level instead of embedding it in the
            // parent.
            window_->setParent(parent, window_->windowFlags() | Qt::Window);
        }
        if (parent)
            outlive_->watch(parent);
        shownWindow() = window_;
        window_->show();
        window_->raise();
    }

    std::weak_ptr<AcadApplication> application_;
    QPointer<frmCadDrawings> window_;
    OutliveClosingParent* outlive_ = nullptr; // a child of window_
};

} // namespace

// ---- View -------------------------------------------------------------------

DrawingView::DrawingView(std::shared_ptr<AcadDocument> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document))
{
    setObjectName(QStringLiteral("DrawingView"));
    setMinimumSize(200, 150);
    // With autoFillBackground the Window colour, white, fills the view behind the drawing.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMouseTracking(false);
    view_.size = size();
}

void DrawingView::zoomExtents()
{
    // Clearing userMoved_ makes later resizes refit the drawing again.
    userMoved_ = false;
    view_ = fitTransform(document_->extents(), QSizeF(size()));
    update();
}

void DrawingView::zoomAt(const QPointF& screen, double factor)
{
    // The drawing point under the screen point is taken before and after scaling, and the centre
    // is moved by the difference so that point stays put.
    const QPointF before = view_.toDrawing(screen);
    view_.scale *= factor;
    const QPointF after = view_.toDrawing(screen);
    view_.center += before - after;
    userMoved_ = true;
    update();
}

void DrawingView::panBy(const QPointF& pixels)
{
    // scale is pixels per drawing unit, and screen y runs down while drawing y runs up, hence the
    // flipped y. Dragging 10 px right at scale 2 moves the centre 5 units left, so the drawing
    // follows the mouse.
    view_.center -= QPointF(pixels.x() / view_.scale, -pixels.y() / view_.scale);
    userMoved_ = true;
    update();
}

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDrawing(painter, *document_, view_);
}

void DrawingView::resizeEvent(QResizeEvent*)
{
    // Once the user has zoomed or panned, a resize keeps centre and scale; otherwise the drawing
    // is refitted to the new size.
    if (userMoved_)
        view_.size = size();
    else
        view_ = fitTransform(document_->extents(), QSizeF(size()));
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    // angleDelta is 120 per wheel notch, so touchpads can give fractional notches and smooth
    // zooms. Purely horizontal scrolling zooms nothing but is still accepted.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAt(event->position(), std::pow(kWheelStep, notches));
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    // The right button does not start a drag.
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        dragging_ = true;
        lastDrag_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is off, so moves arrive only with a button held; this check also ignores
    // moves made with the right button.
    if (!dragging_)
        return;
    panBy(event->position() - lastDrag_);
    lastDrag_ = event->position();
}

void DrawingView::mouseReleaseEvent(QMouseEvent*)
{
    // Any button's release ends a drag.
    dragging_ = false;
    unsetCursor();
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)
        zoomExtents();
}

// ---- Window -----------------------------------------------------------------

frmCadDrawings::frmCadDrawings(std::shared_ptr<AcadApplication> application, QWidget* parent)
    : QMainWindow(parent, Qt::Window), application_(application)
{
    setObjectName(QStringLiteral("frmCadDrawings"));
    setWindowTitle(kWindowTitle);
    resize(1000, 650);

    tabDrawings = new QTabWidget(this);
    tabDrawings->setObjectName(QStringLiteral("tabDrawings"));
    // A tab's close button goes through the tabCloseRequested handler connected below.
    tabDrawings->setTabsClosable(true);
    setCentralWidget(tabDrawings);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    mnuSaveDxf = file->addAction(tr("Save as &DXF..."), this, [this] { saveCurrentAsDxf(); });
    mnuSaveDxf->setShortcut(QKeySequence::Save);
    mnuSavePng = file->addAction(tr("Save as &PNG..."), this, [this] { saveCurrentAsPng(); });
    file->addSeparator();
    mnuCloseDrawing = file->addAction(tr("&Close drawing"), this, [this] { closeCurrentDrawing(); });
    mnuExit = file->addAction(tr("E&xit"), this, [this] { close(); });
    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    mnuZoomExtents = viewMenu->addAction(tr("&Zoom extents"), this, [this] {
        if (DrawingView* view = currentView())
            view->zoomExtents();
    });
    mnuZoomExtents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    for (QAction* action : {mnuSaveDxf, mnuSavePng, mnuCloseDrawing, mnuZoomExtents, mnuExit})
        action->setObjectName(action->text().remove('&').remove(QStringLiteral("...")));

    QToolBar* tools = addToolBar(tr("Drawing"));
    tools->addAction(mnuSaveDxf);
    tools->addAction(mnuSavePng);
    tools->addAction(mnuZoomExtents);

    connect(tabDrawings, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // The tab is made current first because closeCurrentDrawing works only on the current
        // view.
        tabDrawings->setCurrentIndex(index);
        closeCurrentDrawing();
    });
}

void frmCadDrawings::addDrawing(const std::shared_ptr<AcadDocument>& document)
{
    // A drawing that already has a tab is ignored; otherwise its new tab becomes current.
    if (viewOf(*document))
        return;
    auto* view = new DrawingView(document, tabDrawings);
    tabDrawings->addTab(view, tabTitle(*document));
    tabDrawings->setCurrentWidget(view);
}

void frmCadDrawings::removeDrawing(const AcadDocument& document)
{
    if (DrawingView* view = viewOf(document)) {
        // removeTab does not delete the page widget, so the view is deleted later by the event
        // loop.
        tabDrawings->removeTab(tabDrawings->indexOf(view));
        view->deleteLater();
    }
}

void frmCadDrawings::refreshDrawing(const AcadDocument& document)
{
    if (DrawingView* view = viewOf(document)) {
        // The title is reset so that the unsaved marker follows the drawing's saved state.
        tabDrawings->setTabText(tabDrawings->indexOf(view), tabTitle(document));
        view->update();
    }
}

void frmCadDrawings::showZoomed(const AcadDocument& document)
{
    if (DrawingView* view = viewOf(document)) {
        tabDrawings->setCurrentWidget(view);
        view->zoomExtents();
    }
}

// Views are matched by the identity of the document object, in tab order.
DrawingView* frmCadDrawings::viewOf(const AcadDocument& document) const
{
    for (int i = 0; i < tabDrawings->count(); ++i)
        if (auto* view = qobject_cast<DrawingView*>(tabDrawings->widget(i));
            view && &view->document() == &document)
            return view;
    return nullptr;
}

DrawingView* frmCadDrawings::currentView() const
{
    return qobject_cast<DrawingView*>(tabDrawings->currentWidget());
}

bool frmCadDrawings::saveCurrentAsDxf()
{
    DrawingView* view = currentView();
    return view && saveDrawingAs(view->document(), this);
}

bool frmCadDrawings::saveCurrentAsPng()
{
    DrawingView* view = currentView();
    if (!view)
        return false;
    const QString path = ModalRunner::instance().saveFileName(
        this, tr("Save drawing as PNG"), suggestedPath(view->document(), QStringLiteral("png")),
        tr("PNG images (*.png)"));
    if (path.isEmpty())
        return false;
    // Failures are reported to the user and return false, like a cancelled dialog.
    if (!renderDrawing(view->document(), kPngSize).save(path, "PNG")) {
        msgBox(tr("The picture could not be written to %1.").arg(path), MsgButtons::Ok,
               MsgIcon::Critical, kWindowTitle);
        return false;
    }
    return true;
}

void frmCadDrawings::closeCurrentDrawing()
{
    DrawingView* view = currentView();
    if (!view)
        return;
    AcadDocument& document = view->document();
    if (!document.Saved()) {
        const MsgAnswer answer =
            msgBox(tr("Save changes to %1?").arg(QString::fromStdString(document.Name())),
                   MsgButtons::YesNoCancel, MsgIcon::Question, kWindowTitle);
        // Cancel, or a Yes whose save fails or is cancelled, keeps the drawing open; No closes it
        // unsaved.
        if (answer == MsgAnswer::Cancel || (answer == MsgAnswer::Yes && !saveDrawingAs(document, this)))
            return;
    }
    // Nothing here removes the tab; removeDrawing does that when the presenter is told of
    // documentClosed.
    trapVoid(Messages::instance(), kWindowTitle.toStdString(), [&] { document.Close(); });
}

void frmCadDrawings::closeEvent(QCloseEvent* event)
{
    const auto app = application_.lock();
    // After the application has quit, or once it is gone, the window closes without asking.
    // Otherwise a cancelled question keeps the window open.
    if (app && !app->hasQuit()) {
        if (!askToSaveDrawings(*app)) {
            event->ignore();
            return;
        }
        DrawingServer::shutDown();
    }
    event->accept();
}

// ---- Free functions ---------------------------------------------------------

std::unique_ptr<DrawingObserver> makeDrawingWindowPresenter(
    const std::shared_ptr<AcadApplication>& application)
{
    return std::make_unique<WindowPresenter>(application);
}

frmCadDrawings* drawingsWindow()
{
    return shownWindow().data();
}

bool saveDrawingAs(AcadDocument& document, QWidget* parent)
{
    const QString path = ModalRunner::instance().saveFileName(
        parent, QObject::tr("Save drawing as DXF"), suggestedPath(document, QStringLiteral("dxf")),
        QObject::tr("DXF drawings (*.dxf)"));
    // An empty path is the user cancelling the dialog.
    if (path.isEmpty())
        return false;
    return trapVoid(Messages::instance(), kWindowTitle.toStdString(),
                    [&] { saveDrawingDxf(document, path); });
}

bool askToSaveDrawings(AcadApplication& application)
{
    // The list is copied before asking.
    const auto documents = application.Documents().items();
    for (const auto& document : documents) {
        if (document->Saved())
            continue;
        const MsgAnswer answer =
            msgBox(QObject::tr("Save changes to %1?").arg(QString::fromStdString(document->Name())),
                   MsgButtons::YesNoCancel, MsgIcon::Question, kWindowTitle);
        // Asking stops at the first Cancel or failed save; drawings saved before it stay saved,
        // and a No skips that drawing.
        if (answer == MsgAnswer::Cancel)
            return false;
        // The dialog's parent may be null when no drawing window is shown.
        if (answer == MsgAnswer::Yes && !saveDrawingAs(*document, drawingsWindow()))
            return false;
    }
    return true;
}

} // namespace pellidor
