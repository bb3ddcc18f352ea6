// The CAD wrapper's services beside the export: documents, dictionaries and
// XRecords, extended data, selection sets picked on screen and the report of
// what a pick holds. None of them raises an error to its caller.
#include "cadfixtures.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPalette>
#include <QWidget>

#include <deque>

namespace pellidor::cadtest {
namespace {

using Entities = std::vector<std::shared_ptr<AcadEntity>>;

// Stands in for the user who picks on screen.
class ScriptedPicker final : public DrawingObserver {
public:
    // Counts every call, then replaces the caller's list only when a pick function is set, so with
    // no function the list comes back as it went in. It returns true in every case, so the
    // services see a finished pick even when nothing was picked.
    bool pickOnScreen(AcadDocument& document, Entities& picked) override
    {
        ++picks;
        if (pick)
            picked = pick(document);
        return true;
    }
    // Decides what an on-screen pick returns. pickEverything sets it to all entities of the picked
    // document, and single tests swap in their own lists.
    std::function<Entities(AcadDocument&)> pick;
    // Lets a test check how often the services asked for a pick, for example that a failed delete
    // does not lead to a second pick.
    int picks = 0;
};

// Numbers for the names of pick sets, in turn.
class NameDraws {
public:
    // For its whole lifetime this object is the source of numbers for pick-set names. Each draw
    // takes and removes the front of the queue, so a test lists the numbers in the order the
    // services will ask for them, one per expected draw.
    explicit NameDraws(std::deque<double> draws) : draws_(std::move(draws))
    {
        // The lambda captures this, so the object must outlive every draw; tests keep it as a
        // local for the rest of their body.
        setSelectionSetNameSource([this] {
            const double r = draws_.front();
            draws_.pop_front();
            return r;
        });
    }
    // Clearing the source here keeps later tests from drawing from a queue that no longer exists.
    ~NameDraws() { setSelectionSetNameSource({}); }

private:
    std::deque<double> draws_;
};

// Error code that the services treat apart from other failures while deleting an old pick set, as
// TheServerFaultWhileDeletingIsNoFailure checks.
const int kServerFault = static_cast<int>(0x80010105u);

class ServicesTest : public CadTest {
protected:
    // Builds the drawing every test starts from: two lines, a text and a rotated dimension, added
    // to model space in that order, so a pick of everything holds line1 at index 0 and only the
    // two lines count as usable.
    void SetUp() override
    {
        CadTest::SetUp();
        doc = setUpDrawing();
        app = doc->Application();
        // Without this observer no pick can happen (see WithoutAScreenNothingIsPicked).
        app->addObserver(&picker);
        const ObjRef<AcadModelSpace> space = doc->ModelSpace();
        line1 = space->AddLine(PointArray(0, 0, 0), PointArray(1000, 0, 0)).shared();
        line2 = space->AddLine(PointArray(0, 0, 0), PointArray(0, 1000, 0)).shared();
        text = space->AddText("N = 1,00", PointArray(500, 10, 0), 50).shared();
        dim = space->AddDimRotated(PointArray(0, 0, 0), PointArray(1000, 0, 0),
                                   PointArray(500, -200, 0), 0)
                  .shared();
        // By default each pick returns every entity of the document it was asked for.
        pickEverything();
    }
    void pickEverything()
    {
        picker.pick = [](AcadDocument& d) { return d.entities(); };
    }
    // Lists set names in the order of the drawing's collection, which the selection-set tests
    // compare as whole vectors.
    std::vector<std::string> setNames() const
    {
        std::vector<std::string> names;
        for (const auto& set : doc->SelectionSets()->items())
            names.push_back(set->Name());
        return names;
    }
    // Titles of the message boxes shown so far, in order, so a test can tell which service
    // reported.
    QStringList titles() const
    {
        QStringList list;
        for (const auto& shown : messages.shown)
            list << shown.title;
        return list;
    }

