#pragma once

// A progress record that cancels itself at the n-th report, so a test can stop
// a job at every point it reports from. n = 0 is cancelled from the start; a
// negative n never cancels, for a first run that only counts the reports.

#include "storage/ProgressData.h"

#include <atomic>

namespace OrvikTest {

class CancelAfter : public Orvik::DataStorage::ProgressData {
public:
    // What one report is: a step (advance(k) counts k steps), or an advance
    // call, whatever its size, with steps not counted.
    enum class Count { Steps, AdvanceCalls };

    explicit CancelAfter(int n, Count what = Count::Steps) : m_at(n), m_what(what)
    {
        if (n == 0)
            cancel();
    }

    void step() override
    {
        ProgressData::step();
        if (m_what == Count::Steps)
            note(1);
    }
    void advance(int k) override
    {
        ProgressData::advance(k);
        if (m_what == Count::AdvanceCalls)
            note(1);
        else if (k > 0)
            note(k);
    }

    // Reports so far (steps may come from several threads).
    int reports() const { return m_reports.load(); }

private:
    void note(int k)
    {
        if (m_reports.fetch_add(k) + k >= m_at && m_at > 0)
            cancel();
    }

    const int m_at;
    const Count m_what;
    std::atomic<int> m_reports{0};
};

} // namespace OrvikTest
