// The worker's side of the pad, driven from bytes: the host's messages come
// from the input, one per answer the worker waits for. The worker reads the
// run request, receives a data stream and sends one. Every field of the pad
// the host writes is taken from the input: ids, sizes, block numbers and the
// capacity. A received stream must be exactly the blocks the host sent, in
// order; a sent stream must reach the pad unchanged; anything else must end
// in a clear error.
//
// Input: u32 stream size to receive, u16 stream size to send, then messages:
// u32 id, u32 size, u32 block, u32 capacity, u16 n, n payload bytes (the rest
// of the claimed size reads as zeros).

#include "FuzzSupport.h"

#include "app/oxb/Broker.h"
#include "app/oxb/Exceptions.h"
#include "app/oxb/RunRecord.h"
#include "platform/KnownFolders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace Orvik::OXB;

struct Reader {
    const std::uint8_t* p;
    std::size_t left;

    bool has(std::size_t n) const { return left >= n; }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && left; ++i, ++p, --left)
            v |= std::uint32_t(*p) << (8 * i);
        return v;
    }
    std::uint16_t u16()
    {
        std::uint16_t v = 0;
        for (int i = 0; i < 2 && left; ++i, ++p, --left)
            v = std::uint16_t(v | std::uint16_t(*p) << (8 * i));
        return v;
    }
};

// A message as the host put it into the pad.
struct Sent {
    std::uint32_t id;
    std::uint32_t size;
    std::uint32_t block;
    std::uint32_t capacity;
};

// Payloads of both sides stay below this; the rest of the data area stays zero.
constexpr std::size_t kWritten = 1 << 16;

OXBDataPad* pad()
{
    static OXBDataPad* memory = static_cast<OXBDataPad*>(std::calloc(1, sizeof(OXBDataPad)));
    return memory;
}

// The host: writes its next message whenever the worker sends one.
class Host {
public:
    explicit Host(Reader& input) : in(input) {}

    // False when the input has no message left: the host then shuts the link.
    bool deliver()
    {
        OXBDataPad* p = pad();
        if (!in.has(18)) {
            __atomic_store_n(&p->shutdown, std::uint8_t(1), __ATOMIC_RELEASE);
            return false;
        }
        Sent m{in.u32(), in.u32(), in.u32(), in.u32()};
        const std::size_t n = std::min<std::size_t>(in.u16(), in.left);
        std::memcpy(p->data, in.p, n);
        in.p += n;
        in.left -= n;
        // Bytes beyond the payload read as zeros, whatever was written before.
        // Neither side ever writes past kWritten.
        std::memset(p->data + n, 0, kWritten - n);
        const std::size_t claimed = std::min<std::size_t>(m.size, kWritten);
        p->msgId = m.id;
        p->msgSize = m.size;
        p->msg_block_ = m.block;
        p->max_data_size_ = m.capacity;
        log.push_back(m);
        contents.emplace_back(p->data, p->data + claimed);
        __atomic_fetch_add(&p->slaveSemaphore, 1u, __ATOMIC_RELEASE);
        return true;
    }

    Reader& in;
    std::vector<Sent> log;
    std::vector<std::vector<std::uint8_t>> contents;
    std::vector<std::uint8_t> outgoing; // what the worker is sending as a stream
    std::size_t sentSoFar = 0;
};

void resetPad()
{
    OXBDataPad* p = pad();
    p->magic1 = OXBDataPad::Magic1;
    p->masterSemaphore = 0;
    p->slaveSemaphore = 0;
    p->masterPid = std::uint64_t(::getpid());
    p->childPid = std::uint64_t(::getpid());
    p->revision_ = OXB_REVISION;
    p->max_data_size_ = OXBDataPad::MaxDataSize;
    p->shutdown = 0;
    p->msgId = 0;
    p->msgSize = 0;
    p->msg_block_ = 0;
    p->hostFatal = 0;
    p->magic2 = OXBDataPad::Magic2;
    p->magic3 = OXBDataPad::Magic3;
}

