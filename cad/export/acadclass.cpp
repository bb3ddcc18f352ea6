// The CAD wrapper class: connection, drawing set-up and primitives.
#include "acadclass.h"

#include "cadapp.h"
#include "resumenext.h"
#include "numtext.h"
#include "messages.h"

#include <optional>

namespace pellidor {

namespace {

// Draws the schemes' members, labels and dimensions into a model space and prepares a new
// drawing's layers, styles and dimension variables. The line and text primitives go through
// Primitive, which runs each application call as a step of a ResumeNext and reports a pending
// error once per creation or placement, titled kPrimitivesTitle. DrawDimension instead checks its
// points and the space itself and hands any raised error to trapVoid under kDimensionTitle. Each
// public member builds its own Primitive, so no pending error carries from one member call to the
// next. The label helpers turn numbers and section names into the texts the primitives write.
constexpr const char* kPrimitivesTitle = "ACADClass";
constexpr const char* kDimensionTitle = "AutoCAD Class";
constexpr const char* kLineNotMade = "Не удалось создать линию по указанным координатам!";
constexpr const char* kTextNotMade = "Не удалось создать текст по указанным координатам!";
constexpr const char* kTextNotPlaced = "Не удалось задать тексту точку вставки!";
constexpr const char* kBadDimensionPoints = "Некорректно заданы точки простановки размера";
constexpr const char* kNoSpace = "Не передана ссылка на пространство модели";
constexpr const char* kMainLayer = "Main";
constexpr const char* kDimensionLayer = "Dimension";

// The primitives' own error form: no blank before "Err #".
std::string primitiveErrorText(const RunError& error)
{
    // Example: error 5 with description "x" gives "Err # 5 err discription : x".
    return "Err # " + std::to_string(error.number()) + " err discription : " + error.description();
}

// One instance is meant for one member call: run_ keeps a pending error between its methods, so an
// unchecked failure in line() would be seen by the next creationCheck on the same instance.
class Primitive {
public:
    explicit Primitive(MessageSink& sink) : sink_(sink) {}

    // After a creation call: a pending error is reported, by the creation
    // message when the call made nothing.
    template <class T>
    void creationCheck(const ObjRef<T>& made, const char* notMadeMessage)
    {
        // No pending error means nothing is reported, even when the call returned no object.
        if (!run_.failed())
            return;
        // A made object with an error still pending gets the error's own text; no object gets the
        // fixed creation message instead.
        report(made ? primitiveErrorText(run_.error()) : std::string(notMadeMessage));
        run_.clear();
    }

    ObjRef<AcadLine> line(const ObjRef<AcadModelSpace>& space, const PointArray& start,
                          const PointArray& end)
    {
        ObjRef<AcadLine> made;
        run_.step([&] { made = space->AddLine(start, end); });
        // The creation is checked before the layer step, so a layer failure is not reported here
        // and stays pending in run_.
        creationCheck(made, kLineNotMade);
        if (made)
            run_.step([&] { made->setLayer(kMainLayer); });
        return made;
    }

    // A text at its point, aligned there and turned; nothing more when the
    // application made no text.
    ObjRef<AcadText> text(const ObjRef<AcadModelSpace>& space, const std::string& value,
                          const PointArray& at, double height, int alignment, double angle)
    {
        ObjRef<AcadText> made;
        run_.step([&] { made = space->AddText(value, at, height); });
        creationCheck(made, kTextNotMade);
        // Without a text there is nothing to align, turn or put on a layer.
        if (!made)
            return made;
        run_.step([&] { made->setAlignment(alignment); });
        run_.step([&] { made->setRotation(angle); });
        run_.step([&] { made->setTextAlignmentPoint(at); });
        run_.step([&] { made->setLayer(kDimensionLayer); });
        // The four placement steps are checked together, so one message covers a failure in any of
        // them.
        if (run_.failed()) {
            run_.clear();
            report(kTextNotPlaced);
        }
        return made;
    }

