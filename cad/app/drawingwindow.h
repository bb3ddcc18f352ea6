// The window "Чертежи САПР" (CAD drawings): one tab per drawing of the
// drawing application, each a view that shows the drawing y upwards, zooms to
// its extents, pans with a dragging mouse and zooms with the wheel; the
// drawings can be saved as DXF and as PNG, DXF drawings opened, and entities
// picked on screen with a rubber band, the report of a pick shown in the list
// lstReportList. It is a view over the application's model and holds no
// drawing data of its own. Its texts are Russian.
#pragma once

#include "cadmodel.h"
#include "drawingrender.h"

#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDockWidget;
class QListWidget;
class QRubberBand;
class QTabWidget;

namespace pellidor {

class DrawingView : public QWidget {
    Q_OBJECT
public:
    DrawingView(std::shared_ptr<AcadDocument> document, QWidget* parent = nullptr);
    ~DrawingView() override;
    AcadDocument& document() const { return *document_; }
    const ViewTransform& transform() const { return view_; }
    void zoomExtents();
    // Zooms by factor about a point of the view, which stays where it is.
    void zoomAt(const QPointF& screen, double factor);
    void panBy(const QPointF& pixels);

    // Picking: each rubber band (a click takes the nearest entity) adds to
    // the pick, Enter or the right button ends it and hands the entities to
    // done, Escape ends it with none. Hiding the view ends it with none too.
    using PickDone = std::function<void(std::vector<std::shared_ptr<AcadEntity>>)>;
    void startPick(PickDone done);
    void cancelPick();
    bool isPicking() const { return static_cast<bool>(pickDone_); }
    const std::vector<std::shared_ptr<AcadEntity>>& picked() const { return picked_; }

signals:
    // What the pick holds so far, for the status bar; empty when it ended.
    void pickStatus(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void finishPick(bool keep);
    void takeBand(const QPointF& from, const QPointF& to);

    std::shared_ptr<AcadDocument> document_;
    ViewTransform view_;
    bool userMoved_ = false;
    bool dragging_ = false;
    QPointF lastDrag_;
    PickDone pickDone_;
    std::vector<std::shared_ptr<AcadEntity>> picked_;
    QRubberBand* band_ = nullptr;
    QPointF bandStart_;
};

class frmCadDrawings : public QMainWindow {
    Q_OBJECT
public:
    explicit frmCadDrawings(std::shared_ptr<AcadApplication> application,
                            QWidget* parent = nullptr);
    // The size the window opens at.
    static constexpr QSize kDefaultSize{1000, 650};

    void addDrawing(const std::shared_ptr<AcadDocument>& document);
    void removeDrawing(const AcadDocument& document);
    void refreshDrawing(const AcadDocument& document);
    // Brings the drawing's tab to the front and fits it.
    void showZoomed(const AcadDocument& document);
    // Brings the drawing's tab to the front, adding one when it has none.
    DrawingView* showDrawing(AcadDocument& document);
    DrawingView* viewOf(const AcadDocument& document) const;
    DrawingView* currentView() const;

    // Ask for a file name; false when the user cancels or it cannot be written.
    bool saveCurrentAsDxf();
    bool saveCurrentAsPng();
    // Closes the front drawing, asking first when it is unsaved.
    void closeCurrentDrawing();
    // Asks for a DXF file and opens it as a new drawing; a file that cannot
    // be read is the error report.
    bool openDxf();
    // Lets the user pick entities of the front drawing and reports in
    // lstReportList which of them the program can use.
    void selectObjects();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::weak_ptr<AcadApplication> application_;
    QTabWidget* tabDrawings;
    QAction* mnuOpenDxf;
    QAction* mnuSaveDxf;
    QAction* mnuSavePng;
    QAction* mnuCloseDrawing;
    QAction* mnuZoomExtents;
    QAction* mnuExit;
    QAction* mnuSelectObjects;
    QDockWidget* dockReport;
    QListWidget* lstReportList;
};

// Presents a started application in the window "Чертежи САПР" (CAD drawings).
std::unique_ptr<DrawingObserver> makeDrawingWindowPresenter(
    const std::shared_ptr<AcadApplication>& application);

// Lets the user pick entities of the drawing in the window: blocks in a
// local event loop until the pick ends.
std::vector<std::shared_ptr<AcadEntity>> pickInWindow(frmCadDrawings& window,
                                                      AcadDocument& document);

// The window of the running application, when it is shown.
frmCadDrawings* drawingsWindow();

// Asks for each unsaved drawing whether to save it and saves it; false when
// the user cancels.
bool askToSaveDrawings(AcadApplication& application);

// Saves one drawing after asking for its file name; false when cancelled or
// not written (the error is shown).
bool saveDrawingAs(AcadDocument& document, QWidget* parent);

} // namespace pellidor
