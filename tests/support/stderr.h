#pragma once

#include <QString>
#include <gtest/gtest.h>

// What the code under test writes on standard error while the capture lives.
class StderrCapture {
public:
    StderrCapture() { ::testing::internal::CaptureStderr(); }
    ~StderrCapture()
    {
        if (!m_ended)
            (void)::testing::internal::GetCapturedStderr();
    }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Ends the capture and gives its text.
    QString end()
    {
        m_ended = true;
        return QString::fromStdString(::testing::internal::GetCapturedStderr());
    }

private:
    bool m_ended = false;
};
