#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <chrono>

// Runs the event loop until the condition holds or the time is up, and says whether it held.
// QTRY_* return silently from a gtest test when they fail: this one is checked with EXPECT_TRUE.
template <class Condition>
[[nodiscard]] bool eventually(
    Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}
