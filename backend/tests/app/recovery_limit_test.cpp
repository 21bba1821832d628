// The Windows window's limit on bringing a failed page back: the Windows suite shows four
// failures in a row ending the program; here, which failures count as within the minute.
#include <gtest/gtest.h>

#include <vector>

#include "app/recovery_limit.hpp"

namespace {

using orvane_manager::app::RecoveryLimit;
using std::chrono::milliseconds;

struct LimitCase {
    const char* name;
    std::vector<long> at_ms;    // failures, in order
    std::vector<bool> allowed;  // the answer for each
};

TEST(RecoveryLimit, AllowsThreeRecoveriesWithinAMinuteAndNotTheFourth) {
    const std::vector<LimitCase> cases = {
        {"four at once", {0, 0, 0, 0}, {true, true, true, false}},
        {"the fourth just inside the minute", {0, 1000, 2000, 59'999}, {true, true, true, false}},
        {"the first a minute old when the fourth comes", {0, 1000, 2000, 60'000}, {true, true, true, true}},
        {"spread out", {0, 40'000, 80'000, 120'000, 160'000}, {true, true, true, true, true}},
        {"three again once the first two are old",
         {0, 30'000, 50'000, 95'000, 96'000, 97'000},
         {true, true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryLimit limit;
        const RecoveryLimit::Clock::time_point start{};
        for (std::size_t i = 0; i < c.at_ms.size(); ++i)
            EXPECT_EQ(limit.allows(start + milliseconds(c.at_ms[i])), c.allowed[i]) << "failure " << i + 1;
    }
}

}  // namespace
