// Fixtures of the report tests: a sink that records every insertion, the
// start-up section, and the report context of the default truss as the
// main window starts it, after the report command's analysis run.
#pragma once

#include "report.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pellidor::reporttest {

class RecordingReportSink final : public ReportSink {
public:
    struct Insert {
        std::string text;
        bool raiseEvent;
    };
    void insertText(const std::string& text, bool raiseEvent) override
    {
        inserts.push_back({text, raiseEvent});
    }
    std::string text() const;
    std::vector<std::string> lines() const; // the whole text split at CR LF
    std::vector<Insert> inserts;
};

// The report's text and insertions of a context, written without the trap.
RecordingReportSink written(const ReportContext& context);

// The same of one part.
using ReportPart = std::function<void(const ReportContext&, ReportSink&)>;
RecordingReportSink writtenBy(ReportPart part, const ReportContext& context);

// Check values that tell every block apart: block k of the check order
// (upper chord 0, lower chord 1, verticals 2, diagonals 3, support
// diagonals 4) holds A = 100 + k, JIn = 200 + k, JOut = 300 + k, the seven
// coefficients k + 0.1 .. k + 0.7 in their field order, LefIn 10 + k, LefOut
// 20 + k, FlexIn 30 + k, FlexOut 40 + k, LimitIn {50, 60, 70} + k and
// LimitOut {80, 90, 95} + k; the mass is 0.5.
CheckResult distinctChecks();

// The start-up section L25x16x3, the first size of the first family, as the
// shipped catalogue holds it: its texts padded to their fields.
ProfileRecord startupAngle();

// The default design with L100x10 in every group and `load` t/m on every
// upper panel (negative: upward), the deflection of the upper chord against
// "1 / 250", as the report command's analysis leaves it.
ReportContext angle100x10Context(double load);

// Number formats of the user's locale.
enum class Locale { Russian, English };

// Sets the decimal and group separators of a locale while it lives.
class LocaleScope {
public:
    explicit LocaleScope(Locale locale);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    char decimal_;
    std::string group_;
};

// The design as the main window holds it at start-up: span 20 m, height
// 1.5 m, end panels 2 m, 10 panels, bracing every second node, every group
// the first size of the first catalogue family as a single angle, steel
// C245 as the boxes hold it, deflection limit "1 / 120" by the upper chord;
// the load arrays sized for the type, 1 t/m on every upper panel.
struct DefaultDesign {
    int trussType = 1;
    bool ownWeight = false;
    bool dynamicLoads = false;
    bool deflection = true;
    bool byUpperChord = true;
    std::string deflectionLimit = "1 / 120";
};

// Runs the report command's analysis on the default design (the own-weight
// step included) and builds the report context from what it leaves. The
// reactions of the user's loads alone are those of the loads without the
// own weight.
ReportContext defaultReportContext(const DefaultDesign& design,
                                   std::optional<SectionSet> sections = std::nullopt);

// Runs the report command's analysis on a design, with the steel values read
// from its steel input, and builds the report context from what it leaves.
ReportContext analysedReportContext(Design design);

// The start-up sections: family 1, size 1, single angle, no gap.
SectionSet defaultSections();

// One golden report: its file beside the tests, the design and the locale,
// and the number of insertions the report makes.
struct GoldenCase {
    const char* file;
    DefaultDesign design;
    Locale locale;
    int inserts;
};

const std::vector<GoldenCase>& goldenCases();
void PrintTo(const GoldenCase& golden, std::ostream* out);

// The test name of a golden case: its file's name without the extension.
inline std::string goldenCaseName(const testing::TestParamInfo<GoldenCase>& info)
{
    const std::string file = info.param.file;
    return file.substr(0, file.find('.'));
}

// The golden text of a case, read as bytes; empty when the file is missing.
std::string readGolden(const GoldenCase& golden);
void writeGolden(const GoldenCase& golden, const std::string& text);

} // namespace pellidor::reporttest
