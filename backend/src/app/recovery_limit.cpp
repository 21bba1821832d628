/*
 * Keeps a sliding one-minute record of failure times and tests its size.
 */
#include "app/recovery_limit.hpp"

namespace orvane_manager::app {

bool RecoveryLimit::allows(Clock::time_point now) {
    while (!recent_.empty() && now - recent_.front() >= kWindow) recent_.pop_front();
    recent_.push_back(now);
    return recent_.size() <= kRecoveries;
}

}  // namespace orvane_manager::app
