// The drawing application's model: the application with its drawings, each
// drawing with its tables (layers, linetypes, text and dimension styles,
// registered applications), its dimension variables and the lines, texts and
// rotated dimensions of its model space with their extended data, its named
// dictionaries and selection sets (documentdata.h). Plain classes: the window
// that shows them and the DXF writer that saves them only read them. Members
// keep the names the automation clients call them by; they refuse what a CAD
// program refuses and raise the model's run-time errors.
#pragma once

#include "dimgeometry.h"
#include "drawingobjects.h"
#include "xdata.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pellidor {

class AcadApplication;
class AcadDocument;
class AcadDictionaries;
class AcadSelectionSets;
class DxfDrawingBuilder;

using Handle = std::uint32_t;

// Base of everything that belongs to one drawing.
class DrawingObject {
public:
    virtual ~DrawingObject() = default;
    Handle handle() const { return handle_; }
    // The drawing; raises "Object was erased" once it has been closed.
    AcadDocument& document() const;

protected:
    DrawingObject(std::weak_ptr<AcadDocument> document, Handle handle)
        : document_(std::move(document)), handle_(handle)
    {
    }
    // Raises a fault planned for the member, then marks the drawing changed
    // once the caller's change is made (see changed()).
    void check(std::string_view member) const;
    void changed() const;

private:
    std::weak_ptr<AcadDocument> document_;
    Handle handle_;
};

// ---- Tables ---------------------------------------------------------------

