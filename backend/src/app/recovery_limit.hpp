#pragma once
// How often the Windows window brings its page back after the runtime's processes fail: three
// times within a minute. A page or a runtime that fails at every load would otherwise reload
// for ever, a flickering window and a busy processor; its fourth failure is told to the user.
#include <chrono>
#include <cstddef>
#include <deque>

namespace orvane_manager::app {

class RecoveryLimit {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kRecoveries = 3;
    static constexpr Clock::duration kWindow = std::chrono::minutes(1);

    // Counts a failure at `now`; true when it may still be recovered from.
    bool allows(Clock::time_point now);

private:
    std::deque<Clock::time_point> recent_;  // the failures of the last minute
};

}  // namespace orvane_manager::app
