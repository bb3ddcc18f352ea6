// The drawing window, its views and the presenter that keeps them in step
// with the drawing application.
#include "drawingwindow.h"

#include "drawingserver.h"
#include "dxf.h"
#include "messages.h"
#include "pickreport.h"
#include "picking.h"
#include "savefile.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QHideEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRubberBand>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>
#include <optional>

namespace pellidor {

namespace {

// Used as the window's title and as the caption of every message box and error report this file
// shows.
const QString kWindowTitle = QStringLiteral("Чертежи САПР");
// Two notches zoom by 1.2² = 1.44; notches turned the other way divide by the same amount.
constexpr double kWheelStep = 1.2; // zoom per notch of the wheel
constexpr QSize kPngSize{1600, 1000};
// A rubber band smaller than this is a click; a click reaches this far.
constexpr double kClickPixels = 3.0;
// Divided by the view scale to become a drawing distance: at scale 2, a click reaches 2.5 drawing
// units.
constexpr double kReachPixels = 5.0;
// Colour of the dashed rectangles drawn round picked entities.
const QColor kPickedColour(230, 120, 0);
// Shared by the DXF open and save dialogs.
const QString kDxfFilter = QStringLiteral("Чертежи DXF (*.dxf)");

// The status line of a pick: the count first, where a narrow window still
// shows it, then how to go on.
QString pickStatusText(std::size_t count)
{
    // The status text goes to the window's status bar through pickStatus, at the start of a pick
    // and after every band or click.
    return QStringLiteral("Выбрано: %1. Рамка вправо — объекты целиком внутри, влево — задетые, "
                          "щелчок — один объект; Enter — конец, Esc — отмена")
        .arg(count);
}

// The window a presenter last showed. The QPointer turns null once that window is deleted, which
// happens on close, so drawingsWindow then returns null.
QPointer<frmCadDrawings>& shownWindow()
{
    static QPointer<frmCadDrawings> window;
    return window;
}

// An asterisk marks a drawing with unsaved changes.
QString tabTitle(const AcadDocument& document)
{
    return QString::fromStdString(document.Name()) + (document.Saved() ? "" : "*");
}

QString saveChangesQuestion(const AcadDocument& document)
{
    return QStringLiteral("Сохранить изменения в %1?").arg(QString::fromStdString(document.Name()));
}

// The picture of a drawing as the bytes of a PNG file; empty when it cannot
// be made.
QByteArray pngBytes(const AcadDocument& document)
{
    // The PNG is encoded into memory first, so a failed render or encoding gives an empty array.
    // saveCurrentAsPng then reports it without touching the chosen file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !renderDrawing(document, kPngSize).save(&buffer, "PNG"))
        return {};
    return bytes;
}

// Only a DXF save of a drawing that has a path suggests that path. Anything else suggests the name
// plus the extension, such as "Drawing1.png".
QString suggestedPath(const AcadDocument& document, const QString& extension)
{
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
    // Being the window's QObject child, the filter is deleted together with the window.
    explicit OutliveClosingParent(QWidget* window) : QObject(window), window_(window) {}

    void watch(QWidget* parent) { parent->installEventFilter(this); }

protected:
    // Only a hide of the window's current parent that is not spontaneous counts. The filter is
    // removed, so the window is re-parented just once. Visibility is read before setParent,
    // because changing the parent hides a widget, and is restored after. Returning false lets the
    // parent handle its own hide as usual.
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
    // The application is held weakly; pickOnScreen checks through lock that it still exists.
    explicit WindowPresenter(std::weak_ptr<AcadApplication> application)
        : application_(std::move(application))
    {
    }
    // A remaining window is deleted through the event loop rather than at once.
    ~WindowPresenter() override
    {
        if (window_)
            window_->deleteLater();
    }

    // Hiding keeps the window and its tabs; showing again reuses them, or builds a new window if
    // the old one was closed.
    void visibilityChanged(AcadApplication& app) override
    {
        if (!app.Visible()) {
            if (window_)
                window_->hide();
            return;
        }
        showWindow(app);
    }
    // Without a window, nothing is done here; showWindow adds every open drawing when it builds
    // the window.
    void documentAdded(AcadDocument& document) override
    {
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
    // False only when the application no longer exists. Otherwise the window is shown if needed,
    // and the call blocks until the pick ends; picked is empty after a cancel.
    bool pickOnScreen(AcadDocument& document,
                      std::vector<std::shared_ptr<AcadEntity>>& picked) override
    {
        const auto app = application_.lock();
        if (!app)
            return false;
        if (!window_ || !window_->isVisible())
            showWindow(*app);
        // The pick runs a local event loop: this presenter may be gone when
        // it ends, so nothing of it is used afterwards.
        picked = pickInWindow(*window_, document);
        return true;
    }

private:
    // The parent is the server's window parent, or else the active modal widget. A new window
    // deletes itself on close, which nulls window_, so the next show builds a fresh one filled
    // with every open drawing. An existing window moves to a different parent, keeping Qt::Window
    // so it stays a separate window. The parent is watched again on each show.
    void showWindow(AcadApplication& app)
    {
        // Over a modal window (the report editor) the drawing window must be
        // its child to stay usable.
        QWidget* parent = DrawingServer::windowParent();
        if (!parent)
            parent = QApplication::activeModalWidget();
        if (!window_) {
            window_ = new frmCadDrawings(app.shared_from_this(), parent);
            window_->setAttribute(Qt::WA_DeleteOnClose);
            outlive_ = new OutliveClosingParent(window_);
            for (const auto& document : app.Documents().items())
                window_->addDrawing(document);
        } else if (parent && window_->parentWidget() != parent) {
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
    // A white background is filled behind the painted drawing; view_ starts with the widget's size
    // until a resize or zoom sets it.
    setObjectName(QStringLiteral("DrawingView"));
    setMinimumSize(200, 150);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMouseTracking(false);
    view_.size = size();
}

// A pick still waiting is ended with no entities, so pickInWindow's loop returns. exchange clears
// pickDone_ before the call, so the callback cannot run twice.
DrawingView::~DrawingView()
{
    if (pickDone_)
        std::exchange(pickDone_, nullptr)({}); // ends a pick that still waits
}

// An earlier pick ends as cancelled, with its callback given nothing, before the new one starts.
// Strong focus lets Enter and Esc reach keyPressEvent.
void DrawingView::startPick(PickDone done)
{
    cancelPick();
    picked_.clear();
    pickDone_ = std::move(done);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    emit pickStatus(pickStatusText(picked_.size()));
}

void DrawingView::cancelPick()
{
    finishPick(false);
}

// Without a pick waiting, nothing happens. The callback is taken out first, so a nested call
// returns early. The view's state is reset before the callback, which may end the caller's event
// loop. keep hands over the picked entities; otherwise the callback gets an empty list.
void DrawingView::finishPick(bool keep)
{
    if (!pickDone_)
        return;
    const PickDone done = std::exchange(pickDone_, nullptr);
    if (band_)
        band_->hide();
    unsetCursor();
    auto entities = keep ? std::exchange(picked_, {}) : std::vector<std::shared_ptr<AcadEntity>>{};
    picked_.clear();
    emit pickStatus({});
    update();
    done(std::move(entities));
}

// A band under 3 pixels both ways counts as a click, taking the entity at the release point within
// reach. Otherwise the two corners become a drawing box, and the third argument is true when
// dragged leftwards. For example, from (100,100) to (40,150) picks the entities the box touches
// rather than those wholly inside. Entities already picked are not added again.
void DrawingView::takeBand(const QPointF& from, const QPointF& to)
{
    std::vector<std::shared_ptr<AcadEntity>> taken;
    const QPointF size = to - from;
    if (std::abs(size.x()) < kClickPixels && std::abs(size.y()) < kClickPixels) {
        const QPointF at = view_.toDrawing(to);
        if (auto entity = entityAt(*document_, {at.x(), at.y(), 0}, kReachPixels / view_.scale))
            taken.push_back(std::move(entity));
    } else {
        Extents box;
        for (const QPointF& corner : {from, to}) {
            const QPointF p = view_.toDrawing(corner);
            box.add({p.x(), p.y(), 0});
        }
        taken = entitiesInBox(*document_, box, to.x() < from.x());
    }
    for (auto& entity : taken)
        if (std::find(picked_.begin(), picked_.end(), entity) == picked_.end())
            picked_.push_back(std::move(entity));
    emit pickStatus(pickStatusText(picked_.size()));
    update();
}

// Enter or Return keep the pick and Esc discards it; outside a pick, keys go to QWidget.
void DrawingView::keyPressEvent(QKeyEvent* event)
{
    if (isPicking() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        finishPick(true);
        return;
    }
    if (isPicking() && event->key() == Qt::Key_Escape) {
        finishPick(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// A pick is cancelled only on a hide the program causes; a system hide such as minimising leaves
// it waiting.
void DrawingView::hideEvent(QHideEvent* event)
{
    // A drawing no longer shown (its tab left or closed, the window closed)
    // cannot be picked in; a minimised window comes back to the pick.
    if (!event->spontaneous())
        cancelPick();
}

// Clearing userMoved_ makes later resizes refit the drawing again.
void DrawingView::zoomExtents()
{
    userMoved_ = false;
    view_ = fitTransform(document_->extents(), QSizeF(size()));
    update();
}

// The drawing point under the cursor stays put. Its drawing position is taken before and after the
// scale change, and the centre is moved by the difference.
void DrawingView::zoomAt(const QPointF& screen, double factor)
{
    const QPointF before = view_.toDrawing(screen);
    view_.scale *= factor;
    const QPointF after = view_.toDrawing(screen);
    view_.center += before - after;
    userMoved_ = true;
    update();
}

// Screen y points down, so y is flipped. Dragging 10 pixels right at scale 2 moves the centre 5
// units left, and the drawing follows the cursor.
void DrawingView::panBy(const QPointF& pixels)
{
    view_.center -= QPointF(pixels.x() / view_.scale, -pixels.y() / view_.scale);
    userMoved_ = true;
    update();
}

// Each picked entity gets a dashed rectangle round its extents, grown 2 pixels each side. It is
// normalised because the y flip puts the extents' minimum at the bottom of the screen.
void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDrawing(painter, *document_, view_);
    if (picked_.empty())
        return;
    QPen pen(kPickedColour);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const auto& entity : picked_) {
        const Extents e = extentsOf(*document_, *entity);
        painter.drawRect(QRectF(view_.toScreen(e.min), view_.toScreen(e.max)).normalized().adjusted(-2, -2, 2, 2));
    }
}

// After the user has zoomed or panned, the centre and scale are kept and only the size changes;
// otherwise the drawing is fitted again.
void DrawingView::resizeEvent(QResizeEvent*)
{
    if (userMoved_)
        view_.size = size();
    else
        view_ = fitTransform(document_->extents(), QSizeF(size()));
}

// One notch is 120 in angleDelta. Finer wheels give fractional notches and so fractional zoom
// steps. A purely horizontal turn has y 0 and zooms nothing.
void DrawingView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAt(event->position(), std::pow(kWheelStep, notches));
    event->accept();
}

// During a pick, the right button ends it keeping the entities, and the left button starts a
// rubber band, made once as a child of the view. The middle button, and the left button outside a
// pick, start a pan.
void DrawingView::mousePressEvent(QMouseEvent* event)
{
    if (isPicking() && event->button() == Qt::RightButton) {
        finishPick(true);
        return;
    }
    if (isPicking() && event->button() == Qt::LeftButton) {
        bandStart_ = event->position();
        if (!band_)
            band_ = new QRubberBand(QRubberBand::Rectangle, this);
        band_->setGeometry(QRect(bandStart_.toPoint(), QSize()));
        band_->show();
        return;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        dragging_ = true;
        lastDrag_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

// A visible band follows the cursor and takes precedence over a pan.
void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    if (band_ && band_->isVisible()) {
        band_->setGeometry(QRect(bandStart_.toPoint(), event->position().toPoint()).normalized());
        return;
    }
    if (!dragging_)
        return;
    panBy(event->position() - lastDrag_);
    lastDrag_ = event->position();
}

// Releasing the left button over a visible band takes what the band holds. Any other release ends
// the pan and gives back the cross cursor during a pick.
void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (band_ && band_->isVisible() && event->button() == Qt::LeftButton) {
        band_->hide();
        takeBand(bandStart_, event->position());
        return;
    }
    dragging_ = false;
    if (isPicking())
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

// The middle button always zooms to the drawing's extents; the left button does so only outside a
// pick.
void DrawingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && !isPicking()))
        zoomExtents();
}

// ---- Window -----------------------------------------------------------------

frmCadDrawings::frmCadDrawings(std::shared_ptr<AcadApplication> application, QWidget* parent)
    : QMainWindow(parent, Qt::Window), application_(application)
{
    setObjectName(QStringLiteral("frmCadDrawings"));
    setWindowTitle(kWindowTitle);
    resize(kDefaultSize);

    tabDrawings = new QTabWidget(this);
    tabDrawings->setObjectName(QStringLiteral("tabDrawings"));
    tabDrawings->setTabsClosable(true);
    setCentralWidget(tabDrawings);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    mnuOpenDxf = file->addAction(QStringLiteral("&Открыть DXF..."), this, [this] { openDxf(); });
    mnuOpenDxf->setShortcut(QKeySequence::Open);
    mnuSaveDxf = file->addAction(QStringLiteral("Сохранить как &DXF..."), this,
                                 [this] { saveCurrentAsDxf(); });
    mnuSaveDxf->setShortcut(QKeySequence::Save);
    mnuSavePng = file->addAction(QStringLiteral("Сохранить как &PNG..."), this,
                                 [this] { saveCurrentAsPng(); });
    file->addSeparator();
    mnuCloseDrawing = file->addAction(QStringLiteral("&Закрыть чертеж"), this,
                                      [this] { closeCurrentDrawing(); });
    mnuExit = file->addAction(QStringLiteral("В&ыход"), this, [this] { close(); });
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&Вид"));
    mnuZoomExtents = viewMenu->addAction(QStringLiteral("&Показать чертеж целиком"), this, [this] {
        if (DrawingView* view = currentView())
            view->zoomExtents();
    });
    mnuZoomExtents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Сервис"));
    mnuSelectObjects = tools->addAction(QStringLiteral("&Выбрать объекты"), this,
                                        [this] { selectObjects(); });
    // Each action gets an object name matching its member, so it can be found by name.
    const std::pair<QAction*, const char*> names[] = {
        {mnuOpenDxf, "mnuOpenDxf"},           {mnuSaveDxf, "mnuSaveDxf"},
        {mnuSavePng, "mnuSavePng"},           {mnuCloseDrawing, "mnuCloseDrawing"},
        {mnuZoomExtents, "mnuZoomExtents"},   {mnuExit, "mnuExit"},
        {mnuSelectObjects, "mnuSelectObjects"}};
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));

