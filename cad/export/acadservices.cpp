// The CAD wrapper's services beside the scheme export: documents, named
// dictionaries and XRecords, extended data, and selection sets picked on
// screen with the report of what a pick holds.
#include "acadclass.h"

#include "cadapp.h"
#include "messages.h"
#include "resumenext.h"

#include <QListWidget>

#include <chrono>
#include <cmath>
#include <random>

namespace pellidor {

namespace {

// Serves drawings, named dictionaries with their XRecords, extended data on entities and on-screen
// picks for the CAD wrapper class. Most members run the application's calls as ResumeNext steps
// and turn a failure into an empty reference, False or a message; withHandler instead ends a
// member at its first RunError and shows it. A pick goes through GetAutoCADSelectionSet, which
// deletes the program's earlier sets, makes a set under a unique name through
// CreateUniqueSelectionSet and addNumberedSet, and lets the user pick. FilterSelectionSet then
// copies the usable entities into a second set and writes the counts to the window's report list.
// The numbers in set names come from a source tests may replace through setSelectionSetNameSource.
constexpr const char* kPickSet = kPickSetName;
constexpr const char* kFilteredSet = kUsableSetName;
constexpr const char* kReportList = "lstReportList";

// What the drawing application may report while selection sets are deleted;
// it is no failure.
constexpr int kServerFault = static_cast<int>(0x80010105u);
// Both the number and this exact text must match for the fault to be tolerated.
constexpr const char* kServerFaultText = "Automation error";

// The error of a window that has no control of the asked name.
constexpr int kNoSuchMember = 438;
// Thrown by reportList with kNoSuchMember when the window has no list box of the asked name.
constexpr const char* kNoSuchMemberText = "Object doesn't support this property or method";

// Pick-set numbers run from 0 to this.
constexpr int kLargestSuffix = 10000;
// Random draws before the free numbers are looked for in turn.
constexpr int kRandomDraws = 100;

std::function<double()>& nameSource()
{
    // Empty until a test installs a source; empty means seededDraw builds a clock-seeded
    // generator.
    static std::function<double()> source;
    return source;
}

bool isServerFault(const RunError& error)
{
    return error.number() == kServerFault && error.description() == kServerFaultText;
}

void showCritical(const std::string& text, const std::string& title)
{
    MessageSink& sink = Messages::instance();
    sink.show(text, title, MsgIcon::Critical);
}

std::string errorLine(const RunError& error)
{
    return "Error " + std::to_string(error.number()) + " : " + error.description();
}

// A member whose failure ends it in its handler: "Error n : description"
// under the member's name.
template <class Body>
void withHandler(const char* title, Body body)
{
    // Only RunError is caught; other exceptions leave the member.
    try {
        body();
    } catch (const RunError& error) {
        showCritical(errorLine(error), title);
    }
}

// Deletes the program's own sets of an earlier pick; a failure stays pending.
void deleteOwnSets(ResumeNext& run, const ObjRef<AcadSelectionSets>& sets)
{
    std::vector<ObjRef<AcadSelectionSet>> all;
    // The sets are listed first and each one is looked at in its own step.
    run.step([&] { all = sets->items(); });
    for (const auto& set : all)
        run.step([&] {
            const std::string& name = set->Name();
            // Sets under any other name are left in place.
            if (name == kPickSet || name == kFilteredSet)
                set->Delete();
        });
}

// Numbers r with 0 <= r < 1, from the installed source or from a generator
// seeded from the clock.
std::function<double()> seededDraw()
{
    if (nameSource())
        return nameSource();
    // Each call seeds a new generator; the shared pointer lets copies of the returned function
    // draw from one state.
    auto generator = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return [generator] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(*generator);
    };
}

// A set named the base name, the separator and a number drawn at random; a
// number whose name is taken is drawn again, and after many draws the free
// numbers are tried in turn. Another failure gives the empty reference.
ObjRef<AcadSelectionSet> addNumberedSet(const ObjRef<AcadSelectionSets>& sets,
                                        const std::string& baseName, std::string_view separator)
{
    // Example: a draw of 0.42 gives 4200 and the name baseName + separator + "4200"; a draw just
    // under 1 rounds to 10000, so numbers run 0 to 10000 inclusive.
    const auto draw = seededDraw();
    // The error number of a taken name, the only failure that makes the search go on.
    const int taken = cadError(CadErr::DuplicateName).number();
    ObjRef<AcadSelectionSet> made;
    // True when the number settles it: the set is made, or it failed for
    // another reason than a taken name.
    const auto settles = [&](int number) {
        try {
            std::string name = baseName;
            name += separator;
            name += std::to_string(number);
            made = sets->Add(name);
            return true;
        } catch (const RunError& error) {
            // Any other error settles the search with made still empty.
            return error.number() != taken;
        }
    };
    // Up to kRandomDraws random numbers are tried before the free numbers are looked for in turn.
    for (int i = 0; i < kRandomDraws; ++i)
        if (settles(static_cast<int>(std::nearbyint(draw() * kLargestSuffix))))
            return made;
    for (int number = 0; number <= kLargestSuffix; ++number)
        if (settles(number))
            return made;
    // Reached only when every number from 0 to kLargestSuffix is taken; made is then empty.
    return made;
}

QListWidget& reportList(QWidget* window)
{
    // Both failures are raised, not returned, so FilterSelectionSet's handler shows them.
    if (!window)
        raise(ErrNo::ObjectNotSet);
    auto* list = window->findChild<QListWidget*>(QString::fromLatin1(kReportList));
    if (!list)
        throw RunError(kNoSuchMember, kNoSuchMemberText);
    return *list;
}

} // namespace

