#pragma once
// Bounds every wait on a test link. A host that waits for an answer has no
// time-out of its own, so a fault that loses an answer would hang the test
// until ctest's limit: past the limit here the test fails with a message and
// the pad's shutdown flag is set, which ends the waits and the run window
// of both sides.

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class LinkWatchdog {
public:
    // Below ctest's limit of 300 s, above any sanitizer build's slowest link.
    static constexpr std::chrono::seconds kLimit{90};

    explicit LinkWatchdog(std::string name, std::chrono::milliseconds limit = kLimit)
        : name_(std::move(name)), thread_([this, limit] { watch(limit); })
    {
    }
    ~LinkWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    LinkWatchdog(const LinkWatchdog&) = delete;
    LinkWatchdog& operator=(const LinkWatchdog&) = delete;

private:
    void watch(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; }))
            return;
        ADD_FAILURE() << "link " << name_ << ": no answer within " << limit.count()
                      << " ms; the link is shut down";
        namespace bip = boost::interprocess;
        try {
            bip::shared_memory_object shm(bip::open_only, name_.c_str(), bip::read_write);
            bip::mapped_region region(shm, bip::read_write);
            if (region.get_size() > 40)
                __atomic_store_n(static_cast<std::uint8_t*>(region.get_address()) + 40, std::uint8_t(1),
                                 __ATOMIC_SEQ_CST);
        } catch (const bip::interprocess_exception&) {
            // No pad: nobody waits on it.
        }
    }

    const std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};
