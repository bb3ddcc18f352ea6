// The CAD wrapper class: connecting to the drawing application, its services
// for documents, dictionaries, extended data and selection sets, preparing a
// new drawing and the five primitives that draw the schemes' members, texts,
// lines and dimensions. The class keeps nothing between calls; each member
// works on its arguments and reports its own failures.
#pragma once

#include "cadmodel.h"

#include <functional>
#include <string>

class QWidget;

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

    // ---- Documents, dictionaries, selection sets, extended data -------------
    // None of these raises an error: a failure gives the empty reference or
    // False, and some show a message titled with the member's name.

    // The active drawing when useActive is set (the file name is then not
    // used), else the drawing file opened, read-only when asked.
    ObjRef<AcadDocument> GetACADDocument(const ObjRef<AcadApplication>& application,
                                         const std::string& fileName, bool readOnly,
                                         bool useActive);
    // Closes every drawing, discarding its changes; False when one would not
    // close (the rest stay open).
    bool CloseAll(const ObjRef<AcadApplication>& application);
    ObjRef<AcadDictionary> GetOrCreateACADDictionary(const std::string& name,
                                                     const ObjRef<AcadDocument>& document);
    ObjRef<AcadXRecord> GetOrCreateXRecord(const ObjRef<AcadDictionary>& dictionary,
                                           const std::string& key);
    // Deletes the program's sets of an earlier pick, lets the user pick
    // entities on screen into "OnScreenEntitys" (with a number after it when
    // the drawing holds other sets) and returns that set; the empty reference
    // when nothing was picked.
    ObjRef<AcadSelectionSet> GetAutoCADSelectionSet(const ObjRef<AcadDocument>& document);
    // Copies the entities of the kinds the program can use into the new set
    // "NewOnScreenEntitys" and reports the counts in the list box
    // lstReportList of the window; red, with the usable kinds, when none was.
    ObjRef<AcadSelectionSet> FilterSelectionSet(const ObjRef<AcadDocument>& document,
                                                const ObjRef<AcadSelectionSet>& selection,
                                                QWidget* window);
    // The pair goes on to every entity of the set unchanged.
    void SetXData(const ObjRef<AcadSelectionSet>& selection, XDataValues& values,
                  XDataCodes& codes);
    // An application name that is empty or one blank reads every application's data.
    void GetXData(const ObjRef<AcadEntity>& entity, XDataValues& values, XDataCodes& codes,
                  const std::string& appName);
    // On a failure both come back empty.
    void GetXRecordData(const ObjRef<AcadXRecord>& record, XDataValues& values, XDataCodes& codes);
    bool SetXRecordData(const ObjRef<AcadXRecord>& record, XDataValues values, XDataCodes codes);
    // Room for more extended data is not checked: always True.
    bool CheckXDataSpace(const ObjRef<AcadEntity>& entity, const XDataValues& values);
    ObjRef<AcadDocument> TryGetActivDraw(const ObjRef<AcadApplication>& application);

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

private:
    // The entity classes the program can use from a pick.
    bool IsValidACADObject(std::string className);
    // A new set under the base name, or under the base name and a random
    // number when the drawing holds other sets.
    ObjRef<AcadSelectionSet> CreateUniqueSelectionSet(const ObjRef<AcadSelectionSets>& sets,
                                                      const std::string& baseName);
};

// Where the numbers after a pick set's name come from: a source of numbers
// r with 0 <= r < 1. Tests install their own; an empty function restores the
// generator seeded from the clock.
void setSelectionSetNameSource(std::function<double()> source);

// The labels the primitives write: a number rounded to two decimals in the
// regional format, a length label and a section label.
std::string twoDecimalLabel(double value);
std::string lengthLabel(double lengthMetres);
std::string sectionLabel(const std::string& section, bool paired);

} // namespace pellidor