void setSelectionSetNameSource(std::function<double()> source)
{
    nameSource() = std::move(source);
}

// ---- Documents ----------------------------------------------------------------

ObjRef<AcadDocument> clsAutoCAD::GetACADDocument(const ObjRef<AcadApplication>& application,
                                                 const std::string& fileName, bool readOnly,
                                                 bool useActive)
{
    ObjRef<AcadDocument> result;
    ResumeNext run;
    AcadDocuments* documents = nullptr;
    run.step([&] { documents = &application->Documents(); });
    // Without the documents collection neither the active drawing nor a file is tried.
    if (run.failed())
        return result;
    if (useActive) {
        // fileName and readOnly are not used for the active drawing.
        run.step([&] { result = application->ActiveDocument(); });
        return result;
    }
    run.step([&] {
        result = readOnly ? documents->Open(fileName, true) : documents->Open(fileName);
    });
    return result;
}

bool clsAutoCAD::CloseAll(const ObjRef<AcadApplication>& application)
{
    try {
        const auto documents = application->Documents().items(); // closing changes the list
        for (const auto& document : documents)
            document->Close();
        return true;
    } catch (const RunError&) {
        return false;
    }
}

ObjRef<AcadDocument> clsAutoCAD::TryGetActivDraw(const ObjRef<AcadApplication>& application)
{
    ObjRef<AcadDocument> result;
    ResumeNext run;
    run.step([&] { result = application->ActiveDocument(); });
    // A failed step gives the empty reference.
    return run.failed() ? ObjRef<AcadDocument>() : result;
}

// ---- Dictionaries and XRecords --------------------------------------------------

ObjRef<AcadDictionary> clsAutoCAD::GetOrCreateACADDictionary(const std::string& name,
                                                             const ObjRef<AcadDocument>& document)
{
    ObjRef<AcadDictionary> result;
    ResumeNext run;
    ObjRef<AcadDictionaries> dictionaries;
    run.step([&] { dictionaries = document->Dictionaries(); });
    // A missing name is expected to leave result empty, which leads to Add; when Dictionaries()
    // failed, the later steps have no collection to work on.
    run.step([&] { result = dictionaries->Item(name); });
    if (result.isNothing())
        run.step([&] { result = dictionaries->Add(name); });
    return result;
}

ObjRef<AcadXRecord> clsAutoCAD::GetOrCreateXRecord(const ObjRef<AcadDictionary>& dictionary,
                                                   const std::string& key)
{
    ObjRef<AcadXRecord> result;
    ResumeNext run;
    // As with dictionaries: no record under the key means a new one is added.
    run.step([&] { result = dictionary->GetObject(key); });
    if (result.isNothing())
        run.step([&] { result = dictionary->AddXRecord(key); });
    return result;
}

void clsAutoCAD::GetXRecordData(const ObjRef<AcadXRecord>& record, XDataValues& values,
                                XDataCodes& codes)
{
    ResumeNext run;
    // The record takes codes before values, the reverse of this member's parameters.
    run.step([&] { record->GetXRecordData(codes, values); });
    if (!run.failed())
        return;
    showCritical("ERROR :" + run.error().description(), "GetXRecordData");
    // Both are emptied so a partly read pair never reaches the caller.
    codes.clear();
    values.clear();
}

bool clsAutoCAD::SetXRecordData(const ObjRef<AcadXRecord>& record, XDataValues values,
                                XDataCodes codes)
{
    ResumeNext run;
    // values and codes are taken by value, so the caller's pair is not touched.
    run.step([&] { record->SetXRecordData(codes, values); });
    if (!run.failed())
        return true;
    showCritical("ERROR :" + run.error().description(), "SetXRecordData");
    return false;
}

// ---- Extended data ----------------------------------------------------------------

