// The drawing application's model: tables, entities, drawings, application.
#include "drawingmodel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace pellidor {

namespace {

// The only values setLineweight accepts; any other value raises InvalidArgument. The negative
// entries are the special values the header's Lineweight comment describes.
constexpr std::array kLineweights{-3, -2, -1, 0,  5,  9,  13, 15,  18,  20,  25,  30,  35, 40,
                                  50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
constexpr double kMaxObliqueAngle = 85.0 * std::numbers::pi / 180.0;

} // namespace

// Calls each registered observer. It iterates over a copy, so a callback may add or remove
// observers without invalidating the loop. An observer removed earlier in the same round is
// skipped by the membership test. One added during the round is first called on the next
// notification.
template <class Call>
void AcadApplication::notify(Call call)
{
    const auto observers = observers_; // an observer may remove itself
    for (DrawingObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            call(*o);
}

// ---- DrawingObject ----------------------------------------------------------

AcadDocument& DrawingObject::document() const
{
    // The weak pointer lets objects outlive their drawing. Once the drawing is destroyed or
    // closed, every member that reaches it through here raises ObjectErased.
    const auto doc = document_.lock();
    if (!doc || doc->isClosed())
        raiseCad(CadErr::ObjectErased);
    return *doc;
}

// Passes the member name to the drawing's fault plan, which raises when a fault is planned for it.
// Setters call this before touching any field, so a planned fault leaves the object unchanged.
void DrawingObject::check(std::string_view member) const
{
    document().faults().check(member);
}

// Called after the field is assigned, so observers notified by the drawing already read the new
// value.
void DrawingObject::changed() const
{
    document().changed();
}

// ---- Tables -----------------------------------------------------------------

template <class T>
ObjRef<T> SymbolTable<T>::Add(const std::string& name)
{
    // check_ stays empty until finishSetUp installs it, so the template records added while a
    // drawing is built never meet the fault plan. The member name is the table's prefix plus
    // ".Add", e.g. "Layers.Add".
    if (check_)
        check_(prefix_ + ".Add");
    if (!isValidSymbolName(name))
        raiseCad(CadErr::InvalidArgument);
    // A name already present in any letter case returns the existing record. The factory is not
    // called, so no handle is used and no change is reported.
    if (auto existing = find(name))
        return existing;
    // Only here does the factory run: it takes a new handle and, for every table but linetypes,
    // reports a change.
    items_.push_back(factory_(name));
    return items_.back();
}

template <class T>
ObjRef<T> SymbolTable<T>::Item(const std::string& name) const
{
    auto found = find(name);
    if (!found)
        raiseCad(CadErr::KeyNotFound);
    return found;
}

template <class T>
ObjRef<T> SymbolTable<T>::find(const std::string& name) const
{
    // Linear scan in insertion order; the first case-insensitive match wins, and an empty
    // reference means no match.
    for (const auto& item : items_)
        if (sameName(item->Name(), name))
            return item;
    return {};
}

// The member templates are defined in this file, so only these five record types can be used with
// SymbolTable elsewhere.
template class SymbolTable<AcadLinetype>;
template class SymbolTable<AcadLayer>;
template class SymbolTable<AcadTextStyle>;
template class SymbolTable<AcadDimStyle>;
template class SymbolTable<AcadRegisteredApplication>;

void AcadLayer::setFreeze(bool value)
{
    // The layer setters share one order: fault check, assignment, then change notification.
    check("Freeze");
    freeze_ = value;
    changed();
}

void AcadLayer::setLayerOn(bool value)
{
    check("LayerOn");
    on_ = value;
    changed();
}

void AcadLayer::setLinetype(const std::string& name)
{
    check("Linetype");
    // Item raises KeyNotFound for an unknown linetype. Storing the record's own Name() keeps the
    // table's spelling: "continuous" is stored as "Continuous".
    linetype_ = document().Linetypes().Item(name)->Name();
    changed();
}

void AcadLayer::setLineweight(int value)
{
    check("Lineweight");
    // Exact membership test: 9 is accepted, 10 raises InvalidArgument.
    if (std::find(kLineweights.begin(), kLineweights.end(), value) == kLineweights.end())
        raiseCad(CadErr::InvalidArgument);
    lineweight_ = value;
    changed();
}

void AcadLayer::setLock(bool value)
{
    check("Lock");
    lock_ = value;
    changed();
}

void AcadLayer::setPlottable(bool value)
{
    check("Plottable");
    plottable_ = value;
    changed();
}

void AcadTextStyle::setObliqueAngle(double radians)
{
    check("ObliqueAngle");
    // Compared by magnitude against kMaxObliqueAngle after passing through finiteArgument, so the
    // sign of the slant does not matter.
    if (std::fabs(finiteArgument(radians)) > kMaxObliqueAngle)
        raiseCad(CadErr::InvalidArgument);
    oblique_ = radians;
    changed();
}

void AcadTextStyle::setWidth(double factor)
{
    check("Width");
    // Accepts 0.01 up to and including 100; 0.005 and 100.5 both raise.
    if (finiteArgument(factor) < 0.01 || factor > 100.0)
        raiseCad(CadErr::InvalidArgument);
    width_ = factor;
    changed();
}

// ---- Entities ---------------------------------------------------------------

void AcadEntity::setLayer(const std::string& name)
{
    check("Layer");
    // The layer must exist (KeyNotFound otherwise). The entity stores the layer table's spelling
    // of the name, not the caller's.
    layer_ = document().Layers().Item(name)->Name();
    changed();
}

void AcadEntity::SetXData(const XDataCodes& codes, const XDataValues& values)
{
    check("SetXData");
    // Works on a copy, so a refused size or a raise while registering applications leaves xdata_
    // as it was.
    std::vector<XDataGroup> merged = xdata_;
    // Per application named in the call: a new name with items is appended, a new name without
    // items is ignored, a known name without items is erased, and a known name with items gets
    // them replaced. For example, {A:[1], B:[2]} merged with {a:[], C:[3]} gives {B:[2], C:[3]}. A
    // replaced group keeps its existing spelling.
    for (XDataGroup& given : xdataGroups(codes, values)) {
        const auto kept = std::find_if(merged.begin(), merged.end(), [&](const XDataGroup& g) {
            return sameName(g.application, given.application);
        });
        if (kept == merged.end()) {
            if (!given.items.empty())
                merged.push_back(std::move(given));
        } else if (given.items.empty()) {
            merged.erase(kept);
        } else {
            kept->items = std::move(given.items);
        }
    }
    // The size limit applies to the merged result, not to the call's own data.
    if (xdataBytes(merged) > kMaxXDataBytes)
        raiseCad(CadErr::InvalidArgument);
    // Extended data may only name applications of the drawing's table.
    for (XDataGroup& group : merged)
        group.application = document().RegisteredApplications().Add(group.application)->Name();
    // Registration above may already have added applications to the table before a later Add
    // raised; only here does the entity's data change.
    xdata_ = std::move(merged);
    changed();
}

void AcadEntity::GetXData(const std::string& appName, XDataCodes& codes, XDataValues& values) const
{
    check("GetXData");
    // Outputs are cleared first, so a name with no data yields two empty arrays.
    codes.clear();
    values.clear();
    for (const XDataGroup& group : xdata_) {
        if (!appName.empty() && !sameName(group.application, appName))
            continue;
        // Each application's part is headed by group code 1001 with the application name as
        // stored, then its own items.
        codes.push_back(1001);
        values.emplace_back(group.application);
        appendItems(group.items, codes, values);
    }
}

// The style's name, width and oblique angle are copied at creation; later changes to the style do
// not reach this text. The alignment point starts at the insertion point.
AcadText::AcadText(std::weak_ptr<AcadDocument> d, Handle h, std::string layer, std::string text,
                   Point3 insertion, double height, const AcadTextStyle& style)
    : AcadEntity(std::move(d), h, std::move(layer)), text_(std::move(text)), insertion_(insertion),
      alignmentPoint_(insertion), height_(height), style_(style.Name()),
      widthFactor_(style.Width()), oblique_(style.ObliqueAngle())
{
}

void AcadText::setAlignment(int alignment)
{
    check("Alignment");
    // Valid alignments run from 0 to kLastTextAlignment inclusive.
    if (alignment < 0 || alignment > kLastTextAlignment)
        raiseCad(CadErr::InvalidArgument);
    alignment_ = alignment;
    changed();
}

void AcadText::setRotation(double radians)
{
    check("Rotation");
    // Any finite angle is stored as given, without reducing it to one turn.
    rotation_ = finiteArgument(radians);
    changed();
}

void AcadText::setTextAlignmentPoint(const PointArray& point)
{
    check("TextAlignmentPoint");
    alignmentPoint_ = point.point();
    changed();
}

void AcadDimRotated::setTextStyle(const std::string& name)
{
    check("TextStyle");
    // Stored as an override in the text style table's spelling; an unknown name raises
    // KeyNotFound.
    overrides_.textStyle = document().TextStyles().Item(name)->Name();
    changed();
}

void AcadDimRotated::setArrowheadSize(double size)
{
    check("ArrowheadSize");
    if (finiteArgument(size) < 0)
        raiseCad(CadErr::InvalidArgument);
    // Setting an override fills its optional, and values() then prefers it over the style's value.
    overrides_.arrow = size;
    changed();
}

void AcadDimRotated::setTextGap(double gap)
{
    check("TextGap");
    // Unlike the other sizes, the gap takes any finite value, negative included.
    overrides_.gap = finiteArgument(gap);
    changed();
}

void AcadDimRotated::setTextHeight(double height)
{
    check("TextHeight");
    if (finiteArgument(height) <= 0)
        raiseCad(CadErr::InvalidArgument);
    // Zero is refused here, though the style's own text height may hold any value.
    overrides_.textHeight = height;
    changed();
}

void AcadDimRotated::setScaleFactor(double factor)
{
    check("ScaleFactor");
    if (finiteArgument(factor) < 0)
        raiseCad(CadErr::InvalidArgument);
    // A factor of 0 is accepted and turned into 1 by values().
    overrides_.scale = factor;
    changed();
}

void AcadDimRotated::setTextInsideAlign(bool horizontal)
{
    check("TextInsideAlign");
    // Stored as 1 or 0 to match the integer fields that DIMTIH and DIMTIX write.
    overrides_.textInsideHorizontal = horizontal ? 1 : 0;
    changed();
}

void AcadDimRotated::setTextInside(bool inside)
{
    check("TextInside");
    overrides_.textInside = inside ? 1 : 0;
    changed();
}

void AcadDimRotated::setPrimaryUnitsPrecision(int decimals)
{
    check("PrimaryUnitsPrecision");
    // Same range as the DIMDEC variable.
    if (decimals < 0 || decimals > 8)
        raiseCad(CadErr::InvalidArgument);
    overrides_.decimals = decimals;
    changed();
}

DimValues AcadDimRotated::values() const
{
    DimValues v;
    // The style is looked up by name each time. If no style of that name exists, the defaults of
    // DimValues are used.
    if (auto style = document().DimStyles().find(style_))
        v = style->values();
    const DimOverrides& o = overrides_;
    // Each set override replaces the style's value, so SetVariable on the style still reaches
    // every field this dimension has not overridden.
    if (o.textStyle) v.textStyle = *o.textStyle;
    if (o.arrow) v.arrow = *o.arrow;
    if (o.gap) v.gap = *o.gap;
    if (o.textHeight) v.textHeight = *o.textHeight;
    if (o.scale) v.scale = *o.scale;
    if (o.textInsideHorizontal) v.textInsideHorizontal = *o.textInsideHorizontal;
    if (o.textInside) v.textInside = *o.textInside;
    if (o.decimals) v.decimals = *o.decimals;
    // A scale of 0 asks the application for one; in model space that is 1.
    if (v.scale == 0.0)
        v.scale = 1.0;
    return v;
}

DimensionGeometry AcadDimRotated::geometry() const
{
    // Computed afresh on each call from the points, the rotation and the merged values;
    // Measurement and extentsOf both go through here.
    return rotatedDimensionGeometry(ext1_, ext2_, dimLine_, rotation_, values());
}

// ---- Model space ------------------------------------------------------------

AcadDocument& AcadModelSpace::doc() const
{
    // Same rule as DrawingObject::document: a destroyed or closed drawing raises ObjectErased.
    const auto d = document_.lock();
    if (!d || d->isClosed())
        raiseCad(CadErr::ObjectErased);
    return *d;
}

ObjRef<AcadLine> AcadModelSpace::AddLine(const PointArray& startPoint, const PointArray& endPoint)
{
    AcadDocument& d = doc();
    d.faults().check("AddLine");
    // The new line takes the next handle and the name of the active layer at this moment.
    auto line = std::make_shared<AcadLine>(document_, d.newHandle(), d.ActiveLayer()->Name(),
                                           startPoint.point(), endPoint.point());
    d.addEntity(line);
    return line;
}

ObjRef<AcadText> AcadModelSpace::AddText(const std::string& textString,
                                         const PointArray& insertionPoint, double height)
{
    AcadDocument& d = doc();
    d.faults().check("AddText");
    // The point is converted and the height checked before a handle is taken, so a refused call
    // uses no handle.
    const Point3 at = insertionPoint.point();
    if (finiteArgument(height) <= 0)
        raiseCad(CadErr::InvalidArgument);
    // The text copies the active text style's width and oblique angle through the AcadText
    // constructor.
    auto text = std::make_shared<AcadText>(document_, d.newHandle(), d.ActiveLayer()->Name(),
                                           textString, at, height, *d.ActiveTextStyle());
    d.addEntity(text);
    return text;
}

ObjRef<AcadDimRotated> AcadModelSpace::AddDimRotated(const PointArray& extLine1Point,
                                                     const PointArray& extLine2Point,
                                                     const PointArray& dimLineLocation,
                                                     double rotationAngle)
{
    AcadDocument& d = doc();
    d.faults().check("AddDimRotated");
    // The dimension records only the active dimension style's name. Later SetVariable calls on
    // that style change what its values() returns.
    auto dim = std::make_shared<AcadDimRotated>(
        document_, d.newHandle(), d.ActiveLayer()->Name(), extLine1Point.point(),
        extLine2Point.point(), dimLineLocation.point(), finiteArgument(rotationAngle),
        d.ActiveDimStyle()->Name());
    d.addEntity(dim);
    return dim;
}

ObjRef<AcadDocument> AcadModelSpace::Document() const
{
    // Valid because every drawing is created owned by a shared_ptr.
    return doc().shared_from_this();
}

int AcadModelSpace::Count() const
{
    return static_cast<int>(doc().entities().size());
}

ObjRef<AcadEntity> AcadModelSpace::Item(int index) const
{
    const auto& all = doc().entities();
    // Indices run from 0 to Count() − 1; anything else raises InvalidArgument.
    if (index < 0 || index >= static_cast<int>(all.size()))
        raiseCad(CadErr::InvalidArgument);
    return all[static_cast<std::size_t>(index)];
}

// ---- Document ---------------------------------------------------------------

void Extents::add(const Point3& p)
{
    // Componentwise. The initial ±1e20 corners make the first point set both min and max, and
    // empty() stays true until then.
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

namespace {

// A system variable of the DIM family: where it lives in the style's values,
// what kind of value it takes and its range.
struct DimVariable {
    // Exactly one of the three member pointers is set in each table entry; SetVariable and
    // GetVariable choose the value's kind by which one it is.
    const char* name;
    double DimValues::*real = nullptr;
    int DimValues::*integer = nullptr;
    std::string DimValues::*text = nullptr;
    // Bounds checked only for integer variables, inclusive.
    int min = 0, max = 0;
};

// Real entries take non-negative numbers, integer entries take ints within min..max, and text
// entries take strings.
const std::array kDimVariables{
    DimVariable{"DIMSCALE", &DimValues::scale},
    DimVariable{"DIMASZ", &DimValues::arrow},
    DimVariable{"DIMEXO", &DimValues::extOffset},
    DimVariable{"DIMDLI", &DimValues::baselineSpacing},
    DimVariable{"DIMEXE", &DimValues::extExtension},
    DimVariable{"DIMTXT", &DimValues::textHeight},
    DimVariable{"DIMGAP", &DimValues::gap},
    DimVariable{"DIMTAD", nullptr, &DimValues::textAbove, nullptr, 0, 4},
    DimVariable{"DIMTIH", nullptr, &DimValues::textInsideHorizontal, nullptr, 0, 1},
    DimVariable{"DIMTOH", nullptr, &DimValues::textOutsideHorizontal, nullptr, 0, 1},
    DimVariable{"DIMTIX", nullptr, &DimValues::textInside, nullptr, 0, 1},
    DimVariable{"DIMDEC", nullptr, &DimValues::decimals, nullptr, 0, 8},
    DimVariable{"DIMTXSTY", nullptr, nullptr, &DimValues::textStyle},
    DimVariable{"DIMBLK", nullptr, nullptr, &DimValues::arrowBlock},
};

const DimVariable& dimVariable(const std::string& name)
{
    // Case-insensitive lookup; an unknown name raises BadSystemVariable.
    for (const auto& v : kDimVariables)
        if (sameName(v.name, name))
            return v;
    raiseCad(CadErr::BadSystemVariable);
}

} // namespace

AcadDocument::AcadDocument(std::weak_ptr<AcadApplication> application,
                           std::shared_ptr<FaultPlan> faults, std::string name)
    : application_(std::move(application)), faults_(std::move(faults)), name_(std::move(name)),
      linetypes_("Linetypes",
                 [this](const std::string& n) {
                     // The factories capture this and call weak_from_this, so a table may add
                     // records only after the drawing is owned by a shared_ptr. Unlike the others,
                     // the linetype factory reports no change.
                     return std::make_shared<AcadLinetype>(weak_from_this(), newHandle(), n);
                 }),
      layers_("Layers",
              [this](const std::string& n) {
                  changed();
                  return std::make_shared<AcadLayer>(weak_from_this(), newHandle(), n);
              }),
      textStyles_("TextStyles",
                  [this](const std::string& n) {
                      changed();
                      return std::make_shared<AcadTextStyle>(weak_from_this(), newHandle(), n);
                  }),
      dimStyles_("DimStyles",
                 [this](const std::string& n) {
                     // changed() returns at once while the drawing is being set up, so template
                     // records neither notify nor clear Saved.
                     changed();
                     // A new style starts from the current dimension variables.
                     DimValues values = activeDimStyle_ ? activeDimStyle_->values() : DimValues{};
                     return std::make_shared<AcadDimStyle>(weak_from_this(), newHandle(), n, values);
                 }),
      appIds_("RegisteredApplications", [this](const std::string& n) {
          changed();
          return std::make_shared<AcadRegisteredApplication>(weak_from_this(), newHandle(), n);
      })
{
}

std::shared_ptr<AcadDocument> AcadDocument::create(std::weak_ptr<AcadApplication> application,
                                                   std::shared_ptr<FaultPlan> faults,
                                                   std::string name)
{
    // The order matters. Ownership comes first so the factories work, then the template records,
    // then the active records found by name. finishSetUp runs last so none of this notifies or
    // meets faults. "Standard" starts from DimValues{} because no dimension style is active yet.
    auto doc = createEmpty(std::move(application), std::move(faults), std::move(name));
    doc->addTemplateRecords();
    doc->activeLayer_ = doc->layers_.find("0");
    doc->activeTextStyle_ = doc->textStyles_.find("Standard");
    doc->activeDimStyle_ = doc->dimStyles_.find("Standard");
    doc->finishSetUp();
    return doc;
}

std::shared_ptr<AcadDocument> AcadDocument::createEmpty(std::weak_ptr<AcadApplication> application,
                                                        std::shared_ptr<FaultPlan> faults,
                                                        std::string name)
{
    // Built with new because the constructor is private. weak_from_this only works once this
    // shared_ptr exists, hence the spaces are set up afterwards.
    std::shared_ptr<AcadDocument> doc(
        new AcadDocument(std::move(application), std::move(faults), std::move(name)));
    doc->setUpSpaces();
    return doc;
}

void AcadDocument::setUpSpaces()
{
    modelSpace_ = std::make_shared<AcadModelSpace>(weak_from_this());
    setUpData();
}

void AcadDocument::addTemplateRecords()
{
    // Add returns records already present unchanged, so only missing names are created.
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"})
        linetypes_.Add(name);
    layers_.Add("0");
    textStyles_.Add("Standard");
    dimStyles_.Add("Standard");
    appIds_.Add("ACAD");
}

void AcadDocument::finishSetUp()
{
    // From here on, changed() notifies observers and clears Saved.
    settingUp_ = false;
    // The check holds the fault plan, not the drawing. The linetype table never receives it, so
    // Linetypes.Add is never fault-checked.
    const auto check = [faults = faults_](std::string_view member) { faults->check(member); };
    layers_.setFaults(check);
    textStyles_.setFaults(check);
    dimStyles_.setFaults(check);
    appIds_.setFaults(check);
    saved_ = true;
}

ObjRef<AcadModelSpace> AcadDocument::ModelSpace()
{
    // The closed test comes before the fault check, so a closed drawing always raises
    // ObjectErased.
    if (closed_)
        raiseCad(CadErr::ObjectErased);
    faults_->check("ModelSpace");
    return modelSpace_;
}

bool AcadDocument::Active() const
{
    const auto app = application_.lock();
    if (!app || closed_)
        raiseCad(CadErr::ObjectErased);
    // Compares object identity; with no active drawing the pointer is null and the result is
    // false.
    return app->ActiveDocument().shared().get() == this;
}

namespace {

// A record of this drawing's own table, or an error.
template <class T>
const std::shared_ptr<T>& ownRecord(const ObjRef<T>& record, const SymbolTable<T>& table)
{
    // No object raises ObjectNotSet. A record from another drawing's table raises InvalidArgument
    // even if its name matches, since the search compares pointers.
    const auto& shared = record.shared();
    if (!shared)
        raise(ErrNo::ObjectNotSet);
    if (std::find(table.items().begin(), table.items().end(), shared) == table.items().end())
        raiseCad(CadErr::InvalidArgument);
    return shared;
}

} // namespace

void AcadDocument::setActiveLayer(const ObjRef<AcadLayer>& layer)
{
    faults_->check("ActiveLayer");
    // The fault check runs first, and ownRecord refuses null or foreign records before anything
    // changes.
    activeLayer_ = ownRecord(layer, layers_);
    changed();
}

void AcadDocument::setActiveTextStyle(const ObjRef<AcadTextStyle>& style)
{
    faults_->check("ActiveTextStyle");
    activeTextStyle_ = ownRecord(style, textStyles_);
    changed();
}

void AcadDocument::setActiveDimStyle(const ObjRef<AcadDimStyle>& style)
{
    faults_->check("ActiveDimStyle");
    activeDimStyle_ = ownRecord(style, dimStyles_);
    changed();
}

void AcadDocument::SetVariable(const std::string& name, const SysVarValue& value)
{
    faults_->check("SetVariable");
    const DimVariable& var = dimVariable(name);
    // Variables live in the active dimension style. A change reaches every dimension of that style
    // that has no override, and every style added later copies these values.
    DimValues& values = activeDimStyle_->values();
    if (var.real) {
        double number = 0;
        // Real variables take an int or a double: DIMSCALE 2 is stored as 2.0, while −1, NaN or a
        // string raise.
        if (const int* i = std::get_if<int>(&value))
            number = *i;
        else if (const double* d = std::get_if<double>(&value))
            number = *d;
        else
            raiseCad(CadErr::BadSystemVariable);
        if (!std::isfinite(number) || number < 0)
            raiseCad(CadErr::BadSystemVariable);
        values.*var.real = number;
    } else if (var.integer) {
        const int* i = std::get_if<int>(&value);
        // Integer variables take only ints: DIMTIX 1.0 raises as a double, and DIMTAD 5 raises as
        // out of range.
        if (!i || *i < var.min || *i > var.max)
            raiseCad(CadErr::BadSystemVariable);
        values.*var.integer = *i;
    } else {
        const std::string* s = std::get_if<std::string>(&value);
        if (!s)
            raiseCad(CadErr::BadSystemVariable);
        // DIMTXSTY must name an existing text style and is stored in the table's spelling; other
        // text variables are stored as given.
        if (var.text == &DimValues::textStyle) {
            const auto style = textStyles_.find(*s);
            if (!style)
                raiseCad(CadErr::BadSystemVariable);
            values.textStyle = style->Name();
        } else {
            values.*var.text = *s;
        }
    }
    changed();
}

SysVarValue AcadDocument::GetVariable(const std::string& name) const
{
    const DimVariable& var = dimVariable(name);
    const DimValues& values = activeDimStyle_->values();
    // The variant's kind follows the variable: real gives double, integer gives int, text gives
    // string.
    if (var.real)
        return values.*var.real;
    if (var.integer)
        return values.*var.integer;
    return values.*var.text;
}

ObjRef<AcadApplication> AcadDocument::Application() const
{
    const auto app = application_.lock();
    // A closed drawing or a destroyed application raises ObjectErased.
    if (!app || closed_)
        raiseCad(CadErr::ObjectErased);
    return app;
}

void AcadDocument::Close()
{
    // A second Close raises. The fault check precedes the flag, so a planned fault leaves the
    // drawing open.
    if (closed_)
        raiseCad(CadErr::ObjectErased);
    faults_->check("Close");
    closed_ = true;
    // The application drops the drawing from its list and tells observers. The drawing's objects
    // raise ObjectErased from now on.
    if (const auto app = application_.lock())
        app->documentClosed(*this);
}

void AcadDocument::addEntity(std::shared_ptr<AcadEntity> entity)
{
    entities_.push_back(std::move(entity));
    changed();
}

void AcadDocument::changed()
{
    // During setup nothing is reported and Saved stays as it is.
    if (settingUp_)
        return;
    saved_ = false;
    // With the application gone, only the Saved flag changes.
    if (const auto app = application_.lock())
        app->notify([this](DrawingObserver& o) { o.documentChanged(*this); });
}

void AcadDocument::markSaved(std::string path)
{
    path_ = std::move(path);
    saved_ = true;
    // Observers hear documentChanged here too, so they can read Saved() as true and the new path.
    if (const auto app = application_.lock())
        app->notify([this](DrawingObserver& o) { o.documentChanged(*this); });
}

Extents extentsOf(const AcadDocument& document, const AcadEntity& entity)
{
    Extents e;
    // Line: its two end points. Entity kinds not handled below give empty extents.
    if (const auto* line = dynamic_cast<const AcadLine*>(&entity)) {
        e.add(line->StartPoint());
        e.add(line->EndPoint());
    } else if (const auto* text = dynamic_cast<const AcadText*>(&entity)) {
        // Left-aligned text is anchored at its insertion point; every other alignment uses the
        // alignment point.
        const Point3& at =
            text->Alignment() == AlignLeft ? text->InsertionPoint() : text->TextAlignmentPoint();
        for (const Point3& p : textBox(text->TextString(), at, text->Height(), text->ScaleFactor(),
                                       text->Rotation(), text->Alignment()))
            e.add(p);
    } else if (const auto* dim = dynamic_cast<const AcadDimRotated*>(&entity)) {
        const DimensionGeometry g = dim->geometry();
        for (const Point3& p : {dim->ExtLine1Point(), dim->ExtLine2Point(), g.dimLine.from,
                                g.dimLine.to})
            e.add(p);
        if (g.hasExtLine1)
            e.add(g.extLine1.to);
        if (g.hasExtLine2)
            e.add(g.extLine2.to);
        // The box width uses the text style's width factor, or 1.0 when the dimension names no
        // existing style.
        const auto style = document.TextStyles().find(dim->TextStyle());
        for (const Point3& p : textBox(g.text, g.textMiddle, g.textHeight,
                                       style ? style->Width() : 1.0, g.textRotation,
                                       AlignMiddleCenter))
            e.add(p);
    }
    return e;
}

Extents AcadDocument::extents() const
{
    Extents e;
    for (const auto& entity : entities_) {
        const Extents one = extentsOf(*this, *entity);
        // Empty extents are skipped, so their ±1e20 corners never widen the drawing's box.
        if (!one.empty()) {
            e.add(one.min);
            e.add(one.max);
        }
    }
    return e;
}

// ---- Documents and application ---------------------------------------------

ObjRef<AcadDocument> AcadDocuments::Add()
{
    // The fault check runs before anything is created. The counter only grows, so names are never
    // reused: after Drawing1 and Drawing2, closing Drawing2 still makes the next one Drawing3.
    application_.faults().check("Documents.Add");
    auto doc = AcadDocument::create(application_.weak_from_this(), application_.faults_,
                                    "Drawing" + std::to_string(++counter_));
    items_.push_back(doc);
    // The drawing is listed and made active before observers hear of it.
    application_.active_ = doc;
    application_.notify([&](DrawingObserver& o) { o.documentAdded(*doc); });
    return doc;
}

ObjRef<AcadDocument> AcadDocuments::Open(const std::string& path, bool readOnly)
{
    application_.faults().check("Documents.Open");
    // Without a reader nothing can be opened. If the reader raises, the drawing is neither listed
    // nor made active.
    if (!application_.reader_)
        raise(ErrNo::FileNotFound);
    auto doc = application_.reader_(path, application_.weak_from_this(), application_.faults_);
    doc->readOnly_ = readOnly;
    items_.push_back(doc);
    application_.active_ = doc;
    application_.notify([&](DrawingObserver& o) { o.documentAdded(*doc); });
    return doc;
}

ObjRef<AcadDocument> AcadDocuments::Item(int index) const
{
    if (index < 0 || index >= Count())
        raiseCad(CadErr::InvalidArgument);
    return items_[static_cast<std::size_t>(index)];
}

// Every drawing shares this fault plan; documents_ keeps a reference back to the application.
AcadApplication::AcadApplication() : faults_(std::make_shared<FaultPlan>()), documents_(*this) {}

std::shared_ptr<AcadApplication> AcadApplication::create(DrawingFileReader reader)
{
    // Built with new because the constructor is private; the shared_ptr owner makes weak_from_this
    // valid for the drawings.
    std::shared_ptr<AcadApplication> application(new AcadApplication());
    application->reader_ = std::move(reader);
    return application;
}

void AcadApplication::setVisible(bool visible)
{
    faults_->check("Visible");
    visible_ = visible;
    // Observers are told even when the value does not change.
    notify([this](DrawingObserver& o) { o.visibilityChanged(*this); });
}

AcadDocuments& AcadApplication::Documents()
{
    faults_->check("Documents");
    return documents_;
}

ObjRef<AcadDocument> AcadApplication::ActiveDocument() const
{
    // Empty once the active drawing is destroyed or none was set.
    return active_.lock();
}

void AcadApplication::setActiveDocument(const ObjRef<AcadDocument>& document)
{
    const auto& shared = document.shared();
    if (!shared)
        raise(ErrNo::ObjectNotSet);
    const auto& items = documents_.items();
    // Only a drawing in this application's list can become active; the switch runs no fault check
    // and sends no notification.
    if (std::find(items.begin(), items.end(), shared) == items.end())
        raiseCad(CadErr::InvalidArgument);
    active_ = shared;
}

void AcadApplication::ZoomExtents()
{
    faults_->check("ZoomExtents");
    const auto doc = active_.lock();
    // With no active drawing this does nothing and tells no one.
    if (!doc)
        return;
    Extents view = doc->extents();
    // An empty drawing zooms to the single point at the origin.
    if (view.empty())
        view.add({0, 0, 0});
    // The view is stored before observers hear of it, so it stays even if an observer raises.
    doc->setZoomedView(view);
    notify([&](DrawingObserver& o) { o.zoomedToExtents(*doc); });
}

void AcadApplication::Quit()
{
    if (quit_)
        return;
    // Set first, so a second Quit returns at once, even if a Close below raised.
    quit_ = true;
    // Iterates over a copy, since each Close removes the drawing from items_ through
    // documentClosed.
    const auto docs = documents_.items_;
    for (const auto& doc : docs)
        if (!doc->isClosed())
            doc->Close();
    notify([this](DrawingObserver& o) { o.applicationQuit(*this); });
}

std::vector<std::shared_ptr<AcadEntity>> AcadApplication::pickOnScreen(AcadDocument& document)
{
    std::vector<std::shared_ptr<AcadEntity>> picked;
    const auto observers = observers_;
    // The first observer that returns true supplies the picks and ends the search. Unlike notify,
    // observers removed during the loop are not skipped.
    for (DrawingObserver* o : observers)
        if (o->pickOnScreen(document, picked))
            break;
    return picked;
}

void AcadApplication::addObserver(DrawingObserver* observer)
{
    // Held as raw pointers without ownership. Adding one twice makes it hear each event twice, and
    // removeObserver erases every copy.
    observers_.push_back(observer);
}

void AcadApplication::removeObserver(DrawingObserver* observer)
{
    std::erase(observers_, observer);
}


void AcadApplication::documentClosed(AcadDocument& document)
{
    auto& items = documents_.items_;
    // Found by identity; a drawing not in the list is ignored.
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const auto& d) { return d.get() == &document; });
    if (it == items.end())
        return;
    // The copy keeps the drawing alive after its removal from the list until the observers have
    // been told.
    const auto keep = *it; // alive while the observers hear of it
    items.erase(it);
    if (active_.lock().get() == &document)
        active_ = items.empty() ? std::weak_ptr<AcadDocument>() : items.back();
    notify([&](DrawingObserver& o) { o.documentClosed(document); });
}

} // namespace pellidor
