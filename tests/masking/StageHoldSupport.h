#pragma once
// Holds a calculation thread at a chosen stage until opened, so that a test
// can change its request while a run is certainly in the middle.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace MaskingTest {

// Holds at the n-th stage (of any kind or of one) begun after arming. A test
// that connects ended() to the thread's end can also tell a run that ended
// before reaching the stage.
class StageHold {
public:
    std::function<void(int)> hook()
    {
        return [this](int stage) {
            std::unique_lock<std::mutex> lock(m_);
            if (countdown_ <= 0 || (stage_ >= 0 && stage != stage_) || --countdown_ > 0)
                return;
            held_ = true;
            cv_.notify_all();
            cv_.wait(lock, [this] { return open_; });
            held_ = false;
        };
    }
    // stage: only that stage counts; -1 any.
    void arm(int n, int stage = -1)
    {
        std::lock_guard<std::mutex> lock(m_);
        countdown_ = n;
        stage_ = stage;
        open_ = false;
        endsAtArm_ = ends_;
    }
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_);
        return held_;
    }
    void ended()
    {
        std::lock_guard<std::mutex> lock(m_);
        ++ends_;
        cv_.notify_all();
    }
    // True when the run holds, false when it ended first.
    bool waitHeldOrEnded()
    {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return held_ || ends_ != endsAtArm_; });
        return held_;
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_);
        countdown_ = 0;
        open_ = true;
        cv_.notify_all();
    }
    // Opens on every way out of the caller's scope, so that a failure never
    // leaves the run held.
    std::unique_ptr<StageHold, void (*)(StageHold*)> openOnExit()
    {
        return {this, [](StageHold* h) { h->open(); }};
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int countdown_ = 0, stage_ = -1, ends_ = 0, endsAtArm_ = 0;
    bool held_ = false, open_ = true;
};

} // namespace MaskingTest
