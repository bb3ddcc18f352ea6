// A test program of one case that skips, run through the test main like
// every other, for skiplist_test.cpp to read the list it writes. It is no
// test of the suite's own: its skip is no gap in what the suite tests.
#include "skiplist_probe.h"

#include <gtest/gtest.h>

TEST(SkipListProbe, Skips)
{
    GTEST_SKIP() << pellidor::test::kProbeSkipReason;
}
