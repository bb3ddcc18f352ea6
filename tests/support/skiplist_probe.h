// The probe of the list of skipped cases: a test program of one case that
// skips (skiplist_probe.cpp), run by skiplist_test.cpp.
#pragma once

namespace pellidor::test {

inline constexpr char kProbeSuite[] = "SkipListProbe";
inline constexpr char kProbeCase[] = "Skips";
// What the probe's case gives as the reason it skips.
inline constexpr char kProbeSkipReason[] = "the probe skips, as it is made to";

} // namespace pellidor::test