void clsAutoCAD::SetXData(const ObjRef<AcadSelectionSet>& selection, XDataValues& values,
                          XDataCodes& codes)
{
    withHandler("SetXData", [&] {
        // The loop stops at the first entity that fails; entities before it keep the new data.
        for (int i = 0; i < selection->Count(); ++i)
            selection->Item(i)->SetXData(codes, values);
    });
}

void clsAutoCAD::GetXData(const ObjRef<AcadEntity>& entity, XDataValues& values,
                          XDataCodes& codes, const std::string& appName)
{
    withHandler("GetXData", [&] {
        // The empty string is passed on to ask for every application's data.
        const bool everyApplication = appName.empty() || appName == " ";
        entity->GetXData(everyApplication ? std::string() : appName, codes, values);
    });
}

bool clsAutoCAD::CheckXDataSpace(const ObjRef<AcadEntity>&, const XDataValues&)
{
    return true;
}

// ---- Selection sets -------------------------------------------------------------

ObjRef<AcadSelectionSet> clsAutoCAD::GetAutoCADSelectionSet(const ObjRef<AcadDocument>& document)
{
    ObjRef<AcadSelectionSet> result;
    ResumeNext run;
    run.step([&] {
        // The pick works on this document, so it is made active first when it is not.
        if (!document->Active())
            document->Application()->setActiveDocument(document);
    });
    ObjRef<AcadSelectionSets> sets;
    run.step([&] { sets = document->SelectionSets(); });
    deleteOwnSets(run, sets);
    if (run.failed()) {
        // Only the tolerated server fault lets the pick go on; any other failure ends it with a
        // message and no set.
        if (!isServerFault(run.error())) {
            showCritical(errorLine(run.error()) + "\nSelectionSet hasn't been gotten",
                         "GetAutoCADSelectionSet");
            return result;
        }
        run.clear();
    }
    int count = 0;
    run.step([&] { count = sets->Count(); });
    ObjRef<AcadSelectionSet> pick;
    // Other sets are present, so a name that may be taken needs the unique-name path.
    if (count > 0)
        pick = CreateUniqueSelectionSet(sets, kPickSet);
    else
        run.step([&] { pick = sets->Add(kPickSet); });
    // Waits for the user to finish picking on screen.
    run.step([&] { pick->SelectOnScreen(); });
    run.step([&] {
        // An empty pick gives the empty reference; the set stays in the drawing.
        if (pick->Count() > 0)
            result = pick;
    });
    return result;
}

ObjRef<AcadSelectionSet> clsAutoCAD::CreateUniqueSelectionSet(const ObjRef<AcadSelectionSets>& sets,
                                                              const std::string& baseName)
{
    ObjRef<AcadSelectionSet> result;
    ResumeNext run;
    // Repeats the deletion done by GetAutoCADSelectionSet, so the set count below already leaves
    // out the program's own sets.
    deleteOwnSets(run, sets);
    const char* separator = "";
    if (run.failed()) {
        const bool serverFault = isServerFault(run.error());
        run.clear();
        if (!serverFault) {
            // Stays -1 when reading the count fails, so no set is made.
            int count = -1;
            run.step([&] { count = sets->Count(); });
            if (count == 0)
                run.step([&] { result = sets->Add(baseName); });
            return result;
        }
        // After the tolerated fault, numbered names take the separator "~"; otherwise the number
        // follows the base name directly.
        separator = "~";
    }
    int count = 0;
    run.step([&] { count = sets->Count(); });
    if (count == 0)
        run.step([&] { result = sets->Add(baseName); });
    else
        result = addNumberedSet(sets, baseName, separator);
    return result;
}

ObjRef<AcadSelectionSet> clsAutoCAD::FilterSelectionSet(const ObjRef<AcadDocument>& document,
                                                        const ObjRef<AcadSelectionSet>& selection,
                                                        QWidget* window)
{
    ObjRef<AcadSelectionSet> result;
    withHandler("FilterSelectionSet", [&] {
        // Add fails when the name exists; the program's earlier filtered set is among those
        // deleteOwnSets removes, so a fresh pick through GetAutoCADSelectionSet clears it first.
        const ObjRef<AcadSelectionSet> filtered = document->SelectionSets()->Add(kFilteredSet);
        const PickCounts counts = copyUsableEntities(*selection, *filtered);
        showPickReport(reportList(window), counts);
        // Set only after the report is written, so a missing report list gives the empty reference
        // although the set was made.
        result = filtered;
    });
    return result;
}

bool clsAutoCAD::IsValidACADObject(std::string className)
{
    // The class name is passed on unchanged; the check is done by isUsableEntityClass.
    return isUsableEntityClass(className);
}

} // namespace pellidor
