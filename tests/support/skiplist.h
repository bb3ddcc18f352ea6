// What a test run could not test on this machine, and why: each case that
// skipped (with the message of its GTEST_SKIP) and each case that a helper
// ran on a stand-in (a full disk faked where no file system can be mounted).
// Both test mains run the tests through runAllTestsListingSkips: the list
// ends the program's output and, where PELLIDOR_SKIP_LIST_DIR names a
// folder, goes into <program>.txt there, one case a line, for `dev` to show
// after each run.
#pragma once

#include <string>

namespace pellidor::test {

// Notes that the running case could not test what it is about here, and
// what stood in: `standIn` says both ("no tmpfs could be mounted (...); the
// save's injected \"no space left\" stood in for a full disk").
void noteStandIn(const std::string& standIn);

// Runs every test case, then lists the cases skipped and those run on a
// stand-in. Returns what RUN_ALL_TESTS returns.
int runAllTestsListingSkips(const char* programPath);

} // namespace pellidor::test
