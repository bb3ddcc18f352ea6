// The list of what a test program skipped, and why (skiplist.h).
#include "skiplist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace pellidor::test {

namespace {

struct NotTested {
    std::string testCase; // Suite.Case
    std::string reason;   // "skipped: ..." or "ran on a stand-in: ..."

    bool operator==(const NotTested&) const = default;
};

std::vector<NotTested>& notTested()
{
    static std::vector<NotTested> list;
    return list;
}

void note(NotTested entry)
{
    // A reason on one line, so that a list has one case a line.
    std::replace(entry.reason.begin(), entry.reason.end(), '\n', ' ');
    if (std::find(notTested().begin(), notTested().end(), entry) == notTested().end())
        notTested().push_back(std::move(entry));
}

std::string caseName(const testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + '.' + test.name();
}

// The case running, or its whole suite while the suite is set up.
std::string runningCaseName()
{
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    if (const testing::TestInfo* test = tests.current_test_info())
        return caseName(*test);
    if (const testing::TestSuite* suite = tests.current_test_suite())
        return suite->name() + std::string(".*");
    return "(outside every case)";
}

// The messages of the skips a result holds, "" where it holds none.
std::string skipMessages(const testing::TestResult& result)
{
    std::string messages;
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.skipped())
            messages += (messages.empty() ? "" : "; ") + std::string(part.message());
    }
    return messages;
}

// A case skips by itself (its body or its fixture's SetUp) or with its whole
// suite (SetUpTestSuite); the message is where the skip was made.
class SkipRecorder : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override
    {
        const testing::TestResult& suite =
            testing::UnitTest::GetInstance()->current_test_suite()->ad_hoc_test_result();
        if (!test.result()->Skipped() && !suite.Skipped())
            return;
        std::string why = skipMessages(*test.result());
        if (why.empty())
            why = skipMessages(suite);
        note({caseName(test), "skipped: " + (why.empty() ? "no reason given" : why)});
    }
};

void print(const std::string& program)
{
    if (notTested().empty())
        return;
    std::cout << "\nNot tested by " << program << ", and why:\n";
    for (const NotTested& entry : notTested())
        std::cout << "  " << entry.testCase << "  " << entry.reason << '\n';
}

void writeInto(const char* folder, const std::string& program)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream list(std::filesystem::path(folder) / (program + ".txt"));
    for (const NotTested& entry : notTested())
        list << program << "  " << entry.testCase << "  " << entry.reason << '\n';
    // The last bytes go out at the close, and a full disk may refuse them there.
    list.close();
    if (!list)
        std::cerr << "Cannot write the list of skipped cases into " << folder << '\n';
}

} // namespace

void noteStandIn(const std::string& standIn)
{
    note({runningCaseName(), "ran on a stand-in: " + standIn});
}

int runAllTestsListingSkips(const char* programPath)
{
    testing::UnitTest::GetInstance()->listeners().Append(new SkipRecorder);
    const int status = RUN_ALL_TESTS();
    const std::string program = std::filesystem::path(programPath).filename().string();
    print(program);
    if (const char* folder = std::getenv("PELLIDOR_SKIP_LIST_DIR"))
        writeInto(folder, program);
    return status;
}

} // namespace pellidor::test