    clsAutoCAD acad;
    ScriptedPicker picker;
    ObjRef<AcadDocument> doc;
    ObjRef<AcadApplication> app;
    // Shared pointers let tests build pick lists from these and compare set items with them.
    std::shared_ptr<AcadEntity> line1, line2, text, dim;
};

// ---- Documents ----------------------------------------------------------------

TEST_F(ServicesTest, TheActiveDocumentWhateverTheFileName)
{
    // Add makes the new document the active one. With its last argument true, GetACADDocument
    // returns the active document even for a path that does not exist.
    const ObjRef<AcadDocument> second = app->Documents().Add();
    EXPECT_EQ(acad.GetACADDocument(app, "/no/such/file.dxf", false, true), second);
    EXPECT_EQ(acad.TryGetActivDraw(app), second);
    // A null application gives no object from either call and shows no message.
    EXPECT_TRUE(acad.TryGetActivDraw(ObjRef<AcadApplication>()).isNothing());
    EXPECT_TRUE(acad.GetACADDocument(ObjRef<AcadApplication>(), "", false, true).isNothing());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, OpensADrawingFileAsANewActiveDocument)
{
    const QString path = dxfPath(QStringLiteral("saved"));
    // Saves the fixture drawing so there is a real DXF file to open.
    saveDrawingDxf(*doc, path);
    // Opens the same file twice, once writable and once read-only; each open adds a document, so
    // with the fixture's own document the count ends at 3.
    for (const bool readOnly : {false, true}) {
        const ObjRef<AcadDocument> opened =
            acad.GetACADDocument(app, path.toStdString(), readOnly, false);
        ASSERT_FALSE(opened.isNothing());
        EXPECT_EQ(opened->Name(), "saved.dxf");
        EXPECT_EQ(opened->ReadOnly(), readOnly);
        EXPECT_TRUE(opened->Saved());
        EXPECT_EQ(app->ActiveDocument(), opened);
        // Equal entity counts show that the drawing's content came through the save and the
        // reopening.
        EXPECT_EQ(opened->entities().size(), doc->entities().size());
    }
    EXPECT_EQ(app->Documents().Count(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, AFileThatCannotBeReadGivesNoDocument)
{
    const QString path = dxfPath(QStringLiteral("broken"));
    saveDrawingDxf(*doc, path);
    // Cutting the saved file to half its size leaves a file that exists but cannot be read; the
    // second name does not exist at all. Both must give no object.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
    for (const QString& name : {path, dxfPath(QStringLiteral("missing"))})
        EXPECT_TRUE(acad.GetACADDocument(app, name.toStdString(), false, false).isNothing());
    EXPECT_EQ(app->Documents().Count(), 1) << "nothing half-loaded";
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, CloseAllDiscardsChangesAndStopsAtADocumentThatWillNotClose)
{
    app->Documents().Add();
    // Closes the fixture document and the added one without saving; a second call on the empty
    // collection still returns true.
    EXPECT_TRUE(acad.CloseAll(app));
    EXPECT_EQ(app->Documents().Count(), 0);
    EXPECT_TRUE(acad.CloseAll(app)) << "nothing to close";

    app->Documents().Add();
    app->Documents().Add();
    app->Documents().Add();
    // One Close call fails with three documents open. The count of 2 means one document was closed
    // before the walk stopped, and none after the refusing one was tried.
    app->faults().fail("Close", cadError(CadErr::InvalidArgument), 1, 1);
    EXPECT_FALSE(acad.CloseAll(app));
    EXPECT_EQ(app->Documents().Count(), 2) << "the walk ends at the refusing document";
    // A null application gives false, and like every failure in this group it shows no message.
    EXPECT_FALSE(acad.CloseAll(ObjRef<AcadApplication>()));
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Dictionaries and XRecords ------------------------------------------------------

TEST_F(ServicesTest, DictionariesAndXRecordsAreMadeOnceAndFoundAgain)
{
    // Dictionary names match without regard to case, so "TRUSSDATA" finds the "TrussData"
    // dictionary instead of adding a second and the count stays 1. XRecord names below match the
    // same way.
    const ObjRef<AcadDictionary> dict = acad.GetOrCreateACADDictionary("TrussData", doc);
    ASSERT_FALSE(dict.isNothing());
    EXPECT_EQ(acad.GetOrCreateACADDictionary("TRUSSDATA", doc), dict) << "names in any case";
    EXPECT_EQ(doc->Dictionaries()->Count(), 1);
    const ObjRef<AcadXRecord> record = acad.GetOrCreateXRecord(dict, "Span");
    ASSERT_FALSE(record.isNothing());
    EXPECT_EQ(acad.GetOrCreateXRecord(dict, "span"), record);
    EXPECT_EQ(dict->Count(), 1);
    // Making a dictionary and a record marks the drawing as changed.
    EXPECT_FALSE(doc->Saved());

    // The drawing's reserved names, an empty name, a null document and a null dictionary each give
    // no object, and none of them shows a message.
    EXPECT_TRUE(acad.GetOrCreateACADDictionary("ACAD_GROUP", doc).isNothing())
        << "the drawing's own dictionaries are not offered";
    EXPECT_TRUE(acad.GetOrCreateACADDictionary("", doc).isNothing());
    EXPECT_TRUE(acad.GetOrCreateACADDictionary("X", ObjRef<AcadDocument>()).isNothing());
    EXPECT_TRUE(acad.GetOrCreateXRecord(ObjRef<AcadDictionary>(), "Span").isNothing());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, XRecordDataComesBackAsItWasGiven)
{
    const ObjRef<AcadXRecord> record =
        acad.GetOrCreateXRecord(acad.GetOrCreateACADDictionary("TrussData", doc), "Design");
    // One code of each kind the round trip covers: text, point, real, 16-bit, 32-bit and 8-bit
    // integers, a binary chunk and a handle. The values are compared together with their types, so
    // 0.1 must come back as a real and the text must keep its Cyrillic letters.
    XDataCodes codes{1, 10, 40, 70, 90, 280, 310, 330};
    XDataValues values{std::string("Ферма L = 20 м"), Point3{1, 2.5, -3}, 0.1, 12, 100000, 0,
                       Bytes{0x00, 0xAB, 0xFF}, std::string("2A")};
    ASSERT_TRUE(acad.SetXRecordData(record, values, codes));
    XDataCodes readCodes;
    XDataValues readValues;
    acad.GetXRecordData(record, readValues, readCodes);
    EXPECT_EQ(readCodes, codes);
    EXPECT_EQ(readValues, values);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, XRecordDataTheDrawingRefusesIsReportedAndNothingChanges)
{
    const ObjRef<AcadXRecord> record =
        acad.GetOrCreateXRecord(acad.GetOrCreateACADDictionary("TrussData", doc), "Design");
    // A valid first write of code 40; every refused write below must leave it as the record's only
    // data.
    ASSERT_TRUE(acad.SetXRecordData(record, {1.5}, {40}));
    // Codes an XRecord may not carry (5, 100 and 1000), a value of the wrong type for its code,
    // 40000 above the 16-bit limit of code 70, code and value arrays of different lengths, a
    // handle that is not hexadecimal, and a 128-byte chunk, one byte over the 127 allowed.
    const struct {
        const char* what;
        XDataCodes codes;
        XDataValues values;
    } refused[] = {
        {"a handle code", {5}, {std::string("1F")}},
        {"a subclass marker", {100}, {std::string("AcDbXrecord")}},
        {"an extended-data code", {1000}, {std::string("x")}},
        {"a text for a real", {40}, {std::string("1.5")}},
        {"a 16-bit code out of range", {70}, {40000}},
        {"a real for a whole number", {70}, {1.5}},
        {"arrays of two lengths", {40, 41}, {1.0}},
        {"a handle that is no hexadecimal", {330}, {std::string("XYZ")}},
        {"a binary chunk over 127 bytes", {310}, {Bytes(128, 1)}},
    };
    for (const auto& r : refused) {
        // Clearing per case lets each case be checked to show exactly one box of its own.
        messages.clear();
        EXPECT_FALSE(acad.SetXRecordData(record, r.values, r.codes)) << r.what;
        ASSERT_EQ(messages.shown.size(), 1u) << r.what;
        // This "ERROR :" text differs from the "Error n :" format that SetXData uses further down.
        // Both are compared as whole strings, so a change to either format breaks these tests.
        EXPECT_EQ(messages.last().text, "ERROR :Invalid argument") << r.what;
        EXPECT_EQ(messages.last().title, "SetXRecordData");
    }
    XDataCodes codes;
    XDataValues values;
    acad.GetXRecordData(record, values, codes);
    // Code 40 alone means no refused write added to or replaced the data.
    EXPECT_EQ(codes, XDataCodes{40});

    messages.clear();
    // The arrays are preset with stale content: a null record must empty them rather than leave
    // them as they were, and the failure is reported under GetXRecordData.
    codes = {1};
    values = {std::string("stale")};
    acad.GetXRecordData(ObjRef<AcadXRecord>(), values, codes);
    EXPECT_TRUE(codes.empty() && values.empty());
    EXPECT_EQ(messages.texts(),
              QStringList{"ERROR :Object variable or With block variable not set"});
    EXPECT_EQ(titles(), QStringList{"GetXRecordData"});
}

// ---- Extended data ------------------------------------------------------------------

TEST_F(ServicesTest, ExtendedDataGoesToEveryEntityOfTheSetAndItsApplicationIsRegistered)
{
    const ObjRef<AcadSelectionSet> set = acad.GetAutoCADSelectionSet(doc);
    ASSERT_FALSE(set.isNothing());
    // The application name (1001) opens the group, followed by a text, a braced list holding a
    // real and an integer, a point, a handle and binary data. PELLIDOR is not registered
    // beforehand; SetXData must register it itself.
    XDataCodes codes{1001, 1000, 1002, 1040, 1070, 1002, 1010, 1005, 1004};
    XDataValues values{std::string("PELLIDOR"), std::string("Раскос"), std::string("{"), 12.5,
                       3, std::string("}"), Point3{1, 2, 3}, std::string("1F"), Bytes{1, 2}};
    acad.SetXData(set, values, codes);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(doc->RegisteredApplications().find("PELLIDOR"));
    // Each entity of the picked set carries the same data. Reading with "pellidor" in lower case
    // shows that application names match without regard to case.
    for (const auto& entity : {line1, line2, text, dim}) {
        XDataCodes readCodes;
        XDataValues readValues;
        acad.GetXData(entity, readValues, readCodes, "pellidor");
        EXPECT_EQ(readCodes, codes) << entity->ObjectName();
        EXPECT_EQ(readValues, values) << entity->ObjectName();
    }
}

TEST_F(ServicesTest, AnEmptyOrBlankApplicationNameReadsEveryApplication)
{
    // Two separate writes add two applications; the second does not remove the data of the first.
    line1->SetXData({1001, 1000}, {std::string("FIRST"), std::string("a")});
    line1->SetXData({1001, 1070}, {std::string("SECOND"), 7});
    const XDataCodes all{1001, 1000, 1001, 1070};
    // An empty name and a single space both read all four codes of both applications, in the order
    // they were stored. A named application gives only its own group, and an unknown one gives
    // empty arrays.
    const struct {
        std::string name;
        XDataCodes codes;
    } cases[] = {{"", all}, {" ", all}, {"SECOND", {1001, 1070}}, {"THIRD", {}}};
    for (const auto& c : cases) {
        // The presets {99} and {1} must be replaced. The value count must match the expected code
        // count, for example 0 for THIRD.
        XDataCodes codes{99};
        XDataValues values{1};
        acad.GetXData(line1, values, codes, c.name);
        EXPECT_EQ(codes, c.codes) << "'" << c.name << "'";
        EXPECT_EQ(values.size(), c.codes.size());
    }
}

TEST_F(ServicesTest, EachApplicationsDataIsReplacedOnItsOwn)
{
    line1->SetXData({1001, 1000, 1001, 1040},
                    {std::string("FIRST"), std::string("a"), std::string("SECOND"), 1.0});
    // "first" in another case replaces only FIRST's group, and the stored name keeps the spelling
    // of the first write.
    line1->SetXData({1001, 1000}, {std::string("first"), std::string("b")});
    // A group holding only the name SECOND removes SECOND's data, so only FIRST's two codes
    // remain.
    line1->SetXData({1001}, {std::string("SECOND")});
    XDataCodes codes;
    XDataValues values;
    line1->GetXData("", codes, values);
    EXPECT_EQ(codes, (XDataCodes{1001, 1000}));
    EXPECT_EQ(values, (XDataValues{std::string("FIRST"), std::string("b")}));
}

TEST_F(ServicesTest, ExtendedDataTheDrawingRefusesIsReportedUnderSetXData)
{
    const ObjRef<AcadSelectionSet> set = acad.GetAutoCADSelectionSet(doc);
    // 256 bytes, one more than an extended-data text may hold.
    const std::string longText(256, 'x');
    // Each case breaks one layout rule: data before any 1001, unpaired or misordered braces, a
    // 1002 value that is no brace, an oversize text, an application name with a colon or longer
    // than 31 bytes, one application twice regardless of case, a code below the extended-data
    // range, and 3e9 beyond the range of 1071.
    const struct {
        const char* what;
        XDataCodes codes;
        XDataValues values;
    } refused[] = {
        {"data before an application name", {1000}, {std::string("x")}},
        {"braces that do not pair", {1001, 1002}, {std::string("APP"), std::string("{")}},
        {"a closing brace first", {1001, 1002, 1002},
         {std::string("APP"), std::string("}"), std::string("{")}},
        {"a brace that is none", {1001, 1002}, {std::string("APP"), std::string("(")}},
        {"a text over 255 bytes", {1001, 1000}, {std::string("APP"), longText}},
        {"an application name with a colon", {1001}, {std::string("A:B")}},
        {"an application name over 31 bytes", {1001}, {std::string(32, 'A')}},
        {"one application twice", {1001, 1001}, {std::string("APP"), std::string("app")}},
        {"a normal group code", {1001, 40}, {std::string("APP"), 1.0}},
        {"a 32-bit code beyond its range", {1001, 1071}, {std::string("APP"), 3e9}},
    };
    for (const auto& r : refused) {
        messages.clear();
        XDataCodes codes = r.codes;
        XDataValues values = r.values;
        acad.SetXData(set, values, codes);
        // Each refused layout shows one box titled SetXData with the error number and text, and
        // the error does not reach the caller.
        EXPECT_EQ(messages.texts(), QStringList{"Error -2147024809 : Invalid argument"}) << r.what;
        EXPECT_EQ(titles(), QStringList{"SetXData"}) << r.what;
    }
    // line1 is in the set, and none of the refused writes left data on it.
    EXPECT_TRUE(line1->xdata().empty());

    messages.clear();
    XDataCodes codes;
    XDataValues values;
    // A null entity is reported as error 91 under GetXData.
    acad.GetXData(ObjRef<AcadEntity>(), values, codes, "");
    EXPECT_EQ(messages.texts(),
              QStringList{"Error 91 : Object variable or With block variable not set"});
    EXPECT_EQ(titles(), QStringList{"GetXData"});
}

TEST_F(ServicesTest, AnEntityHoldsNoMoreThanItsRoomForExtendedData)
{
    // The application name plus 100 texts of 250 bytes, about 25000 bytes, is more than the
    // entity's room, and the entity itself throws RunError. Cutting both arrays to 40 elements
    // (the name and 39 texts, about 9750 bytes) fits.
    XDataCodes codes{1001};
    XDataValues values{std::string("APP")};
    for (int i = 0; i < 100; ++i) {
        codes.push_back(1000);
        values.emplace_back(std::string(250, 'x'));
    }
    EXPECT_THROW(line1->SetXData(codes, values), RunError);
    codes.resize(40);
    values.resize(40);
    EXPECT_NO_THROW(line1->SetXData(codes, values));
}

// ---- Selection sets -----------------------------------------------------------------

TEST_F(ServicesTest, APickInADrawingWithoutOtherSetsGetsThePlainName)
{
    // The second document holds no selection sets and becomes active. The fixture drawing has no
    // sets before the pick, so the new set gets the plain name.
    const ObjRef<AcadDocument> other = app->Documents().Add();
    const ObjRef<AcadSelectionSet> set = acad.GetAutoCADSelectionSet(doc);
    ASSERT_FALSE(set.isNothing());
    EXPECT_EQ(set->Name(), "OnScreenEntitys");
    // The set holds all four fixture entities in the order they were added.
    EXPECT_EQ(set->Count(), 4);
    EXPECT_EQ(set->Item(0), ObjRef<AcadEntity>(line1));
    // Although `other` was added after doc and became active, the pick makes doc active again.
    EXPECT_EQ(app->ActiveDocument(), doc) << "the picked drawing is made the active one";
    EXPECT_EQ(picker.picks, 1);
    EXPECT_TRUE(messages.shown.empty());
    (void)other;
}

TEST_F(ServicesTest, APickBesideOtherSetsGetsANumberedName)
{
    // A set these services did not make forces a numbered name.
    doc->SelectionSets()->Add("Foreign");
    // The draw 0.4821 becomes the suffix 4821, so the number is scaled by 10000 into four digits.
    const NameDraws draws({0.4821});
    const ObjRef<AcadSelectionSet> set = acad.GetAutoCADSelectionSet(doc);
    ASSERT_FALSE(set.isNothing());
    EXPECT_EQ(set->Name(), "OnScreenEntitys4821");
    // The foreign set stays, and the numbered set is added after it.
    EXPECT_EQ(setNames(), (std::vector<std::string>{"Foreign", "OnScreenEntitys4821"}));
}

TEST_F(ServicesTest, ANumberedNameThatIsTakenIsDrawnAgain)
{
    doc->SelectionSets()->Add("Foreign");
    doc->SelectionSets()->Add("OnScreenEntitys2500");
    // 0.25 gives 2500, which is taken; the second 0.25 is taken too; 0.75 gives 7500, which is
    // free, so three draws are used.
    const NameDraws draws({0.25, 0.25, 0.75});
    const ObjRef<AcadSelectionSet> set = acad.GetAutoCADSelectionSet(doc);
    ASSERT_FALSE(set.isNothing());
    EXPECT_EQ(set->Name(), "OnScreenEntitys7500");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, TheProgramsSetsOfAnEarlierPickAreDeletedFirst)
{
    const ObjRef<AcadSelectionSet> first = acad.GetAutoCADSelectionSet(doc);
    // With no window, the filter still adds the program's "NewOnScreenEntitys" set beside the
    // pick.
    acad.FilterSelectionSet(doc, first, nullptr);
    EXPECT_EQ(setNames(), (std::vector<std::string>{"OnScreenEntitys", "NewOnScreenEntitys"}));
    // The next pick deletes both of the program's sets from the earlier pick before it makes a new
    // plain one. The old set object is marked deleted, and using it throws RunError.
    const ObjRef<AcadSelectionSet> second = acad.GetAutoCADSelectionSet(doc);
    EXPECT_EQ(setNames(), std::vector<std::string>{"OnScreenEntitys"}) << "a new plain pick set";
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDeleted());
    EXPECT_THROW(first->Count(), RunError);

    // Numbered pick sets are the user's to delete.
    doc->SelectionSets()->Add("Foreign");
    // The first of these picks still deletes the plain set, then numbers its own set because
    // Foreign remains (0.1 gives 1000). The second pick keeps that numbered set and adds 2000.
    const NameDraws draws({0.1, 0.2});
    acad.GetAutoCADSelectionSet(doc);
    acad.GetAutoCADSelectionSet(doc);
    EXPECT_EQ(setNames(), (std::vector<std::string>{"Foreign", "OnScreenEntitys1000",
                                                    "OnScreenEntitys2000"}));
}

TEST_F(ServicesTest, APickOfNothingGivesNoSetAndLeavesItInTheDrawing)
{
    // An empty pick returns no set, but the plain set made for the pick stays in the drawing.
    picker.pick = [](AcadDocument&) { return Entities{}; };
    EXPECT_TRUE(acad.GetAutoCADSelectionSet(doc).isNothing());
    EXPECT_EQ(setNames(), std::vector<std::string>{"OnScreenEntitys"});
}

TEST_F(ServicesTest, WithoutAScreenNothingIsPicked)
{
    // With the only observer gone there is no way to pick; the service returns no set and shows
    // nothing.
    app->removeObserver(&picker);
    EXPECT_TRUE(acad.GetAutoCADSelectionSet(doc).isNothing());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, TheServerFaultWhileDeletingIsNoFailure)
{
    acad.GetAutoCADSelectionSet(doc);
    const RunError fault(kServerFault, "Automation error");
    // Deleting the earlier plain set now fails with the server fault. That fault is not reported:
    // the plain set stays, and the new set takes "~" plus the drawn number, 0.25 giving
    // "OnScreenEntitys~2500".
    app->faults().fail("Delete", fault, 2);
    const NameDraws draws({0.25});
    const ObjRef<AcadSelectionSet> set = acad.GetAutoCADSelectionSet(doc);
    ASSERT_FALSE(set.isNothing());
    EXPECT_EQ(set->Name(), "OnScreenEntitys~2500") << "the set that would not go stays beside it";
    EXPECT_EQ(setNames(), (std::vector<std::string>{"OnScreenEntitys", "OnScreenEntitys~2500"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ServicesTest, AnotherFailureWhileDeletingGivesNoSet)
{
    acad.GetAutoCADSelectionSet(doc);
    // Any other delete failure gives no set and one critical box with the error and a second line.
    // The picker count stays at 1 from the first call, so no pick was tried.
    app->faults().fail("Delete", RunError(ErrNo::InvalidCall));
    EXPECT_TRUE(acad.GetAutoCADSelectionSet(doc).isNothing());
    EXPECT_EQ(messages.texts(), QStringList{"Error 5 : Invalid procedure call or argument\n"
                                            "SelectionSet hasn't been gotten"});
    EXPECT_EQ(titles(), QStringList{"GetAutoCADSelectionSet"});
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(picker.picks, 1) << "no second pick";
}

// ---- The filter and its report ------------------------------------------------------

class FilterTest : public ServicesTest {
protected:
    // The filter writes its report into the child named "lstReportList" of the window it is given;
    // a window without a child of that name makes it fail (see AWindowWithoutTheListIsReported).
    FilterTest()
    {
        list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("lstReportList"));
    }
    QStringList lines() const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The list's Base colour, which the filter turns red when no usable entity was picked.
    QColor background() const { return list->palette().color(QPalette::Base); }

    QWidget window;
    // Owned by window through its Qt parent and deleted with it.
    QListWidget* list;
};

TEST_F(FilterTest, UsableEntitiesGoIntoTheNewSetAndTheCountsAreReported)
{
    const ObjRef<AcadSelectionSet> picked = acad.GetAutoCADSelectionSet(doc);
    // Only the two lines pass. The text and the dimension count as invalid, and the last report
    // line ends with a space that is compared exactly.
    const ObjRef<AcadSelectionSet> usable = acad.FilterSelectionSet(doc, picked, &window);
    ASSERT_FALSE(usable.isNothing());
    EXPECT_EQ(usable->Name(), "NewOnScreenEntitys");
    ASSERT_EQ(usable->Count(), 2);
    EXPECT_EQ(usable->Item(0), ObjRef<AcadEntity>(line1));
    EXPECT_EQ(usable->Item(1), ObjRef<AcadEntity>(line2));
    EXPECT_EQ(lines(), (QStringList{"Valid objects in selection set : 2",
                                    "Invalid objects in selection set : 2",
                                    "Totally selected : 4",
                                    "Programm can use only valid objects "}));
    EXPECT_NE(background(), QColor(255, 0, 0));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FilterTest, NoUsableEntityTurnsTheListRedAndNamesTheUsableKinds)
{
    // Only the text and the dimension are picked. The set still comes back but is empty, and the
    // report goes on to name the usable kinds.
    picker.pick = [this](AcadDocument&) { return Entities{text, dim}; };
    const ObjRef<AcadSelectionSet> usable =
        acad.FilterSelectionSet(doc, acad.GetAutoCADSelectionSet(doc), &window);
    ASSERT_FALSE(usable.isNothing());
    EXPECT_EQ(usable->Count(), 0);
    // Each usable kind is listed after 19 spaces.
    const QString indent(19, ' ');
    QStringList expected{"Valid objects in selection set : 0",
                         "Invalid objects in selection set : 2", "Totally selected : 2",
                         "Programm can use only valid objects ", "Selected no valid objects !",
                         "Valid objects are :"};
    for (const char* kind : {"Line", "Polyline", "Spline", "Circle", "Arc", "Ellipse", "Region",
                             "Solid", "Face", "PolygonMesh", "3dSolid"})
        expected << indent + kind;
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(background(), QColor(255, 0, 0));

    // A later report with usable entities takes the system's colour back.
    pickEverything();
    acad.FilterSelectionSet(doc, acad.GetAutoCADSelectionSet(doc), &window);
    // The list takes back the application palette's Base colour for this widget.
    EXPECT_EQ(background(), QApplication::palette(list).color(QPalette::Base));
}

TEST_F(FilterTest, AWindowWithoutTheListIsReported)
{
    const ObjRef<AcadSelectionSet> picked = acad.GetAutoCADSelectionSet(doc);
    QWidget bare;
    // A window with no report list gives no set and a critical box with error 438 under
    // FilterSelectionSet.
    EXPECT_TRUE(acad.FilterSelectionSet(doc, picked, &bare).isNothing());
    EXPECT_EQ(messages.texts(),
              QStringList{"Error 438 : Object doesn't support this property or method"});
    EXPECT_EQ(titles(), QStringList{"FilterSelectionSet"});
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
}

} // namespace
} // namespace pellidor::cadtest