class AcadLinetype : public DrawingObject {
public:
    AcadLinetype(std::weak_ptr<AcadDocument> d, Handle h, std::string name)
        : DrawingObject(std::move(d), h), name_(std::move(name))
    {
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

class AcadLayer : public DrawingObject {
public:
    AcadLayer(std::weak_ptr<AcadDocument> d, Handle h, std::string name)
        : DrawingObject(std::move(d), h), name_(std::move(name))
    {
    }
    const std::string& Name() const { return name_; }
    bool Freeze() const { return freeze_; }
    void setFreeze(bool value);
    bool LayerOn() const { return on_; }
    void setLayerOn(bool value);
    // The name of an existing linetype (any case); stored as the table spells it.
    const std::string& Linetype() const { return linetype_; }
    void setLinetype(const std::string& name);
    // In hundredths of a millimetre: one of the standard weights, or -1 by
    // layer, -2 by block, -3 the default.
    int Lineweight() const { return lineweight_; }
    void setLineweight(int value);
    bool Lock() const { return lock_; }
    void setLock(bool value);
    bool Plottable() const { return plottable_; }
    void setPlottable(bool value);
    int Color() const { return 7; }

private:
    std::string name_;
    bool freeze_ = false, on_ = true, lock_ = false, plottable_ = true;
    std::string linetype_ = "Continuous";
    int lineweight_ = -3;
};

class AcadTextStyle : public DrawingObject {
public:
    AcadTextStyle(std::weak_ptr<AcadDocument> d, Handle h, std::string name)
        : DrawingObject(std::move(d), h), name_(std::move(name))
    {
    }
    const std::string& Name() const { return name_; }
    // Slant of the characters, rad, within ±85°.
    double ObliqueAngle() const { return oblique_; }
    void setObliqueAngle(double radians);
    // Width factor of the characters, 0.01 to 100.
    double Width() const { return width_; }
    void setWidth(double factor);
    // Fixed height; 0 lets every text choose its own.
    double Height() const { return 0.0; }
    const std::string& FontFile() const { return font_; }

private:
    std::string name_;
    double oblique_ = 0.0;
    double width_ = 1.0;
    std::string font_ = "txt";
};

class AcadDimStyle : public DrawingObject {
public:
    AcadDimStyle(std::weak_ptr<AcadDocument> d, Handle h, std::string name, DimValues values)
        : DrawingObject(std::move(d), h), name_(std::move(name)), values_(std::move(values))
    {
    }
    const std::string& Name() const { return name_; }
    // The style's dimension variables; the drawing's system variables of the
    // DIM family read and write those of its current style.
    const DimValues& values() const { return values_; }
    DimValues& values() { return values_; }

private:
    std::string name_;
    DimValues values_;
};

class AcadRegisteredApplication : public DrawingObject {
public:
    AcadRegisteredApplication(std::weak_ptr<AcadDocument> d, Handle h, std::string name)
        : DrawingObject(std::move(d), h), name_(std::move(name))
    {
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// A table of named records; names compare without regard to case.
template <class T>
class SymbolTable {
public:
    using Factory = std::function<std::shared_ptr<T>(const std::string& name)>;
    SymbolTable(std::string memberPrefix, Factory factory)
        : prefix_(std::move(memberPrefix)), factory_(std::move(factory))
    {
    }
    // The record of that name, a new one when there is none.
    ObjRef<T> Add(const std::string& name);
    // The record of that name; raises "Key not found" when there is none.
    ObjRef<T> Item(const std::string& name) const;
    // The record of that name, or no object.
    ObjRef<T> find(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::shared_ptr<T>>& items() const { return items_; }
    void setFaults(std::function<void(std::string_view)> check) { check_ = std::move(check); }

private:
    std::string prefix_;
    Factory factory_;
    std::function<void(std::string_view)> check_;
    std::vector<std::shared_ptr<T>> items_;
};

// ---- Entities -------------------------------------------------------------

class AcadEntity : public DrawingObject {
public:
    // The entity's class name ("AcDbLine", "AcDbText", "AcDbRotatedDimension").
    virtual std::string ObjectName() const = 0;
    const std::string& Layer() const { return layer_; }
    // The name of an existing layer; raises "Key not found" otherwise.
    void setLayer(const std::string& name);

    // Extended data: the pair starts with a 1001 group naming an application
    // and replaces the data of each application it names (a name alone
    // removes it); the applications are registered in the drawing. Refuses
    // what xdataGroups refuses and more than kMaxXDataBytes in all.
    void SetXData(const XDataCodes& codes, const XDataValues& values);
    // The data of one application (any case), or of all when the name is
    // empty; each application's part starts with its 1001 group.
    void GetXData(const std::string& appName, XDataCodes& codes, XDataValues& values) const;
    const std::vector<XDataGroup>& xdata() const { return xdata_; }

protected:
    AcadEntity(std::weak_ptr<AcadDocument> d, Handle h, std::string layer)
        : DrawingObject(std::move(d), h), layer_(std::move(layer))
    {
    }

private:
    friend class DxfDrawingBuilder;
    std::string layer_;
    std::vector<XDataGroup> xdata_;
};

class AcadLine : public AcadEntity {
public:
    AcadLine(std::weak_ptr<AcadDocument> d, Handle h, std::string layer, Point3 start, Point3 end)
        : AcadEntity(std::move(d), h, std::move(layer)), start_(start), end_(end)
    {
    }
    std::string ObjectName() const override { return "AcDbLine"; }
    const Point3& StartPoint() const { return start_; }
    const Point3& EndPoint() const { return end_; }

private:
    Point3 start_, end_;
};

class AcadText : public AcadEntity {
public:
    AcadText(std::weak_ptr<AcadDocument> d, Handle h, std::string layer, std::string text,
             Point3 insertion, double height, const AcadTextStyle& style);
    std::string ObjectName() const override { return "AcDbText"; }
    const std::string& TextString() const { return text_; }
    const Point3& InsertionPoint() const { return insertion_; }
    double Height() const { return height_; }
    // One of the sixteen alignments (TextAlignment).
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    double Rotation() const { return rotation_; }
    void setRotation(double radians);
    // The point the alignment refers to.
    const Point3& TextAlignmentPoint() const { return alignmentPoint_; }
    void setTextAlignmentPoint(const PointArray& point);
    const std::string& StyleName() const { return style_; }
    double ScaleFactor() const { return widthFactor_; }
    double ObliqueAngle() const { return oblique_; }

private:
    friend class DxfDrawingBuilder;
    std::string text_;
    Point3 insertion_, alignmentPoint_;
    double height_;
    int alignment_ = AlignLeft;
    double rotation_ = 0.0;
    std::string style_;
    double widthFactor_, oblique_;
};

// The dimension's own values over those of its style, each once it is set.
struct DimOverrides {
    std::optional<std::string> textStyle;
    std::optional<double> arrow, gap, textHeight, scale;
    std::optional<int> textInsideHorizontal, textInside, decimals;

    bool empty() const
    {
        return !textStyle && !arrow && !gap && !textHeight && !scale && !textInsideHorizontal &&
               !textInside && !decimals;
    }
};

class AcadDimRotated : public AcadEntity {
public:
    AcadDimRotated(std::weak_ptr<AcadDocument> d, Handle h, std::string layer, Point3 ext1,
                   Point3 ext2, Point3 dimLine, double rotation, std::string style)
        : AcadEntity(std::move(d), h, std::move(layer)), ext1_(ext1), ext2_(ext2),
          dimLine_(dimLine), rotation_(rotation), style_(std::move(style))
    {
    }
    std::string ObjectName() const override { return "AcDbRotatedDimension"; }
    const Point3& ExtLine1Point() const { return ext1_; }
    const Point3& ExtLine2Point() const { return ext2_; }
    const Point3& DimLinePoint() const { return dimLine_; }
    double Rotation() const { return rotation_; }
    const std::string& StyleName() const { return style_; }

    // Per-dimension properties; each refuses what the application refuses.
    std::string TextStyle() const { return values().textStyle; }
    void setTextStyle(const std::string& name);  // an existing text style
    void setArrowheadSize(double size);          // >= 0
    void setTextGap(double gap);
    void setTextHeight(double height);           // > 0
    void setScaleFactor(double factor);          // >= 0
    void setTextInsideAlign(bool horizontal);
    void setTextInside(bool inside);
    void setPrimaryUnitsPrecision(int decimals); // 0 to 8

    const DimOverrides& overrides() const { return overrides_; }
    // Its style's values with its own overrides.
    DimValues values() const;
    DimensionGeometry geometry() const;
    double Measurement() const { return geometry().measurement; }

private:
    Point3 ext1_, ext2_, dimLine_;
    double rotation_;
    std::string style_;
    DimOverrides overrides_;
};

// ---- The drawing ----------------------------------------------------------

class AcadModelSpace {
public:
    explicit AcadModelSpace(std::weak_ptr<AcadDocument> document) : document_(std::move(document)) {}
    ObjRef<AcadLine> AddLine(const PointArray& startPoint, const PointArray& endPoint);
    ObjRef<AcadText> AddText(const std::string& textString, const PointArray& insertionPoint,
                             double height);
    ObjRef<AcadDimRotated> AddDimRotated(const PointArray& extLine1Point,
                                         const PointArray& extLine2Point,
                                         const PointArray& dimLineLocation, double rotationAngle);
    ObjRef<AcadDocument> Document() const;
    int Count() const;
    ObjRef<AcadEntity> Item(int index) const; // from 0

private:
    AcadDocument& doc() const;
    std::weak_ptr<AcadDocument> document_;
};

// A system variable's value as the clients pass it.
using SysVarValue = std::variant<int, double, std::string>;

struct Extents {
    Point3 min{1e20, 1e20, 1e20};
    Point3 max{-1e20, -1e20, -1e20};
    bool empty() const { return min.x > max.x; }
    void add(const Point3& p);
};

// The box one entity of the drawing covers.
Extents extentsOf(const AcadDocument& document, const AcadEntity& entity);

class AcadDocument : public std::enable_shared_from_this<AcadDocument> {
public:
    // A new drawing of the application's template: layer "0", the linetypes
    // ByBlock, ByLayer and Continuous, the styles "Standard", the registered
    // application "ACAD".
    static std::shared_ptr<AcadDocument> create(std::weak_ptr<AcadApplication> application,
                                                 std::shared_ptr<FaultPlan> faults,
                                                 std::string name);

    const std::string& Name() const { return name_; }
    ObjRef<AcadModelSpace> ModelSpace();
    SymbolTable<AcadLayer>& Layers() { return layers_; }
    SymbolTable<AcadLinetype>& Linetypes() { return linetypes_; }
    SymbolTable<AcadTextStyle>& TextStyles() { return textStyles_; }
    SymbolTable<AcadDimStyle>& DimStyles() { return dimStyles_; }
    SymbolTable<AcadRegisteredApplication>& RegisteredApplications() { return appIds_; }
    const SymbolTable<AcadLayer>& Layers() const { return layers_; }
    const SymbolTable<AcadLinetype>& Linetypes() const { return linetypes_; }
    const SymbolTable<AcadTextStyle>& TextStyles() const { return textStyles_; }
    const SymbolTable<AcadDimStyle>& DimStyles() const { return dimStyles_; }
    const SymbolTable<AcadRegisteredApplication>& RegisteredApplications() const { return appIds_; }

    ObjRef<AcadLayer> ActiveLayer() const { return activeLayer_; }
    void setActiveLayer(const ObjRef<AcadLayer>& layer);
    ObjRef<AcadTextStyle> ActiveTextStyle() const { return activeTextStyle_; }
    void setActiveTextStyle(const ObjRef<AcadTextStyle>& style);
    ObjRef<AcadDimStyle> ActiveDimStyle() const { return activeDimStyle_; }
    void setActiveDimStyle(const ObjRef<AcadDimStyle>& style);

    // The dimension variables (DIMSCALE, DIMASZ, DIMEXO, DIMDLI, DIMEXE,
    // DIMTXT, DIMGAP, DIMTAD, DIMTIH, DIMTOH, DIMTIX, DIMDEC, DIMTXSTY,
    // DIMBLK) of the current dimension style. An unknown name, a value of
    // the wrong kind or out of range raises "Error setting system variable".
    void SetVariable(const std::string& name, const SysVarValue& value);
    SysVarValue GetVariable(const std::string& name) const;

    ObjRef<AcadApplication> Application() const;
    // No change since the drawing was made or last saved.
    bool Saved() const { return saved_; }
    // Closes the drawing without saving; its objects are erased.
    void Close();
    // The application's active drawing is this one.
    bool Active() const;
    // Opened read-only: it cannot be saved over its own file.
    bool ReadOnly() const { return readOnly_; }
    ObjRef<AcadDictionaries> Dictionaries();
    ObjRef<AcadSelectionSets> SelectionSets();

    // ---- Beyond the automation members ----------------------------------
    const std::vector<std::shared_ptr<AcadEntity>>& entities() const { return entities_; }
    Extents extents() const;
    // The view of the last zoom to extents (none before the first).
    const std::optional<Extents>& zoomedView() const { return zoomedView_; }
    void setZoomedView(const Extents& view) { zoomedView_ = view; }
    // The first handle no object of the drawing uses.
    Handle handleSeed() const { return nextHandle_; }
    void markSaved(std::string path);
    const std::string& path() const { return path_; }
    bool isClosed() const { return closed_; }
    FaultPlan& faults() const { return *faults_; }
    const AcadDictionaries& dictionaries() const { return *dictionaries_; }
    // Tells the application's observers that the drawing changed.
    void changed();

private:
    friend class AcadModelSpace;
    friend class AcadDocuments;
    friend class AcadDictionaries;
    friend class AcadDictionary;
    friend class DxfDrawingBuilder;
    AcadDocument(std::weak_ptr<AcadApplication> application, std::shared_ptr<FaultPlan> faults,
                 std::string name);
    // A drawing with nothing in it yet, to be filled by a reader.
    static std::shared_ptr<AcadDocument> createEmpty(std::weak_ptr<AcadApplication> application,
                                                     std::shared_ptr<FaultPlan> faults,
                                                     std::string name);
    void setUpSpaces();
    void setUpData(); // the dictionaries and selection sets (documentdata.cpp)
    // The records every drawing has; those of the names already there stay.
    void addTemplateRecords();
    void finishSetUp();
    Handle newHandle() { return nextHandle_++; }
    void addEntity(std::shared_ptr<AcadEntity> entity);

    std::weak_ptr<AcadApplication> application_;
    std::shared_ptr<FaultPlan> faults_;
    std::string name_;
    std::string path_;
    Handle nextHandle_ = 0x20;
    bool saved_ = true;
    bool closed_ = false;
    bool settingUp_ = true;
    bool readOnly_ = false;
    SymbolTable<AcadLinetype> linetypes_;
    SymbolTable<AcadLayer> layers_;
    SymbolTable<AcadTextStyle> textStyles_;
    SymbolTable<AcadDimStyle> dimStyles_;
    SymbolTable<AcadRegisteredApplication> appIds_;
    ObjRef<AcadLayer> activeLayer_;
    ObjRef<AcadTextStyle> activeTextStyle_;
    ObjRef<AcadDimStyle> activeDimStyle_;
    std::shared_ptr<AcadModelSpace> modelSpace_;
    std::shared_ptr<AcadDictionaries> dictionaries_;
    std::shared_ptr<AcadSelectionSets> selectionSets_;
    std::vector<std::shared_ptr<AcadEntity>> entities_;
    std::optional<Extents> zoomedView_;
};

// What the application tells the windows and savers that present it.
class DrawingObserver {
public:
    virtual ~DrawingObserver() = default;
    virtual void visibilityChanged(AcadApplication&) {}
    virtual void documentAdded(AcadDocument&) {}
    virtual void documentChanged(AcadDocument&) {}
    virtual void documentClosed(AcadDocument&) {}
    // May raise: a saver that cannot write the drawing.
    virtual void zoomedToExtents(AcadDocument&) {}
    virtual void applicationQuit(AcadApplication&) {}
    // Lets the user pick entities of the drawing on screen; false when this
    // observer offers no screen to pick on.
    virtual bool pickOnScreen(AcadDocument&, std::vector<std::shared_ptr<AcadEntity>>& /*picked*/)
    {
        return false;
    }
};

class AcadDocuments {
public:
    explicit AcadDocuments(AcadApplication& application) : application_(application) {}
    // A new, empty drawing "DrawingN"; it becomes the active drawing.
    ObjRef<AcadDocument> Add();
    // The drawing of a drawing file, named as the file; it becomes the active
    // drawing. A file that cannot be read raises an error that says why,
    // and nothing of it is kept.
    ObjRef<AcadDocument> Open(const std::string& path, bool readOnly = false);
    int Count() const { return static_cast<int>(items_.size()); }
    ObjRef<AcadDocument> Item(int index) const; // from 0
    const std::vector<std::shared_ptr<AcadDocument>>& items() const { return items_; }

private:
    friend class AcadApplication;
    friend class AcadDocument;
    AcadApplication& application_;
    std::vector<std::shared_ptr<AcadDocument>> items_;
    int counter_ = 0;
};

// Reads a drawing file as a drawing of the application; raises an error that
// says why it cannot.
using DrawingFileReader = std::function<std::shared_ptr<AcadDocument>(
    const std::string& path, std::weak_ptr<AcadApplication> application,
    std::shared_ptr<FaultPlan> faults)>;

class AcadApplication : public std::enable_shared_from_this<AcadApplication> {
public:
    // An application that opens drawing files with the reader; without one
    // it opens none ("File not found").
    static std::shared_ptr<AcadApplication> create(DrawingFileReader reader = {});

    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    AcadDocuments& Documents();
    ObjRef<AcadDocument> ActiveDocument() const;
    void setActiveDocument(const ObjRef<AcadDocument>& document);
    // Fits the view of the active drawing to everything it holds.
    void ZoomExtents();
    // Ends the application: its drawings are closed unsaved.
    void Quit();
    bool hasQuit() const { return quit_; }

    // The entities the user picks in the drawing on a screen that shows it;
    // none where no screen shows the drawings.
    std::vector<std::shared_ptr<AcadEntity>> pickOnScreen(AcadDocument& document);

    FaultPlan& faults() { return *faults_; }
    void addObserver(DrawingObserver* observer);
    void removeObserver(DrawingObserver* observer);

private:
    friend class AcadDocuments;
    friend class AcadDocument;
    AcadApplication();
    template <class Call>
    void notify(Call call);
    void documentClosed(AcadDocument& document);

    std::shared_ptr<FaultPlan> faults_;
    DrawingFileReader reader_;
    AcadDocuments documents_;
    std::weak_ptr<AcadDocument> active_;
    std::vector<DrawingObserver*> observers_;
    bool visible_ = false;
    bool quit_ = false;
};

} // namespace pellidor
