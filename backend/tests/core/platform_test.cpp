// The platform seam's local time and large-stack thread; compiled into the Windows suite too.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.hpp"

namespace {

namespace platform = orvane_manager::platform;

TEST(LocalTime, IsTheCalendarTimeThatMapsBackToTheSameSecond) {
    for (std::time_t t : {std::time_t{946'684'800}, std::time_t{1'700'000'000}, std::time_t{2'000'000'123}}) {
        std::tm local = platform::local_time(t);
        EXPECT_GE(local.tm_year, 99) << t;
        EXPECT_EQ(std::mktime(&local), t) << t;
    }
}

// Each frame keeps 1 KiB alive, so 4096 of them need about 4 MiB of stack: more than a
// default thread has on Windows.
std::size_t deep(std::size_t frames) {
    volatile char buffer[1024];
    buffer[0] = 1;
    if (frames == 0) return 0;
    return deep(frames - 1) + static_cast<std::size_t>(buffer[0]);
}

TEST(RunWithStack, RunsTheBodyOnAnotherThreadAndWaitsForIt) {
    std::thread::id body_thread;
    std::atomic<bool> done{false};
    ASSERT_TRUE(platform::run_with_stack(8 * 1024 * 1024, [&] {
        body_thread = std::this_thread::get_id();
        done = true;
    }));
    EXPECT_TRUE(done);
    EXPECT_NE(body_thread, std::this_thread::get_id());
}

TEST(RunWithStack, TheStackHoldsWhatWasAskedFor) {
    std::size_t depth = 0;
    ASSERT_TRUE(platform::run_with_stack(8 * 1024 * 1024, [&] { depth = deep(4096); }));
    EXPECT_EQ(depth, 4096u);
}

}  // namespace
