#pragma once

#include "app/oxb/Broker.h"
#include "support/LinkWatchdog.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <boost/interprocess/shared_memory_object.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

// One bridge link inside a test process: a unique mapping name (removed at
// the end whatever happens), a thread that plays the worker, and a bound on
// the time the link may wait.
class TestLink {
public:
    explicit TestLink(std::chrono::milliseconds limit = LinkWatchdog::kLimit)
        : name("oxbtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)), watchdog_(name, limit)
    {
    }
    ~TestLink()
    {
        join();
        boost::interprocess::shared_memory_object::remove(name.c_str());
    }

    static bool padExists(const std::string& name)
    {
        try {
            boost::interprocess::shared_memory_object shm(boost::interprocess::open_only, name.c_str(),
                                                          boost::interprocess::read_only);
            return true;
        } catch (const boost::interprocess::interprocess_exception&) {
            return false;
        }
    }

    // Options with the protocol's time-outs cut short. The answer limit stays
    // long enough for a slow sanitizer build copying a full data area; tests
    // of the time-out itself shorten it further.
    static Orvik::OXB::BrokerOptions
    fastOptions(std::chrono::milliseconds answerLimit = std::chrono::seconds(20))
    {
        Orvik::OXB::BrokerOptions o;
        o.livenessStep = std::chrono::milliseconds(20);
        o.answerLimit = answerLimit;
        o.quitPause = std::chrono::milliseconds(1);
        return o;
    }

    // Master options whose child is the given function on a thread of this
    // process.
    Orvik::OXB::BrokerOptions masterOptions(std::function<void()> worker,
                                            std::chrono::milliseconds answerLimit = std::chrono::seconds(20))
    {
        Orvik::OXB::BrokerOptions o = fastOptions(answerLimit);
        o.startChild = [this, worker](const std::string&, const std::string& argument) -> std::int64_t {
            linkArgument = argument;
            thread = std::thread([worker] {
                try {
                    worker();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "the worker thread threw: " << e.what();
                }
            });
            return ::getpid();
        };
        return o;
    }

    void join()
    {
        if (thread.joinable())
            thread.join();
    }

    const std::string name;
    std::string linkArgument;

private:
    static std::atomic<unsigned>& counter()
    {
        static std::atomic<unsigned> c{0};
        return c;
    }
    LinkWatchdog watchdog_;
    std::thread thread;
};
