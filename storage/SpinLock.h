#pragma once
// The 32-bit spin lock of channels, planes and pyramid levels: exchange 1,
// spin while the old value was 1; release by storing 0. Not recursive.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace Orvik::DataStorage {

class SpinLock {
public:
    void lock() noexcept
    {
        while (v_.exchange(1, std::memory_order_acquire) == 1) {
            int spins = 0;
            while (v_.load(std::memory_order_relaxed) == 1) {
                if (++spins > 64) {
                    std::this_thread::yield();
                    spins = 0;
                } else {
                    __builtin_ia32_pause();
                }
            }
        }
    }
    void unlock() noexcept { v_.store(0, std::memory_order_release); }
    bool isLocked() const noexcept { return v_.load(std::memory_order_relaxed) != 0; }

private:
    std::atomic<std::int32_t> v_{0};
};

class SpinLockGuard {
public:
    explicit SpinLockGuard(SpinLock& l) noexcept : l_(l) { l_.lock(); }
    ~SpinLockGuard() { l_.unlock(); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

private:
    SpinLock& l_;
};

// Locks two objects' locks in one global order (by address), so two threads
// working on the same pair in opposite roles cannot deadlock. The same lock
// twice is taken once.
class SpinLockPairGuard {
public:
    SpinLockPairGuard(SpinLock& a, SpinLock& b) noexcept
        : first_(std::less<SpinLock*>()(&b, &a) ? &b : &a),
          second_(&a == &b ? nullptr : (first_ == &a ? &b : &a))
    {
        first_->lock();
        if (second_)
            second_->lock();
    }
    ~SpinLockPairGuard()
    {
        if (second_)
            second_->unlock();
        first_->unlock();
    }
    SpinLockPairGuard(const SpinLockPairGuard&) = delete;
    SpinLockPairGuard& operator=(const SpinLockPairGuard&) = delete;

private:
    SpinLock* first_;
    SpinLock* second_;
};

} // namespace Orvik::DataStorage
