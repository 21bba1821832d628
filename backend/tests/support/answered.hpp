#pragma once
// `ASSERT_TRUE(answered(r))`: the call was answered, not rejected; a failure shows the
// rejection text.
#include <gtest/gtest.h>

namespace orvane_test {

template <class Answer>
::testing::AssertionResult answered(const Answer& answer) {
    if (answer.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rejected: " << answer.error;
}

}  // namespace orvane_test
