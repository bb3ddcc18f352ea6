// The CAD export command of the report editor.
#include "cadexport.h"

#include "cadapp.h"
#include "messages.h"
#include "schemes.h"

namespace pellidor {

namespace {

clsAutoCAD& wrapper(CadCommandFields& fields)
{
    if (!fields.ACAD)
        fields.ACAD = std::make_unique<clsAutoCAD>();
    return *fields.ACAD;
}

// The fields and the window hooks of an editor wired through functions.
class FunctionHost final : public CadCommandHost {
public:
    FunctionHost(std::function<void(const QString&)> setPanel, std::function<QWidget*()> window)
        : setPanel_(std::move(setPanel)), window_(std::move(window))
    {
    }
    void setStatusPanel1(const QString& text) override
    {
        if (setPanel_)
            setPanel_(text);
    }
    QWidget* window() override { return window_ ? window_() : nullptr; }
    CadCommandFields& cadFields() override { return fields_; }

private:
    std::function<void(const QString&)> setPanel_;
    std::function<QWidget*()> window_;
    CadCommandFields fields_;
};

} // namespace

void mnuFileAutoCAD_Click(CadCommandHost& host, const ReportCopies& copies)
{
    MessageSink& sink = Messages::instance();
    CadCommandFields& f = host.cadFields();
    DrawingServer::setWindowParent(host.window());
    f.AcadApp = wrapper(f).GetOrCreateACADObject();
    if (f.AcadApp.isNothing()) {
        host.setStatusPanel1(QString::fromUtf8(kNoCadConnect));
        sink.show(kNoCadConnect, kApplicationTitle, MsgIcon::Critical);
        return;
    }
    trapVoid(sink, "mnuFileAutoCAD_Click", [&] {
        f.AcadApp->setVisible(true);
        host.setStatusPanel1(QString::fromUtf8(kCadConnected));
        f.AcadDoc = f.AcadApp->Documents().Add();
        wrapper(f).SetupDrawing(f.AcadDoc);
        DrawForceScheme(copies.ReportInput, copies.ReportResult, f.AcadDoc->ModelSpace());
        DrawGeometryScheme(copies.ReportInput, copies.ReportResult, copies.ReportSections,
                           f.AcadDoc->ModelSpace());
        f.AcadDoc->Application()->ZoomExtents();
    });
}

std::function<void()> makeAutoCADCommand(std::function<void(const QString&)> setStatusPanel1,
                                         std::function<QWidget*()> window,
                                         std::function<const ReportCopies&()> copies)
{
    auto host = std::make_shared<FunctionHost>(std::move(setStatusPanel1), std::move(window));
    return [host, copies = std::move(copies)] { mnuFileAutoCAD_Click(*host, copies()); };
}

} // namespace pellidor
