#pragma once
// A link inside one test process the way the worker really runs: the host
// on a thread, the worker's message loop on the calling (main) thread, so
// the worker's window gets the application's event loop.

#include "LinkSupport.h"

#include "app/oxb/MessageLoop.h"
#include "app/oxb/RunRecord.h"

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace RunSupport {

inline std::uint32_t u32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct Done {
    std::uint32_t result = 99;
    std::string error;
    std::string parameters;
};

// The worker's S2M_Done in the master's pad.
inline Done readDone(Orvik::OXB::Broker& master)
{
    EXPECT_EQ(master.msg_id(), Orvik::OXB::S2M_Done);
    const std::uint8_t* d = master.data();
    Done done;
    done.result = u32(d);
    const std::uint32_t e = u32(d + 8), p = u32(d + 12);
    EXPECT_EQ(master.msg_size(), 16 + e + p);
    done.error.assign(reinterpret_cast<const char*>(d + 16), e);
    done.parameters.assign(reinterpret_cast<const char*>(d + 16 + e), p);
    return done;
}

inline Orvik::OXB::RunRecord record(int width, int height, int mode, int sampleSize, bool alpha)
{
    Orvik::OXB::RunRecord r;
    r.width = width;
    r.height = height;
    r.colorMode = std::int8_t(mode);
    r.sampleSize = std::int8_t(sampleSize);
    r.hasAlpha = alpha;
    r.setProduct("Quillmere");
    return r;
}

inline std::vector<std::uint8_t> payload(Orvik::OXB::RunRecord r, const std::string& params = std::string(),
                                         const std::string& fileName = std::string(),
                                         const std::string& profile = std::string())
{
    r.fileNameLength = std::uint32_t(fileName.size());
    r.profileLength = std::uint32_t(profile.size());
    r.parameterLength = std::uint32_t(params.size());
    std::vector<std::uint8_t> bytes(sizeof r);
    std::memcpy(bytes.data(), &r, sizeof r);
    for (const std::string* s : {&fileName, &profile, &params})
        bytes.insert(bytes.end(), s->begin(), s->end());
    return bytes;
}

inline bool sendRun(Orvik::OXB::Broker& master, const std::vector<std::uint8_t>& bytes)
{
    return master.send_message(Orvik::OXB::M2S_Run, bytes.data(), std::uint32_t(bytes.size()));
}

// The mapping name of the link runLink is serving.
inline std::string& currentLinkName()
{
    static std::string name;
    return name;
}

// Plays host on a thread and returns the worker's exit code.
inline int runLink(const std::function<void(Orvik::OXB::Broker&)>& host, const Orvik::OXB::WorkerHooks& hooks,
                   Orvik::OXB::BrokerOptions workerOptions = TestLink::fastOptions())
{
    TestLink link;
    currentLinkName() = link.name;
    std::promise<bool> padReady;
    std::thread hostThread([&] {
        bool announced = false;
        Orvik::OXB::BrokerOptions o = TestLink::fastOptions();
        o.startChild = [&](const std::string&, const std::string&) -> std::int64_t {
            announced = true;
            padReady.set_value(true);
            return ::getpid();
        };
        try {
            Orvik::OXB::Broker master(link.name, true, std::string(), o);
            host(master);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "host: " << e.what();
        }
        if (!announced)
            padReady.set_value(false);
    });
    int code = -1;
    if (padReady.get_future().get())
        code = Orvik::OXB::serveHost(link.name, workerOptions, hooks);
    hostThread.join();
    return code;
}

} // namespace RunSupport