// The worker's side of one exchange; exceptions are the clear errors.
void serve(Broker& worker, Host& host, std::uint32_t receiveSize, std::uint16_t sendSize)
{
    try {
        (void)parseRunRequest(worker.data(), worker.msg_size());
    } catch (const std::runtime_error&) {
    }

    // A band request, answered by a stream.
    const std::uint32_t request[5] = {0, 0, 1, 1, 0};
    if (!worker.send_message(S2M_GetChannel, request, sizeof request))
        return;
    const std::size_t first = host.log.size() - 1;
    std::vector<std::uint8_t> buffer(receiveSize);
    if (worker.receive_data_block(buffer.data(), buffer.size())) {
        // The stream is the host's blocks, numbered from 0, each inside the
        // capacity it gave, adding up to the size asked for.
        std::size_t at = 0;
        for (std::size_t i = first; i < host.log.size(); ++i) {
            const Sent& m = host.log[i];
            const std::vector<std::uint8_t>& bytes = host.contents[i];
            OrvikFuzz::check(m.id == M2S_DataStream, "stream block with message id " + std::to_string(m.id));
            OrvikFuzz::check(m.block == i - first, "stream block numbered " + std::to_string(m.block));
            OrvikFuzz::check(m.size > 0 && m.size <= m.capacity && m.size <= OXBDataPad::MaxDataSize,
                             "stream block of " + std::to_string(m.size) + " bytes accepted for capacity " +
                                 std::to_string(m.capacity));
            OrvikFuzz::check(at + m.size <= buffer.size(), "stream longer than asked accepted");
            OrvikFuzz::check(std::equal(bytes.begin(), bytes.end(), buffer.begin() + std::ptrdiff_t(at)),
                             "stream bytes changed");
            at += m.size;
        }
        OrvikFuzz::check(at == buffer.size(), "stream shorter than asked accepted");
    }

    // The worker sends a stream; onSend checks each block as it lies in the pad.
    host.outgoing.resize(sendSize);
    for (std::size_t i = 0; i < host.outgoing.size(); ++i)
        host.outgoing[i] = std::uint8_t(i * 7 + 3);
    if (!host.outgoing.empty() && worker.send_data_block(host.outgoing.data(), host.outgoing.size()))
        OrvikFuzz::check(host.sentSoFar == host.outgoing.size(), "sent stream incomplete");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvikFuzz::quietQtMessages();
    // The bridge's error log goes below a root that cannot hold folders.
    ::setenv(Orvik::Platform::kRootOverrideVariable, "/dev/null", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader input{data, size};
    const std::uint32_t receiveSize = input.u32() % (1u << 16) + 1;
    const std::uint16_t sendSize = input.u16() % 4097;
    resetPad();
    Host host(input);

    BrokerOptions options;
    options.livenessStep = std::chrono::milliseconds(1);
    options.answerLimit = std::chrono::milliseconds(1);
    options.onSend = [&host](std::uint32_t id, std::uint32_t messageSize, std::uint32_t block) {
        if (id == S2M_Quit)
            return;
        OXBDataPad* p = pad();
        if (id == S2M_DataStream) {
            // Checked before the host's answer overwrites the data area.
            OrvikFuzz::check(block == 0 ? host.sentSoFar == 0 : host.sentSoFar > 0, "sent block out of order");
            OrvikFuzz::check(messageSize > 0 && host.sentSoFar + messageSize <= host.outgoing.size() &&
                                 messageSize <= p->max_data_size_,
                             "sent block of " + std::to_string(messageSize) + " bytes");
            OrvikFuzz::check(std::memcmp(p->data, host.outgoing.data() + host.sentSoFar, messageSize) == 0,
                             "sent block changed");
            host.sentSoFar += messageSize;
        }
        host.deliver();
    };
    if (!host.deliver())
        return 0;
    std::unique_ptr<Broker> worker = Broker::overMemory(*pad(), false, options);
    try {
        serve(*worker, host, receiveSize, sendSize);
    } catch (const silent_exception&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
