// Fixtures of the report tests.
#include "reportfixtures.h"

#include "analysis.h"

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pellidor::reporttest {

std::string RecordingReportSink::text() const
{
    std::string all;
    for (const Insert& insert : inserts)
        all += insert.text;
    return all;
}

std::vector<std::string> RecordingReportSink::lines() const
{
    const std::string all = text();
    std::vector<std::string> split;
    std::size_t start = 0;
    for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
        split.push_back(all.substr(start, end - start));
    if (start < all.size())
        split.push_back(all.substr(start));
    return split;
}

RecordingReportSink written(const ReportContext& context)
{
    RecordingReportSink sink;
    WriteReport(context, sink);
    return sink;
}

RecordingReportSink writtenBy(ReportPart part, const ReportContext& context)
{
    RecordingReportSink sink;
    part(context, sink);
    return sink;
}

CheckResult distinctChecks()
{
    CheckResult checks;
    for (int k = 0; k < kGroupCount; ++k) {
        GroupCheck& c = checks[static_cast<CheckGroup>(k)];
        c.Section = {100.0 + k, 200.0 + k, 300.0 + k};
        c.CoefStrength = k + 0.1;
        c.CoefStabilityIn = k + 0.2;
        c.CoefStabilityOut = k + 0.3;
        c.CoefFlexIn = k + 0.4;
        c.CoefFlexOut = k + 0.5;
        c.CoefUserFlexIn = k + 0.6;
        c.CoefUserFlexOut = k + 0.7;
        c.LefIn = 10.0 + k;
        c.LefOut = 20.0 + k;
        c.FlexIn = 30.0 + k;
        c.FlexOut = 40.0 + k;
        c.LimitIn = {50.0 + k, 60.0 + k, 70.0 + k};
        c.LimitOut = {80.0 + k, 90.0 + k, 95.0 + k};
    }
    checks.Mass = 0.5;
    checks.Succeeded = true;
    return checks;
}

const ProfileFamilyList& shippedCatalogue()
{
    static const ProfileFamilyList families = [] {
        QTemporaryDir folder;
        const QString data = GetProfileDataFile(folder.path());
        const QString index = GetProfileIndexFile(folder.path());
        if (data.isEmpty() || index.isEmpty())
            throw std::runtime_error("the catalogue files could not be written");
        return LoadProfileFamilies(data, index);
    }();
    return families;
}

LocaleScope::LocaleScope(Locale locale) : decimal_(decimalSeparator()), group_(groupSeparator())
{
    if (locale == Locale::Russian) {
        setDecimalSeparator(',');
        setGroupSeparator("\u00A0");
    } else {
        setDecimalSeparator('.');
        setGroupSeparator(",");
    }
}

LocaleScope::~LocaleScope()
{
    setDecimalSeparator(decimal_);
    setGroupSeparator(group_);
}

SectionSet defaultSections()
{
    MemberSection section;
    section.FamilyIndex = 1;
    section.SizeIndex = 1;
    section.Gap = 0.0;
    section.Paired = false;
    section.Profile = shippedCatalogue().at(0).Profiles.at(0);
    section.SectKind = SingleAngle;
    return {section, section, section, section, section};
}

SteelValues defaultSteel()
{
    // The boxes hold "240", "210000", "0,9", "1", "7.850" and "150".
    return {StrToDouble("240"), StrToDouble("210000"), StrToDouble("0,9"),
            StrToDouble("1"),   StrToDouble("7.850"),  StrToDouble("150")};
}

ReportContext defaultReportContext(const DefaultDesign& design, std::optional<SectionSet> sections)
{
    constexpr int panels = 10;
    TrussInput input;
    input.TrussType = design.trussType;
    input.Span = 20.0;
    input.Height = 1.5;
    // The geometry check gives type 3 end panels of span / n, here also 2 m.
    input.SupportPanelLength = 2.0;
    input.PanelCount = panels;
    input.UpPoyasBracing = BracingEverySecondNode;
    input.DownPoyasBracing = BracingEverySecondNode;

    const LoadArraySizes sizes = loadArraySizes(design.trussType, panels);
    std::vector<double> Pup(static_cast<std::size_t>(sizes.Pup), 0.0);
    std::vector<double> Qup(static_cast<std::size_t>(sizes.Qup), 1.0);
    std::vector<double> Pdwn(static_cast<std::size_t>(sizes.Pdwn), 0.0);
    std::vector<double> Qdwn(static_cast<std::size_t>(sizes.Qdwn), 0.0);

    Design data;
    data.MainInput = input;
    data.Sections = sections ? *sections : defaultSections();
    data.MainInput.Pup = Pup;
    data.MainInput.Qup = Qup;
    data.MainInput.Pdwn = Pdwn;
    data.MainInput.Qdwn = Qdwn;
    data.Steel.SteelName = kDefaultSteelCaption;
    data.Switches = {.DynamicLoads = design.dynamicLoads,
                     .OwnWeight = design.ownWeight,
                     .DeflectionCheck = design.deflection,
                     .DeflectionOnUpperChord = design.byUpperChord,
                     .DeflectionLimit = design.deflectionLimit};
    const SteelValues steel = defaultSteel();
    SilentSink silent;
    RunTrussAnalysis(data, steel, silent, {});
    return reportContextOf(data, steel);
}

namespace {

DefaultDesign upperChord(int type)
{
    DefaultDesign d;
    d.trussType = type;
    return d;
}

DefaultDesign lowerChordOwnWeight(int type)
{
    DefaultDesign d;
    d.trussType = type;
    d.ownWeight = true;
    d.byUpperChord = false;
    return d;
}

std::string goldenPath(const GoldenCase& golden)
{
    return std::string(PELLIDOR_REPORT_GOLDEN_DIR) + "/" + golden.file;
}

} // namespace

const std::vector<GoldenCase>& goldenCases()
{
    static const std::vector<GoldenCase> cases{
        {"type1_upper_ru.txt", upperChord(1), Locale::Russian, 169},
        {"type2_upper_ru.txt", upperChord(2), Locale::Russian, 169},
        {"type3_upper_ru.txt", upperChord(3), Locale::Russian, 148},
        {"type4_upper_ru.txt", upperChord(4), Locale::Russian, 173},
        {"type1_lower_ownweight_ru.txt", lowerChordOwnWeight(1), Locale::Russian, 169},
        {"type2_lower_ownweight_ru.txt", lowerChordOwnWeight(2), Locale::Russian, 169},
        {"type3_lower_ownweight_ru.txt", lowerChordOwnWeight(3), Locale::Russian, 148},
        {"type4_lower_ownweight_ru.txt", lowerChordOwnWeight(4), Locale::Russian, 173},
        {"type1_upper_en.txt", upperChord(1), Locale::English, 169},
        {"type4_lower_ownweight_en.txt", lowerChordOwnWeight(4), Locale::English, 173},
    };
    return cases;
}

void PrintTo(const GoldenCase& golden, std::ostream* out)
{
    *out << golden.file;
}

std::string readGolden(const GoldenCase& golden)
{
    std::ifstream file(goldenPath(golden), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeGolden(const GoldenCase& golden, const std::string& text)
{
    std::ofstream file(goldenPath(golden), std::ios::binary | std::ios::trunc);
    file << text;
}

} // namespace pellidor::reporttest
