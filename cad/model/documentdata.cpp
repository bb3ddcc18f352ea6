// Named dictionaries, XRecords and selection sets of a drawing.
#include "documentdata.h"

#include <algorithm>
#include <array>

namespace pellidor {

namespace {

// The classes of entities the program can use, in the order they are tested.
constexpr std::array kUsableClasses{
    "AcDbSpline",   "AcDbCircle",     "AcDbLine",       "AcDbPolyline",   "AcDbArc",
    "AcDbEllipse",  "AcDbRegion",     "AcDb3dPolyline", "AcDb2dPolyline", "AcDbSolid",
    "AcDbFace",     "AcDbPolygonMesh", "AcDb3dSolid",
};

// The dictionaries every drawing file has for its own use.
constexpr std::array kReservedDictionaries{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_PLOTSTYLENAME"};

template <class T>
std::shared_ptr<T> findNamed(const std::vector<std::shared_ptr<T>>& items, const std::string& name)
{
    // A linear search that returns the first item whose name matches by sameName, or null. Callers
    // turn null into "Key not found", a refusal or a new item.
    for (const auto& item : items)
        if (sameName(item->Name(), name))
            return item;
    return {};
}

AcadDocument& liveDocument(const std::weak_ptr<AcadDocument>& document)
{
    // Collections hold their drawing only weakly. Once the drawing is destroyed or closed, any
    // call through them raises "Object was erased" instead of reaching it.
    const auto doc = document.lock();
    if (!doc || doc->isClosed())
        raiseCad(CadErr::ObjectErased);
    return *doc;
}

} // namespace

// ---- XRecords and dictionaries ----------------------------------------------

void AcadXRecord::GetXRecordData(XDataCodes& codes, XDataValues& values) const
{
    // The check comes before clearing, so if it raises, the caller's arrays stay as they were.
    check("GetXRecordData");
    codes.clear();
    values.clear();
    appendItems(items_, codes, values);
}

void AcadXRecord::SetXRecordData(const XDataCodes& codes, const XDataValues& values)
{
    check("SetXRecordData");
    // items_ is assigned only after xrecordItems returns, so if that call raises on refused codes
    // or values, the old data stays in place.
    items_ = xrecordItems(codes, values);
    changed();
}

std::shared_ptr<AcadXRecord> AcadDictionary::find(const std::string& key) const
{
    return findNamed(items_, key);
}

ObjRef<AcadXRecord> AcadDictionary::GetObject(const std::string& key) const
{
    check("GetObject");
    auto found = find(key);
    if (!found)
        raiseCad(CadErr::KeyNotFound);
    return found;
}

ObjRef<AcadXRecord> AcadDictionary::AddXRecord(const std::string& key)
{
    check("AddXRecord");
    if (key.empty())
        raiseCad(CadErr::InvalidArgument);
    // An existing key, found by sameName, returns that record unchanged, so a dictionary never
    // holds two records under one key.
    if (auto existing = find(key))
        return existing;
    AcadDocument& doc = document();
    // A new record takes the drawing's next handle and links back to the drawing only weakly.
    items_.push_back(std::make_shared<AcadXRecord>(doc.weak_from_this(), doc.newHandle(), key));
    changed();
    return items_.back();
}

bool AcadDictionaries::isReservedName(const std::string& name)
{
    return std::any_of(kReservedDictionaries.begin(), kReservedDictionaries.end(),
                       [&](const char* reserved) { return sameName(reserved, name); });
}

AcadDocument& AcadDictionaries::doc() const
{
    return liveDocument(document_);
}

std::shared_ptr<AcadDictionary> AcadDictionaries::find(const std::string& name) const
{
    return findNamed(items_, name);
}

ObjRef<AcadDictionary> AcadDictionaries::Item(const std::string& name) const
{
    doc().faults().check("Dictionaries.Item");
    auto found = find(name);
    if (!found)
        raiseCad(CadErr::KeyNotFound);
    return found;
}

ObjRef<AcadDictionary> AcadDictionaries::Add(const std::string& name)
{
    AcadDocument& d = doc();
    d.faults().check("Dictionaries.Add");
    if (name.empty())
        raiseCad(CadErr::InvalidArgument);
    // Reserved names raise DuplicateName even though no such dictionary is in items_, which keeps
    // the drawing's own dictionaries out of reach. An existing name returns that dictionary
    // without marking the drawing changed.
    if (isReservedName(name))
        raiseCad(CadErr::DuplicateName);
    if (auto existing = find(name))
        return existing;
    items_.push_back(std::make_shared<AcadDictionary>(d.weak_from_this(), d.newHandle(), name));
    d.changed();
    return items_.back();
}

// ---- Selection sets ---------------------------------------------------------

AcadDocument& AcadSelectionSet::doc() const
{
    // A deleted set raises before its drawing is looked at.
    if (deleted_)
        raiseCad(CadErr::ObjectErased);
    return liveDocument(document_);
}

const std::string& AcadSelectionSet::Name() const
{
    // Called only for its checks, which raise for a deleted set or a gone drawing.
    doc();
    return name_;
}

int AcadSelectionSet::Count() const
{
    doc();
    return static_cast<int>(entities_.size());
}

ObjRef<AcadEntity> AcadSelectionSet::Item(int index) const
{
    doc();
    if (index < 0 || index >= static_cast<int>(entities_.size()))
        raiseCad(CadErr::InvalidArgument);
    return entities_[static_cast<std::size_t>(index)];
}

void AcadSelectionSet::add(const std::shared_ptr<AcadEntity>& entity)
{
    // Duplicates are found by pointer identity, so an entity added twice is held once.
    if (std::find(entities_.begin(), entities_.end(), entity) == entities_.end())
        entities_.push_back(entity);
}

void AcadSelectionSet::AddItems(const std::vector<ObjRef<AcadEntity>>& items)
{
    AcadDocument& d = doc();
    d.faults().check("AddItems");
    // Every item is checked before any is added, so an entity of another drawing leaves the set
    // unchanged.
    for (const auto& item : items) {
        if (&item->document() != &d) // raises "object not set" for an empty reference
            raiseCad(CadErr::InvalidArgument);
    }
    for (const auto& item : items)
        add(item.shared());
}

void AcadSelectionSet::SelectOnScreen()
{
    AcadDocument& d = doc();
    d.faults().check("SelectOnScreen");
    const ObjRef<AcadApplication> app = d.Application(); // alive while the user picks
    const auto picked = app->pickOnScreen(d);
    if (deleted_ || d.isClosed())
        return; // the drawing went away while the user was picking
    // Only entities the drawing still holds after the pick are added.
    for (const auto& entity : picked)
        if (std::find(d.entities().begin(), d.entities().end(), entity) != d.entities().end())
            add(entity);
}

void AcadSelectionSet::Delete()
{
    AcadDocument& d = doc();
    d.faults().check("Delete");
    // The set leaves its drawing's collection before it is marked deleted. d.SelectionSets() runs
    // its own checks, so it may raise before anything changes.
    d.SelectionSets()->remove(*this);
    deleted_ = true;
    entities_.clear();
}

AcadDocument& AcadSelectionSets::doc() const
{
    return liveDocument(document_);
}

ObjRef<AcadSelectionSet> AcadSelectionSets::Add(const std::string& name)
{
    AcadDocument& d = doc();
    d.faults().check("SelectionSets.Add");
    if (name.empty())
        raiseCad(CadErr::InvalidArgument);
    if (findNamed(items_, name))
        raiseCad(CadErr::DuplicateName);
    // Unlike dictionaries, sets take no handle and do not mark the drawing changed.
    items_.push_back(std::make_shared<AcadSelectionSet>(d.weak_from_this(), name));
    return items_.back();
}

ObjRef<AcadSelectionSet> AcadSelectionSets::Item(int index) const
{
    doc();
    if (index < 0 || index >= static_cast<int>(items_.size()))
        raiseCad(CadErr::InvalidArgument);
    return items_[static_cast<std::size_t>(index)];
}

int AcadSelectionSets::Count() const
{
    doc();
    return static_cast<int>(items_.size());
}

std::vector<ObjRef<AcadSelectionSet>> AcadSelectionSets::items() const
{
    doc();
    return {items_.begin(), items_.end()};
}

void AcadSelectionSets::remove(const AcadSelectionSet& set)
{
    // Compares addresses, so only this very set object is removed.
    std::erase_if(items_, [&](const auto& item) { return item.get() == &set; });
}

// ---- The drawing's data ----------------------------------------------------------

void AcadDocument::setUpData()
{
    // weak_from_this is empty until a shared_ptr owns the document, so this must run after that.
    // Otherwise every later call through these collections would raise.
    dictionaries_ = std::make_shared<AcadDictionaries>(weak_from_this());
    selectionSets_ = std::make_shared<AcadSelectionSets>(weak_from_this());
}

ObjRef<AcadDictionaries> AcadDocument::Dictionaries()
{
    if (closed_)
        raiseCad(CadErr::ObjectErased);
    faults_->check("Dictionaries");
    return dictionaries_;
}

ObjRef<AcadSelectionSets> AcadDocument::SelectionSets()
{
    if (closed_)
        raiseCad(CadErr::ObjectErased);
    faults_->check("SelectionSets");
    return selectionSets_;
}

// ---- A pick on screen ----------------------------------------------------------

bool isUsableEntityClass(std::string_view className)
{
    // An exact, case-sensitive match of the class name.
    return std::find(kUsableClasses.begin(), kUsableClasses.end(), className) != kUsableClasses.end();
}

PickCounts copyUsableEntities(AcadSelectionSet& from, AcadSelectionSet& into)
{
    PickCounts counts;
    // Count and Item run each turn, and each rechecks the set and its drawing. Usable entities
    // reach into in the order they have in from.
    for (int i = 0; i < from.Count(); ++i) {
        const ObjRef<AcadEntity> entity = from.Item(i);
        if (isUsableEntityClass(entity->ObjectName())) {
            into.AddItems({entity});
            ++counts.usable;
        } else {
            ++counts.unusable;
        }
    }
    return counts;
}

std::optional<PickCounts> pickUsableEntities(AcadDocument& document)
{
    // The pick happens in this drawing, so it is made the active one first.
    if (!document.Active())
        document.Application()->setActiveDocument(document.shared_from_this());
    const ObjRef<AcadSelectionSets> sets = document.SelectionSets();
    // items() returns a copy, so deleting sets while walking it does not disturb the loop.
    for (const auto& set : sets->items())
        if (set->Name() == kPickSetName || set->Name() == kUsableSetName)
            set->Delete();
    const ObjRef<AcadSelectionSet> pick = sets->Add(kPickSetName);
    pick->SelectOnScreen();
    if (document.isClosed() || pick->Count() == 0)
        return std::nullopt; // nothing picked, or the drawing went away meanwhile
    // The usable set is made only when something was picked.
    return copyUsableEntities(*pick, *sets->Add(kUsableSetName));
}

} // namespace pellidor
