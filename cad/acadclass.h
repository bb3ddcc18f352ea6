// The CAD wrapper class: connecting to the drawing application, preparing a
// new drawing and the five primitives that draw the schemes' members, texts,
// lines and dimensions. The class keeps nothing between calls; each member
// works on its arguments and reports its own failures.
#pragma once

#include "drawingmodel.h"

#include <string>

namespace pellidor {

// The class keeps no fields; its messages go through the program's one
// messages service.
class clsAutoCAD {
public:

    // ---- Connection ---------------------------------------------------------
    // The running drawing application, or no object.
    ObjRef<AcadApplication> GetACADObject();
    // The running drawing application, else a newly started one, or no object.
    ObjRef<AcadApplication> GetOrCreateACADObject();

    // ---- Primitives ---------------------------------------------------------
    // A member line (layer "Main") with its force rounded to two decimals,
    // centred on the line's middle and standing on it (layer "Dimension").
    void DrawLineAndText(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& StartPoint,
                         const PointArray& EndPoint, double ForceVal, double angle, double Hight,
                         ObjRef<AcadLine>& objACADLine, ObjRef<AcadText>& objACADText);
    // A member line with its length ("L = 6,00 м ") hanging under its middle
    // and its section label ("2 * " before a paired section) standing on it;
    // hands back the line and the section label.
    void DrawLineAnd2Text(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& StartPoint,
                          const PointArray& EndPoint, double LenVal, const std::string& SecString,
                          double angle, double Hight, bool dual, ObjRef<AcadLine>& objACADLine,
                          ObjRef<AcadText>& objACADText);
    // A rotated linear dimension on the layer "Dimension"; objDim is set only
    // when the dimension was made and put on its layer.
    void DrawDimension(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& ExtPoint1,
                       const PointArray& ExtPoint2, const PointArray& TextPoint, double angle,
                       ObjRef<AcadDimRotated>& objDim);
    // A text standing centred on its point (layer "Dimension").
    void DrawText(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& TextPoint,
                  const std::string& TextVal, double angle, double Hight,
                  ObjRef<AcadText>& objACADText);
    // A bare line on the layer "Main".
    void DrawLine(const ObjRef<AcadModelSpace>& ACADMSpace, const PointArray& StartPoint,
                  const PointArray& EndPoint, ObjRef<AcadLine>& objACADLine);

    // ---- Set-up -------------------------------------------------------------
    // The layers "Main" (current) and "Dimension", the text style
    // "Dimensional", the dimension style "VeskDim" and the dimension
    // variables. Traps nothing: the first failing step ends it.
    void SetupDrawing(const ObjRef<AcadDocument>& ACADDocument);
};

// The labels the primitives write: a number rounded to two decimals in the
// regional format, a length label and a section label.
std::string twoDecimalLabel(double value);
std::string lengthLabel(double lengthMetres);
std::string sectionLabel(const std::string& section, bool paired);

} // namespace pellidor