    QToolBar* bar = addToolBar(QStringLiteral("Чертеж"));
    bar->addAction(mnuOpenDxf);
    bar->addAction(mnuSaveDxf);
    bar->addAction(mnuSavePng);
    bar->addAction(mnuZoomExtents);
    bar->addAction(mnuSelectObjects);

    // The report dock stays hidden until selectObjects shows it.
    dockReport = new QDockWidget(QStringLiteral("Выбранные объекты"), this);
    dockReport->setObjectName(QStringLiteral("dockReport"));
    lstReportList = new QListWidget(dockReport);
    lstReportList->setObjectName(QStringLiteral("lstReportList"));
    dockReport->setWidget(lstReportList);
    addDockWidget(Qt::RightDockWidgetArea, dockReport);
    dockReport->hide();
    // statusBar() creates the status bar now, so it exists before any pick writes to it.
    statusBar();

    // The tab to close is made current first, because closeCurrentDrawing works on the current
    // tab.
    connect(tabDrawings, &QTabWidget::tabCloseRequested, this, [this](int index) {
        tabDrawings->setCurrentIndex(index);
        closeCurrentDrawing();
    });
}

// A drawing already in a tab gets no second one. The view's pick status goes to the status bar,
// and the new tab becomes current.
void frmCadDrawings::addDrawing(const std::shared_ptr<AcadDocument>& document)
{
    if (viewOf(*document))
        return;
    auto* view = new DrawingView(document, tabDrawings);
    QStatusBar* bar = statusBar();
    connect(view, &DrawingView::pickStatus, bar, [bar](const QString& text) { bar->showMessage(text); });
    tabDrawings->addTab(view, tabTitle(*document));
    tabDrawings->setCurrentWidget(view);
}

// removeTab does not delete the page, so the view is deleted through the event loop.
void frmCadDrawings::removeDrawing(const AcadDocument& document)
{
    if (DrawingView* view = viewOf(document)) {
        tabDrawings->removeTab(tabDrawings->indexOf(view));
        view->deleteLater();
    }
}

void frmCadDrawings::refreshDrawing(const AcadDocument& document)
{
    if (DrawingView* view = viewOf(document)) {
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

// The drawing is added if it has no tab yet, so the view returned is the one now current.
DrawingView* frmCadDrawings::showDrawing(AcadDocument& document)
{
    addDrawing(document.shared_from_this());
    DrawingView* view = viewOf(document);
    tabDrawings->setCurrentWidget(view);
    return view;
}

// Views are matched by the address of their document, one tab at a time; null when no tab shows
// it.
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

// False when there is no drawing, the dialog is cancelled, or the image cannot be made or saved.
// The last two also show an error with the file and the reason.
bool frmCadDrawings::saveCurrentAsPng()
{
    DrawingView* view = currentView();
    if (!view)
        return false;
    const QString path = ModalRunner::instance().saveFileName(
        this, QStringLiteral("Сохранить чертеж как PNG"),
        suggestedPath(view->document(), QStringLiteral("png")),
        QStringLiteral("Рисунки PNG (*.png)"));
    if (path.isEmpty())
        return false;
    const QByteArray png = pngBytes(view->document());
    const SaveOutcome saved = png.isEmpty()
                                  ? SaveOutcome{false, QStringLiteral("рисунок не построен")}
                                  : saveFileSafely(path, png);
    if (!saved) {
        msgBox(QStringLiteral("Рисунок не сохранен в %1:\n%2").arg(path, saved.error),
               MsgButtons::Ok, MsgIcon::Critical, kWindowTitle);
        return false;
    }
    return true;
}

// For an unsaved drawing, Cancel, or a Yes whose save-as fails or is cancelled, keeps the drawing
// open; No closes it without saving. The close runs under trapVoid with the window's title.
void frmCadDrawings::closeCurrentDrawing()
{
    DrawingView* view = currentView();
    if (!view)
        return;
    AcadDocument& document = view->document();
    if (!document.Saved()) {
        const MsgAnswer answer = msgBox(saveChangesQuestion(document), MsgButtons::YesNoCancel,
                                        MsgIcon::Question, kWindowTitle);
        if (answer == MsgAnswer::Cancel || (answer == MsgAnswer::Yes && !saveDrawingAs(document, this)))
            return;
    }
    trapVoid(Messages::instance(), kWindowTitle.toStdString(), [&] { document.Close(); });
}

// False when the dialog is cancelled or the application no longer exists; otherwise the result of
// opening under trapVoid.
bool frmCadDrawings::openDxf()
{
    const QString path = ModalRunner::instance().openFileName(
        this, QStringLiteral("Открыть чертеж DXF"), QString(), kDxfFilter);
    const auto app = application_.lock();
    if (path.isEmpty() || !app)
        return false;
    return trapVoid(Messages::instance(), kWindowTitle.toStdString(),
                    [&] { app->Documents().Open(path.toStdString()); });
}

// A second pick is not started while one runs. The document is held by a shared reference for the
// whole pick. The pick runs an event loop, so self tells whether the window still exists
// afterwards. No counts, when the pick raised, clear the report list.
void frmCadDrawings::selectObjects()
{
    DrawingView* view = currentView();
    if (!view || view->isPicking())
        return;
    const ObjRef<AcadDocument> document = view->document().shared_from_this();
    dockReport->show();
    const QPointer<frmCadDrawings> self(this);
    std::optional<PickCounts> counts;
    trapVoid(Messages::instance(), kWindowTitle.toStdString(),
             [&] { counts = pickUsableEntities(*document); });
    if (!self)
        return; // the window was closed while the user picked
    if (!counts) {
        lstReportList->clear();
        return;
    }
    showPickReport(*lstReportList, *counts);
}

// While the application runs, closing asks about every unsaved drawing; a cancel keeps the window.
// Otherwise the whole application is ended. Once the application has quit, the window just closes.
void frmCadDrawings::closeEvent(QCloseEvent* event)
{
    const auto app = application_.lock();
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

// The callback stores the entities and quits the loop. If the loop returns any other way, picked
// stays empty. guard tells whether the view survived. cancelPick then runs the callback while the
// locals it refers to still exist, so no later call can reach them.
std::vector<std::shared_ptr<AcadEntity>> pickInWindow(frmCadDrawings& window, AcadDocument& document)
{
    DrawingView* view = window.showDrawing(document);
    window.raise();
    window.activateWindow();
    const QPointer<DrawingView> guard(view);
    QEventLoop loop;
    std::vector<std::shared_ptr<AcadEntity>> picked;
    bool ended = false;
    view->startPick([&](std::vector<std::shared_ptr<AcadEntity>> entities) {
        picked = std::move(entities);
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    if (!ended && guard)
        guard->cancelPick(); // the program is ending
    return picked;
}

frmCadDrawings* drawingsWindow()
{
    return shownWindow().data();
}

// False when the dialog is cancelled; otherwise the result of saving under trapVoid with the
// window's title.
bool saveDrawingAs(AcadDocument& document, QWidget* parent)
{
    const QString path = ModalRunner::instance().saveFileName(
        parent, QStringLiteral("Сохранить чертеж как DXF"),
        suggestedPath(document, QStringLiteral("dxf")), kDxfFilter);
    if (path.isEmpty())
        return false;
    return trapVoid(Messages::instance(), kWindowTitle.toStdString(),
                    [&] { saveDrawingDxf(document, path); });
}

// The list of drawings is copied first. The first Cancel, or a Yes whose save fails or is
// cancelled, stops at once, and the drawings saved before it stay saved. No skips a drawing. The
// dialogs open over the shown window, or over nothing when there is none.
bool askToSaveDrawings(AcadApplication& application)
{
    const auto documents = application.Documents().items();
    for (const auto& document : documents) {
        if (document->Saved())
            continue;
        const MsgAnswer answer = msgBox(saveChangesQuestion(*document), MsgButtons::YesNoCancel,
                                        MsgIcon::Question, kWindowTitle);
        if (answer == MsgAnswer::Cancel)
            return false;
        if (answer == MsgAnswer::Yes && !saveDrawingAs(*document, drawingsWindow()))
            return false;
    }
    return true;
}

} // namespace pellidor
