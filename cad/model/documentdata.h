// What a drawing keeps beside its tables and entities: named dictionaries of
// XRecords, saved with the drawing, and the selection sets its clients make,
// which live only while the drawing is open.
#pragma once

#include "drawingmodel.h"
#include "xdata.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellidor {

// Data an application keeps under a key of a dictionary.
class AcadXRecord : public DrawingObject {
public:
    AcadXRecord(std::weak_ptr<AcadDocument> d, Handle h, std::string key)
        : DrawingObject(std::move(d), h), key_(std::move(key))
    {
    }
    // The key it is kept under.
    const std::string& Name() const { return key_; }
    // The type codes and values it holds, in the order they were given.
    void GetXRecordData(XDataCodes& codes, XDataValues& values) const;
    // Replaces its data; refuses codes an XRecord cannot hold and values of
    // the wrong kind ("Invalid argument"), keeping what it held.
    void SetXRecordData(const XDataCodes& codes, const XDataValues& values);

    const std::vector<XDataItem>& items() const { return items_; }

private:
    friend class DxfDrawingBuilder;
    std::string key_;
    std::vector<XDataItem> items_;
};

// A named dictionary of the drawing; its keys compare without regard to case.
class AcadDictionary : public DrawingObject {
public:
    AcadDictionary(std::weak_ptr<AcadDocument> d, Handle h, std::string name)
        : DrawingObject(std::move(d), h), name_(std::move(name))
    {
    }
    const std::string& Name() const { return name_; }
    // The object under the key; raises "Key not found" when there is none.
    ObjRef<AcadXRecord> GetObject(const std::string& key) const;
    // A new XRecord under the key; the one already there when there is one.
    ObjRef<AcadXRecord> AddXRecord(const std::string& key);
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::shared_ptr<AcadXRecord>>& items() const { return items_; }

private:
    friend class DxfDrawingBuilder;
    std::shared_ptr<AcadXRecord> find(const std::string& key) const;
    std::string name_;
    std::vector<std::shared_ptr<AcadXRecord>> items_;
};

// The drawing's named dictionaries. Its own ones (groups, layouts, plot
// styles) are not offered: their names can be neither found nor added.
class AcadDictionaries {
public:
    explicit AcadDictionaries(std::weak_ptr<AcadDocument> document) : document_(std::move(document))
    {
    }
    // The dictionary of that name; raises "Key not found" when there is none.
    ObjRef<AcadDictionary> Item(const std::string& name) const;
    // A new dictionary; the one of that name when there is one.
    ObjRef<AcadDictionary> Add(const std::string& name);
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::shared_ptr<AcadDictionary>>& items() const { return items_; }

    // The names the drawing's own dictionaries use.
    static bool isReservedName(const std::string& name);

private:
    friend class DxfDrawingBuilder;
    AcadDocument& doc() const;
    std::shared_ptr<AcadDictionary> find(const std::string& name) const;
    std::weak_ptr<AcadDocument> document_;
    std::vector<std::shared_ptr<AcadDictionary>> items_;
};

// A named set of entities of one drawing. Deleted, it is gone: every further
// call raises "Object was erased".
class AcadSelectionSet {
public:
    AcadSelectionSet(std::weak_ptr<AcadDocument> document, std::string name)
        : document_(std::move(document)), name_(std::move(name))
    {
    }
    const std::string& Name() const;
    int Count() const;
    ObjRef<AcadEntity> Item(int index) const; // from 0
    // Adds entities of its drawing; one already in the set is not added again.
    void AddItems(const std::vector<ObjRef<AcadEntity>>& items);
    // Lets the user pick entities of the drawing on screen and adds them.
    void SelectOnScreen();
    // Removes the set from its drawing.
    void Delete();

    const std::vector<std::shared_ptr<AcadEntity>>& entities() const { return entities_; }
    bool isDeleted() const { return deleted_; }

private:
    friend class AcadSelectionSets;
    AcadDocument& doc() const;
    void add(const std::shared_ptr<AcadEntity>& entity);
    std::weak_ptr<AcadDocument> document_;
    std::string name_;
    std::vector<std::shared_ptr<AcadEntity>> entities_;
    bool deleted_ = false;
};

// The selection sets of a drawing, walked in the order they were added.
class AcadSelectionSets {
public:
    explicit AcadSelectionSets(std::weak_ptr<AcadDocument> document)
        : document_(std::move(document))
    {
    }
    // A new, empty set; raises "Duplicate record name" when a set of that
    // name (in any case) is there.
    ObjRef<AcadSelectionSet> Add(const std::string& name);
    ObjRef<AcadSelectionSet> Item(int index) const; // from 0
    int Count() const;
    // The sets as they are now, to walk while deleting.
    std::vector<ObjRef<AcadSelectionSet>> items() const;

private:
    friend class AcadSelectionSet;
    AcadDocument& doc() const;
    void remove(const AcadSelectionSet& set);
    std::weak_ptr<AcadDocument> document_;
    std::vector<std::shared_ptr<AcadSelectionSet>> items_;
};

// A pick on screen keeps its entities in the set kPickSetName and those of
// them the program can use in the set kUsableSetName.
inline constexpr const char* kPickSetName = "OnScreenEntitys";
inline constexpr const char* kUsableSetName = "NewOnScreenEntitys";

// Whether the program can use entities of the class (lines, polylines,
// splines, circles, arcs, ellipses, regions, solids, faces, meshes).
bool isUsableEntityClass(std::string_view className);

struct PickCounts {
    int usable = 0;
    int unusable = 0;
};

// Adds the entities of the set that the program can use to the other set;
// how many were and were not.
PickCounts copyUsableEntities(AcadSelectionSet& from, AcadSelectionSet& into);

// Lets the user pick entities of the drawing on screen and sorts them into
// the pick's two sets; the sets of an earlier pick go first. None when
// nothing was picked.
std::optional<PickCounts> pickUsableEntities(AcadDocument& document);

} // namespace pellidor
