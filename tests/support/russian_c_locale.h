// The C library's locale of a Russian desktop, for the tests of code that
// must never depend on it: there strtod and printf use a decimal comma.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace pellidor::testing {

inline constexpr const char* kRussianLocale = "ru_RU.UTF-8";

// Sets the C library's locale for the lifetime of the object and puts the
// previous one back afterwards.
class RussianCLocale {
public:
    RussianCLocale() : previous_(std::setlocale(LC_ALL, nullptr))
    {
        active_ = std::setlocale(LC_ALL, kRussianLocale) != nullptr;
        if (active_) {
            // The C library itself now reads the comma and stops at a point.
            EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
            EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);
        }
    }
    ~RussianCLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    RussianCLocale(const RussianCLocale&) = delete;
    RussianCLocale& operator=(const RussianCLocale&) = delete;

    // False when the locale is not generated on this machine (./dev does it).
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

} // namespace pellidor::testing

// Fails the test when the Russian locale cannot be set.
#define REQUIRE_RUSSIAN_C_LOCALE(guard)                                                           \
    ASSERT_TRUE((guard).active()) << pellidor::testing::kRussianLocale                           \
                                  << " is not generated on this machine; ./dev generates it"
