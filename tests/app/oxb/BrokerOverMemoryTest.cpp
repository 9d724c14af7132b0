// The bridge endpoint over a pad in plain memory: the test plays the host
// from a script of messages, answering each message the worker sends, with
// no second process or thread.
#include "app/oxb/Broker.h"
#include "app/oxb/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Orvik::OXB;

namespace {

struct HostMessage {
    std::uint32_t id;
    std::uint32_t block;
    std::string payload;
};

// The pad and the host's script; the host shuts the link when it runs out.
class ScriptedHost {
public:
    ScriptedHost() : pad_(static_cast<OXBDataPad*>(std::calloc(1, sizeof(OXBDataPad))), &std::free)
    {
        OXBDataPad* p = pad_.get();
        p->magic1 = OXBDataPad::Magic1;
        p->magic2 = OXBDataPad::Magic2;
        p->magic3 = OXBDataPad::Magic3;
        p->revision_ = OXB_REVISION;
        p->max_data_size_ = OXBDataPad::MaxDataSize;
        p->masterPid = std::uint64_t(::getpid());
        p->childPid = std::uint64_t(::getpid());
    }

    std::unique_ptr<Broker> worker(std::vector<HostMessage> script)
    {
        script_ = std::move(script);
        BrokerOptions options;
        options.onSend = [this](std::uint32_t id, std::uint32_t, std::uint32_t) {
            sent.push_back(id);
            if (id != S2M_Quit)
                answer();
        };
        answer();
        return Broker::overMemory(*pad_, false, options);
    }

    std::vector<std::uint32_t> sent;
    OXBDataPad* pad() { return pad_.get(); }

private:
    void answer()
    {
        OXBDataPad* p = pad_.get();
        if (next_ == script_.size()) {
            p->shutdown = 1;
            return;
        }
        const HostMessage& m = script_[next_++];
        std::memcpy(p->data, m.payload.data(), m.payload.size());
        p->msgId = m.id;
        p->msgSize = std::uint32_t(m.payload.size());
        p->msg_block_ = m.block;
        __atomic_fetch_add(&p->slaveSemaphore, 1u, __ATOMIC_RELEASE);
    }

    std::unique_ptr<OXBDataPad, decltype(&std::free)> pad_;
    std::vector<HostMessage> script_;
    std::size_t next_ = 0;
};

} // namespace

TEST(BrokerOverMemory, ReceivesAStreamFromTheScriptedHost)
{
    ScriptedHost host;
    auto worker = host.worker({{M2S_DataStream, 0, "abcd"}, {M2S_DataStream, 1, "efg"}});
    char buffer[7] = {};
    ASSERT_TRUE(worker->receive_data_block(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, sizeof buffer), "abcdefg");
    EXPECT_EQ(host.sent, std::vector<std::uint32_t>({S2M_ClearToSend}));
    // Out of script, the host shuts the link: a silent end, not an error box.
    EXPECT_THROW(worker->send_message(S2M_GetChannel), silent_exception);
}

TEST(BrokerOverMemory, RefusesASecondBlockLargerThanWhatRemains)
{
    ScriptedHost host;
    auto worker = host.worker({{M2S_DataStream, 0, "abcd"}, {M2S_DataStream, 1, "efgh"}});
    char buffer[7] = {};
    try {
        worker->receive_data_block(buffer, sizeof buffer);
        FAIL() << "an overlong second block was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("expected 3 bytes of 7"), std::string::npos) << e.what();
    }
}

TEST(BrokerOverMemory, AWakeWithoutTheOtherSidesMessageIsASynchronizationError)
{
    // The worker's own id still in the pad (woken before the host wrote, and
    // nothing came after the second look), or an id of neither side.
    for (std::uint32_t id : {std::uint32_t(S2M_Done), 300u, 0u}) {
        SCOPED_TRACE(id);
        ScriptedHost host;
        auto worker = host.worker({{M2S_Handshake, 0, ""}, {id, 0, ""}});
        try {
            worker->send_message(S2M_Started);
            FAIL() << "a wake without a host message was taken as its answer";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Slave Broker: Synchronization error");
        }
    }
}

TEST(BrokerOverMemory, ABlockBeyondTheDataAreaIsRefusedWhateverAreaTheHostClaims)
{
    ScriptedHost host;
    auto worker = host.worker({{M2S_DataStream, 0, "abcd"}});
    // The host claims an area larger than the pad has and a block to match.
    host.pad()->max_data_size_ = 0xffffffffu;
    host.pad()->msgSize = OXBDataPad::MaxDataSize + 1;
    std::vector<char> buffer(std::size_t(OXBDataPad::MaxDataSize) + 1);
    try {
        worker->receive_data_block(buffer.data(), buffer.size());
        FAIL() << "a block larger than the data area was copied";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("block size 67111937 outside the data area"), std::string::npos)
            << e.what();
    }
}
