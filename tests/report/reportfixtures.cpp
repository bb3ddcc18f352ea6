// Fixtures of the report tests.
#include "reportfixtures.h"

#include "analysis.h"
#include "crlflines.h"
#include "designfixtures.h"
#include "padded.h"

#include <fstream>
#include <sstream>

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
    return test::crlfLines(text());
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

ProfileRecord startupAngle()
{
    return {.Name = test::padded("L25x16x3", 15),
            .Type = test::padded("Уголок неравнополочный по ГОСТ 8510-86*", 50),
            .B = 16, .H = 25, .t = 3, .s = 3, .r1 = 3.5, .r2 = 1.2,
            .A = 1.16, .Jy = 0.7, .Jz = 0.22, .P = 0.0091,
            .Wy = 0.4268, .Wz = 0.1864, .y0 = 4.2, .z0 = 8.6};
}

ReportContext angle100x10Context(double load)
{
    const ProfileFamilyList families{fixtures::family({fixtures::catalogueL100x10()})};
    Design data = fixtures::defaultTruss(fixtures::uniformSections(families, 1, 1));
    data.MainInput.Qup.assign(data.MainInput.Qup.size(), load);
    data.Switches.DeflectionCheck = true;
    data.Switches.DeflectionOnUpperChord = true;
    data.Switches.DeflectionLimit = "1 / 250";
    const SteelValues steel = fixtures::defaultSteel();
    SilentSink silent;
    RunTrussAnalysis(data, steel, silent, {});
    return reportContextOf(data, steel);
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
    return fixtures::uniformSections({fixtures::family({startupAngle()})}, 1, 1);
}

ReportContext defaultReportContext(const DefaultDesign& design, std::optional<SectionSet> sections)
{
    Design data = fixtures::defaultTruss(sections ? *sections : defaultSections());
    // The geometry check gives type 3 end panels of span / n, here also 2 m.
    data.MainInput.TrussType = design.trussType;
    const LoadArraySizes sizes = loadArraySizes(design.trussType, data.MainInput.PanelCount);
    data.MainInput.Pup.assign(static_cast<std::size_t>(sizes.Pup), 0.0);
    data.MainInput.Qup.assign(static_cast<std::size_t>(sizes.Qup), 1.0);
    data.MainInput.Pdwn.assign(static_cast<std::size_t>(sizes.Pdwn), 0.0);
    data.MainInput.Qdwn.assign(static_cast<std::size_t>(sizes.Qdwn), 0.0);
    data.Switches = {.DynamicLoads = design.dynamicLoads,
                     .OwnWeight = design.ownWeight,
                     .DeflectionCheck = design.deflection,
                     .DeflectionOnUpperChord = design.byUpperChord,
                     .DeflectionLimit = design.deflectionLimit};
    return analysedReportContext(std::move(data));
}

ReportContext analysedReportContext(Design design)
{
    const SteelValues steel = readSteelValues(design.Steel);
    SilentSink silent;
    RunTrussAnalysis(design, steel, silent, {});
    return reportContextOf(design, steel);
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