    // The mean of two points, coordinate by coordinate, in a point of its own.
    PointArray midPoint(const PointArray& a, const PointArray& b)
    {
        // The result starts at the origin, so a coordinate whose step fails stays 0.
        PointArray m(0.0, 0.0, 0.0);
        for (int i = 0; i <= 2; ++i)
            run_.step([&] { m[i] = (a[i] + b[i]) / 2; });
        return m;
    }

private:
    void report(const std::string& text) { sink_.show(text, kPrimitivesTitle, MsgIcon::Critical); }

    MessageSink& sink_;
    ResumeNext run_;
};

bool hasPointBounds(const PointArray& p)
{
    // A point must hold exactly the three coordinates indexed 0 to 2.
    return p.lowerBound() == 0 && p.upperBound() == 2;
}

void setUpLayer(AcadLayer& layer, int lineweight)
{
    // Each property is set explicitly, whatever state a layer of that name already had.
    layer.setFreeze(false);
    layer.setLayerOn(true);
    layer.setLinetype("CONTINUOUS");
    layer.setLineweight(lineweight);
    layer.setLock(false);
    layer.setPlottable(true);
}

} // namespace

std::string twoDecimalLabel(double value)
{
    // The value's default text read back: the label rounds the number the
    // report writes, not the value behind it.
    return formatFixed(StrToDouble(formatNumber(value)), 2, Grouping::Thousands);
}

std::string lengthLabel(double lengthMetres)
{
    return "L = " + twoDecimalLabel(lengthMetres) + " м ";
}

std::string sectionLabel(const std::string& section, bool paired)
{
    // Example: section "I20" paired gives "2 * I20"; unpaired it stays "I20".
    return paired ? "2 * " + section : section;
}

ObjRef<AcadApplication> clsAutoCAD::GetACADObject()
{
    try {
        // Only a RunError is turned into the empty reference; any other exception leaves the
        // member.
        return DrawingServer::GetObject(kCadProgId);
    } catch (const RunError&) {
        return {};
    }
}

ObjRef<AcadApplication> clsAutoCAD::GetOrCreateACADObject()
{
    try {
        // Attaching to a running application is tried first; a new one is started only when that
        // fails.
        return DrawingServer::GetObject(kCadProgId);
    } catch (const RunError&) {
    }
    try {
        return startDrawingApplication(kCadProgId);
    } catch (const RunError&) {
        return {};
    }
}

void clsAutoCAD::DrawLineAndText(const ObjRef<AcadModelSpace>& ACADMSpace,
                                 const PointArray& StartPoint, const PointArray& EndPoint,
                                 double ForceVal, double angle, double Hight,
                                 ObjRef<AcadLine>& objACADLine, ObjRef<AcadText>& objACADText)
{
    Primitive p(Messages::instance());
    const ObjRef<AcadLine> line = p.line(ACADMSpace, StartPoint, EndPoint);
    // The label sits at the line's middle even when the line was not made, since the midpoint is
    // worked out from the given points.
    const PointArray M = p.midPoint(StartPoint, EndPoint);
    const ObjRef<AcadText> text =
        p.text(ACADMSpace, twoDecimalLabel(ForceVal), M, Hight, AlignBottomCenter, angle);
    objACADLine = line;
    objACADText = text;
}

void clsAutoCAD::DrawLineAnd2Text(const ObjRef<AcadModelSpace>& ACADMSpace,
                                  const PointArray& StartPoint, const PointArray& EndPoint,
                                  double LenVal, const std::string& SecString, double angle,
                                  double Hight, bool dual, ObjRef<AcadLine>& objACADLine,
                                  ObjRef<AcadText>& objACADText)
{
    Primitive p(Messages::instance());
    const ObjRef<AcadLine> line = p.line(ACADMSpace, StartPoint, EndPoint);
    const PointArray M = p.midPoint(StartPoint, EndPoint);
    // This length label is not handed back; only the line and the section label reach the caller.
    p.text(ACADMSpace, lengthLabel(LenVal), M, Hight, AlignTopCenter, angle);
    const ObjRef<AcadText> section =
        p.text(ACADMSpace, sectionLabel(SecString, dual), M, Hight, AlignBottomCenter, angle);
    objACADLine = line;
    objACADText = section;
}

void clsAutoCAD::DrawDimension(const ObjRef<AcadModelSpace>& ACADMSpace,
                               const PointArray& ExtPoint1, const PointArray& ExtPoint2,
                               const PointArray& TextPoint, double angle,
                               ObjRef<AcadDimRotated>& objDim)
{
    MessageSink& sink = Messages::instance();
    trapVoid(sink, kDimensionTitle, [&] {
        // A bad point or a missing space ends the member with a message and leaves objDim
        // untouched.
        if (!hasPointBounds(ExtPoint1) || !hasPointBounds(ExtPoint2) || !hasPointBounds(TextPoint)) {
            sink.show(kBadDimensionPoints, kDimensionTitle, MsgIcon::Critical);
            return;
        }
        if (ACADMSpace.isNothing()) {
            sink.show(kNoSpace, kDimensionTitle, MsgIcon::Critical);
            return;
        }
        const ObjRef<AcadDimRotated> dim =
            ACADMSpace->AddDimRotated(ExtPoint1, ExtPoint2, TextPoint, angle);
        // objDim is assigned only after the layer is set, so a failure in either leaves the
        // caller's reference as it was.
        dim->setLayer(kDimensionLayer);
        objDim = dim;
    });
}

void clsAutoCAD::DrawText(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& TextPoint,
                          const std::string& TextVal, double angle, double Hight,
                          ObjRef<AcadText>& objACADText)
{
    Primitive p(Messages::instance());
    objACADText = p.text(ACADMSpace, TextVal, TextPoint, Hight, AlignBottomCenter, angle);
}

void clsAutoCAD::DrawLine(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& StartPoint,
                          const PointArray& EndPoint, ObjRef<AcadLine>& objACADLine)
{
    Primitive p(Messages::instance());
    objACADLine = p.line(ACADMSpace, StartPoint, EndPoint);
}

void clsAutoCAD::SetupDrawing(const ObjRef<AcadDocument>& ACADDocument)
{
    AcadDocument& doc = *ACADDocument;
    const ObjRef<AcadLayer> main = doc.Layers().Add(kMainLayer);
    // Lineweights: 50 for the member lines on "Main", 13 for the labels and dimensions on
    // "Dimension".
    setUpLayer(*main, 50);
    // "Main" becomes the current layer; "Dimension" is created but not made current.
    doc.setActiveLayer(main);

    const ObjRef<AcadLayer> dimension = doc.Layers().Add(kDimensionLayer);
    setUpLayer(*dimension, 13);

    const ObjRef<AcadTextStyle> style = doc.TextStyles().Add("Dimensional");
    style->setObliqueAngle(0.262);
    style->setWidth(0.55);
    doc.setActiveTextStyle(style);

    const ObjRef<AcadDimStyle> dimStyle = doc.DimStyles().Add("VeskDim");
    doc.setActiveDimStyle(dimStyle);

    // DIMTXSTY names the text style made just above, so it must be created first; DIMBLK gets an
    // empty name.
    const std::pair<const char*, SysVarValue> variables[] = {
        {"DIMSCALE", 20}, {"DIMDLI", 10}, {"DIMEXE", 1}, {"DIMEXO", 1},
        {"DIMDEC", 0},    {"DIMGAP", 1},  {"DIMTIH", 0}, {"DIMTAD", 1},
        {"DIMTXT", 5},    {"DIMASZ", 4},  {"DIMTXSTY", std::string("Dimensional")},
        {"DIMBLK", std::string()}};
    // The variables are written through the document, not through the style object, while
    // "VeskDim" is the active dimension style.
    for (const auto& [name, value] : variables)
        doc.SetVariable(name, value);
    doc.setActiveDimStyle(dimStyle);
}

} // namespace pellidor
