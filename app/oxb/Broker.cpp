/*
 * Passes messages between a host (master) and a worker (slave) process through one shared memory
 * pad with a header, a data area and a semaphore for each side. The sides take turns: post()
 * writes id and size and posts the other side's semaphore, then waitAnswer() blocks until the
 * other side has written its message into the same fields. A send that returns true thus leaves
 * the answer in the pad, to be read before the next send overwrites it. Large data travels as
 * numbered blocks. The constructors set up the pad and the handshake, and the destructor announces
 * the end.
 */
#include "app/oxb/Broker.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Exceptions.h"
#include "app/oxb/SpinSemaphore.h"
#include "platform/Process.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/permissions.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <sched.h>
#include <sys/stat.h>

namespace bip = boost::interprocess;

namespace Orvik::OXB {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPadSize = sizeof(OXBDataPad);
constexpr std::size_t kPadPageSize = 0x4001000; // the pad rounded up to whole pages

// Header fields are shared with the other process; they are read and
// written atomically so neither side sees a torn or stale value. The data
// area is plain memory, ordered by the semaphore post and wait.
template <class T> T load(const T* field)
{
    return __atomic_load_n(field, __ATOMIC_ACQUIRE);
}
template <class T> void store(T* field, T value)
{
    __atomic_store_n(field, value, __ATOMIC_RELEASE);
}

// Logs through rpc_error before throwing, so the reason is recorded even with tracing off or when
// a caller swallows the exception.
[[noreturn]] void protocolError(const std::string& text)
{
    rpc_error("%s\n", text.c_str());
    throw std::runtime_error(text);
}

} // namespace

// Owns the named mapping and its view.
class BrokerBase {
public:
    BrokerBase(const std::string& name, bool isMaster)
        : link(name), master(isMaster), mapping(Broker::mappingName(name))
    {
        // A constructor that throws gets no destructor call, so a name already created must be
        // removed here or it would stay behind in the system.
        try {
            open();
        } catch (...) {
            removeIfCreated();
            throw;
        }
    }

    // A pad in the caller's memory: nothing to open or remove.
    BrokerBase(OXBDataPad& memory, bool isMaster) : master(isMaster), pad(&memory) {}

    // The master creates and fills the pad; the slave opens an existing one and checks its
    // revision. The master must be done before a child starts, or the child could find no name or
    // a half-filled header. The Broker constructor therefore calls initChild() afterwards.
    void open()
    {
        rpc_log("[%c] BrokerBase : name = %s\n", master ? 'M' : 'S', mapping.c_str());
        if (master) {
            // A name left behind by a crashed host would make the creation fail.
            bip::shared_memory_object::remove(mapping.c_str());
            bip::permissions owner(0600);
            shm = bip::shared_memory_object(bip::create_only, mapping.c_str(), bip::read_write, owner);
            // Set before the truncate and the mapping, which may throw, so that removeIfCreated()
            // knows there is a name to take away.
            created = true;
            shm.truncate(bip::offset_t(kPadSize));
        } else {
            shm = bip::shared_memory_object(bip::open_only, mapping.c_str(), bip::read_write);
        }
        region = bip::mapped_region(shm, bip::read_write);
        const std::size_t size = region.get_size();
        // Accepts a region reported at the exact struct size or rounded up to whole pages, at most
        // 64 MiB plus 4096 bytes. Any other size means the pad does not have the layout this code
        // expects.
        if (size < kPadSize || size > kPadPageSize) {
            rpc_error("sizeof( OXBDataPad ) == %d, mr.get_size() == %d\n", int(kPadSize), int(size));
            throw std::runtime_error("BrokerBase: OXBDataPad size mismatch");
        }
        pad = static_cast<OXBDataPad*>(region.get_address());
        if (master) {
            store(&pad->magic1, OXBDataPad::Magic1);
            __atomic_exchange_n(&pad->masterSemaphore, 0u, __ATOMIC_SEQ_CST);
            __atomic_exchange_n(&pad->slaveSemaphore, 0u, __ATOMIC_SEQ_CST);
            store(&pad->masterPid, std::uint64_t(0));
            store(&pad->childPid, std::uint64_t(0));
            store(&pad->revision_, OXB_REVISION);
            store(&pad->max_data_size_, OXBDataPad::MaxDataSize);
            store(&pad->shutdown, std::uint8_t(0));
            store(&pad->msgId, 0u);
            store(&pad->msgSize, 0u);
            store(&pad->hostFatal, 0u);
            store(&pad->magic2, OXBDataPad::Magic2);
            store(&pad->magic3, OXBDataPad::Magic3);
            rpc_log("OXBDataPad ctor\n");
        } else if (load(&pad->revision_) != OXB_REVISION) {
            rpc_error("OXB_REVISION == %d, pad->revision_ == %d\n", int(OXB_REVISION),
                      int(load(&pad->revision_)));
            throw std::runtime_error("BrokerBase: OXB_REVISION mismatch");
        }
    }

    ~BrokerBase()
    {
        if (master)
            rpc_log("OXBDataPad dtor\n");
        // Unmaps the view, then removes the name if this side made it. Only the master sets
        // created, so the end of a slave leaves the name alone. With a pad in the caller's memory
        // both steps do nothing.
        region = bip::mapped_region();
        removeIfCreated();
    }

    void removeIfCreated()
    {
        if (created)
            bip::shared_memory_object::remove(mapping.c_str());
        created = false;
    }

    std::string link;
    bool master;
    std::string mapping;
    bool created = false;
    bip::shared_memory_object shm;
    bip::mapped_region region;
    OXBDataPad* pad = nullptr;
};

// Keeps what follows the last slash and then the last backslash, so /tmp/run/link7 becomes link7.
// Applying it again changes nothing, so the bare name that initChild() passes on leads the child
// to the same pad. A name ending in a separator gives an empty string.
std::string Broker::mappingName(const std::string& linkName)
{
    std::string name = linkName;
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t backslash = name.rfind('\\');
    if (backslash != std::string::npos)
        name.erase(0, backslash + 1);
    return name;
}

// Only the master uses childPath. If a step throws, the destructor does not run and no quit
// message is sent, but the member p is still destroyed, which unmaps the pad and, on the master,
// removes its name.
Broker::Broker(const std::string& name, bool isMaster, const std::string& childPath,
               const BrokerOptions& options)
    : p(std::make_unique<BrokerBase>(name, isMaster)), options_(options)
{
    check_marks("BrokerBase ctor 1");
    store(isMaster ? &p->pad->masterPid : &p->pad->childPid, std::uint64_t(::getpid()));
    check_marks("BrokerBase ctor 2");

    if (isMaster) {
        rpc_log("Broker ctor: master, child \"%s\"\n", childPath.c_str());
        check_marks("Broker ctor 1");
        if (!initChild(childPath))
            throw std::runtime_error("initChild failed");
        check_marks("Broker ctor 2");
        if (!connectToChild())
            throw std::runtime_error("connectToChild failed");
        check_marks("Broker ctor 3");
        return;
    }

    rpc_log("Broker ctor - start\n");
    rpc_log("Broker ctor: slave\n");
    check_marks("Broker ctor 4");
    if (!Detail::semaphoreTimedWait(&p->pad->slaveSemaphore, Clock::now() + options_.answerLimit))
        throw std::runtime_error("Broker ctor: slave timeout");
    if (load(&p->pad->shutdown))
        throwShutdown();
    check_marks("Broker ctor 5");
    if (msg_id() != M2S_Handshake)
        throw std::runtime_error("Broker ctor: handshake expected");
    // This send returns true only when the next host message has arrived, so after construction
    // the host's first request is already in the pad.
    if (!send_message(S2M_Started))
        throw std::runtime_error("Broker ctor: handshake failed");
    check_marks("Broker ctor 6");
}

// Attaches to a pad the caller has already filled in. It writes no header field or pid, starts no
// child and exchanges no handshake, so marks, pids and capacity are the caller's to set.
Broker::Broker(OXBDataPad& pad, bool isMaster, const BrokerOptions& options)
    : p(std::make_unique<BrokerBase>(pad, isMaster)), options_(options)
{
}

std::unique_ptr<Broker> Broker::overMemory(OXBDataPad& pad, bool isMaster, const BrokerOptions& options)
{
    return std::unique_ptr<Broker>(new Broker(pad, isMaster, options));
}

Broker::~Broker()
{
    disconnectFromChild();
}

bool Broker::master() const
{
    OXB_ASSERT(p, "OXBBroker", "Orvik::OXB::Broker::master");
    return p->master;
}

OXBDataPad* Broker::pad() const
{
    OXB_ASSERT(p, "OXBBroker", "Orvik::OXB::Broker::pad");
    return p->pad;
}

std::uint32_t Broker::msg_id() const
{
    return load(&pad()->msgId);
}

std::uint32_t Broker::msg_size() const
{
    // Read once into a local, so the value checked is the value returned even if the other process
    // changes the field in between.
    const std::uint32_t size = load(&pad()->msgSize);
    if (size > capacity())
        protocolError("Broker: message size " + std::to_string(size) + " exceeds the data area");
    return size;
}

std::uint8_t* Broker::data() const
{
    return pad()->data;
}

std::int64_t Broker::child_pid() const
{
    return std::int64_t(load(&pad()->childPid) & 0xffffffffu);
}

// A diagnostic only: damaged marks go to the trace log with the caller's label, and the call
// returns normally. With tracing off nothing is written.
void Broker::check_marks(const char* label) const
{
    if (!p || !p->pad)
        return;
    const OXBDataPad* pad = p->pad;
    bool ok = true;
    if (load(&pad->magic1) != OXBDataPad::Magic1) {
        rpc_log("magic1 : failed\n");
        ok = false;
    }
    if (load(&pad->magic2) != OXBDataPad::Magic2) {
        rpc_log("magic2 : failed\n");
        ok = false;
    }
    if (load(&pad->magic3) != OXBDataPad::Magic3) {
        rpc_log("magic3 : failed\n");
        ok = false;
    }
    if (!ok)
        rpc_log("check_marks() failed at %s\n", label);
}

void Broker::removePad() const
{
    // Removing the name does not unmap anyone; a host that is still there
    // removes it in vain later.
    bip::shared_memory_object::remove(p->mapping.c_str());
}

// Does not return, so the code after a guarded call to it runs only when the flag was clear.
void Broker::throwShutdown() const
{
    rpc_log("### pad()->shutdown\n ###");
    // The link is over: a host that shuts it down and dies leaves the pad
    // to the worker.
    if (!p->master)
        removePad();
    throw silent_exception();
}

// Ends the worker by an exception: a shutdown if the flag is set, host_gone_exception(0) if the
// host's last message was a quit, and otherwise host_gone_exception(1) after telling the user. The
// pad is removed before the notice, which may take a while.
void Broker::hostVanished() const
{
    // A host sets the flag before it ends: a flag that landed between our
    // look at it and at the pid still makes this a shutdown.
    if (load(&p->pad->shutdown))
        throwShutdown();
    rpc_log("### Slave: host is not running anymore\n");
    // The host cannot remove its pad any more; nobody else will.
    removePad();
    if (msg_id() == M2S_Quit)
        throw host_gone_exception(0);
    if (hostGoneNotice_) {
        rpc_error("Slave: host is not running anymore\n");
        // Copied: the notice may clear itself while it runs.
        const auto notice = hostGoneNotice_;
        try {
            notice(options_.hostGoneBoxLimit);
        } catch (...) {
            // Whatever the notice met, the worker ends as it would after the box.
        }
    } else {
        rpc_timed_error_box(options_.hostGoneBoxLimit, "Slave: host is not running anymore");
    }
    throw host_gone_exception(1);
}

// Passing an empty function brings back the timed error box in hostVanished().
void Broker::setHostGoneNotice(std::function<void(std::chrono::milliseconds limit)> notice)
{
    hostGoneNotice_ = std::move(notice);
}

// Lets a worker check on its host outside a send. It returns if the host is alive and otherwise
// throws; on the master the assertion ends the process.
void Broker::checkHostWhileIdle()
{
    OXB_ASSERT(!master(), "OXBBroker", "Orvik::OXB::Broker::checkHostWhileIdle");
    if (load(&pad()->shutdown))
        throwShutdown();
    if (!other_side_still_running())
        hostVanished();
}

// False has two meanings: the process is gone, or the link was shut down. Callers that must tell
// them apart read the shutdown flag first, as waitAnswer() does.
bool Broker::other_side_still_running() const
{
    check_marks("other_side_still_running");
    if (!p || !p->pad || load(&p->pad->shutdown)) {
        rpc_log("other_side_still_running(): no pad\n");
        return false;
    }
    rpc_log("other_side_still_running(): stage 2\n");
    // Process ids are 32-bit; the pad keeps them zero-extended.
    const std::uint64_t raw = p->master ? load(&p->pad->childPid) : load(&p->pad->masterPid);
    const auto pid = std::int64_t(raw & 0xffffffffu);
    rpc_log("other_side_still_running(): processIsRunning( pid = %d )\n", int(pid));
    return Platform::processIsRunning(pid);
}

bool Broker::send_message(std::uint32_t id, const void* buff, std::uint32_t buff_len,
                          std::chrono::milliseconds timeout)
{
    rpc_log("Broker::send_message( %d ) enter\n", int(id));
    // Pointer and length must both be given or both be absent: null with 0 sends a bare id, while
    // null with 5 ends the process. The id must also belong to this side's own range.
    OXB_ASSERT(!buff == !buff_len, "OXBBroker", "Orvik::OXB::Broker::send_message");
    OXB_ASSERT(msg_in_range(id, master()), "OXBBroker", "Orvik::OXB::Broker::send_message");
    if (!buff) {
        rpc_log("Broker::send_message( %d ) exit\n", int(id));
        return send_prepared_message(id, 0, timeout);
    }
    rpc_log("Broker::send_message( %d [%p size:%d] ) exit\n", int(id), buff, int(buff_len));
    OXB_ASSERT(buff_len <= OXBDataPad::MaxDataSize, "OXBBroker", "Orvik::OXB::Broker::send_message");
    // The capacity in the pad was written by the host; a smaller one is its
    // error, not ours.
    if (buff_len > load(&pad()->max_data_size_))
        protocolError("Broker: payload of " + std::to_string(buff_len) +
                      " bytes exceeds the data area of the pad");
    std::memcpy(pad()->data, buff, buff_len);
    return send_prepared_message(id, buff_len, timeout);
}

// For a payload the caller has already written to data(); size tells the other side how many bytes
// of it count.
bool Broker::send_prepared_message(std::uint32_t id, std::uint32_t size, std::chrono::milliseconds timeout)
{
    return post(id, size, timeout, false);
}

// Passes idle as true, which lifts the answer limit for a worker: it may wait for as long as the
// host stays alive.
bool Broker::send_final_message(std::uint32_t id, std::uint32_t size)
{
    return post(id, size, {}, true);
}

bool Broker::post(std::uint32_t id, std::uint32_t size, std::chrono::milliseconds timeout, bool idle)
{
    OXBDataPad* pad = this->pad();
    rpc_log("send_prepared_message() - start\n");
    check_marks("send_prepared_message 1");
    // Id and size go in before the post, because the other side reads them as soon as it wakes.
    // They replace the last answer, so callers must have taken what they need from it.
    __atomic_exchange_n(&pad->msgId, id, __ATOMIC_SEQ_CST);
    store(&pad->msgSize, size);
    if (options_.onSend)
        options_.onSend(id, size, load(&pad->msg_block_));
    check_marks("send_prepared_message 2");
    if (load(&pad->shutdown))
        throwShutdown();
    rpc_log("send_prepared_message() - before s_other.post()\n");
    Detail::semaphorePost(p->master ? &pad->slaveSemaphore : &pad->masterSemaphore);
    rpc_log("send_prepared_message() - after s_other.post()\n");
    check_marks("send_prepared_message 3");
    const bool answered = waitAnswer(Clock::now(), timeout, idle);
    check_marks("send_prepared_message end");
    return answered;
}

// Sleeps in steps of livenessStep so that a dead peer or a shutdown is noticed in between. It
// returns false when the child has gone or a positive timeout has run out. Without a timeout the
// master waits as long as the child lives, and a slave throws after answerLimit unless idle is
// set.
bool Broker::waitAnswer(Clock::time_point start, std::chrono::milliseconds timeout, bool idle)
{
    OXBDataPad* pad = this->pad();
    const bool isMaster = p->master;
    std::uint32_t* own = isMaster ? &pad->masterSemaphore : &pad->slaveSemaphore;
    for (;;) {
        // An orderly shutdown is not a vanished peer: look at the flag first.
        if (load(&pad->shutdown))
            throwShutdown();
        if (!other_side_still_running()) {
            if (isMaster) {
                rpc_log("Broker: child is not running anymore\n");
                return false;
            }
            hostVanished();
        }
        rpc_log("other_side_still_running()\n");
        check_marks("send_prepared_message 4");
        rpc_log("s_this.timed_wait( tm )\n");
        if (!Detail::semaphoreTimedWait(own, Clock::now() + options_.livenessStep)) {
            const auto waited = Clock::now() - start;
            // Elapsed time is compared only after a step without a post. With a step of 1000 ms
            // and a timeout of 2500 ms, the checks at about 1000 and 2000 ms go on waiting and the
            // one at 3000 ms returns false.
            if (timeout.count() > 0) {
                if (waited < timeout)
                    continue;
                return false;
            }
            if (isMaster)
                continue;
            if (load(&pad->shutdown))
                throwShutdown();
            if (load(&pad->hostFatal)) {
                // The host is dying: its pad would outlive it.
                removePad();
                throw std::runtime_error("Fatal error in host process\nCan't continue");
            }
            if (!idle && waited > options_.answerLimit)
                throw std::runtime_error("Broker: Timeout");
            continue;
        }
        check_marks("send_prepared_message 5");
        if (load(&pad->shutdown))
            throwShutdown();
        std::uint32_t id = msg_id();
        if (msg_in_range(id, isMaster)) {
            // Woken before the other side wrote its message: give it a moment.
            rpc_log("___ %s sync: yield ___\n", isMaster ? "master" : "slave");
            // A token taken here is put straight back, so the count ends unchanged. The id is read
            // again after the yield; if it is still not one of the other side's, the code below
            // reports a lost child or a synchronization error.
            if (Detail::semaphoreTryWait(own))
                Detail::semaphorePost(own);
            ::sched_yield();
            id = msg_id();
        }
        rpc_log("received msg %d [%d]\n", int(id), int(load(&pad->msgSize)));
        if (msg_in_range(id, !isMaster))
            return true;
        if (isMaster && !other_side_still_running()) {
            rpc_log("Broker: child is not running anymore (disconnected from master)\n");
            return false;
        }
        throw std::runtime_error(std::string(isMaster ? "Master " : "Slave ") +
                                 "Broker: Synchronization error");
    }
}

// The first block must be in the pad on entry, because the loop reads before it waits. For 150
// bytes and a capacity of 64 it takes blocks of 64, 64 and 22 and sends two clear-to-sends. The
// last block is not acknowledged here: the caller's next message is the answer. After an exception
// the buffer may be partly filled.
bool Broker::receive_data_block(void* data, std::size_t size)
{
    if (size == 0 || !data)
        return false;
    if (size > OXBDataPad::MaxDataStreamSize)
        throw std::runtime_error("Broker: data size > OXBDataPad::MaxDataStreamSize");
    rpc_log("receiving data stream (size:%d)\n", int(size));
    const bool isMaster = master();
    const std::uint32_t streamId = isMaster ? S2M_DataStream : M2S_DataStream;
    auto* out = static_cast<std::uint8_t*>(data);
    std::size_t received = 0;
    for (std::uint32_t block = 0;; ++block) {
        // Every field comes from the other process: check before copying.
        const std::uint32_t id = msg_id();
        const std::uint32_t blockSize = load(&pad()->msgSize);
        const std::uint32_t number = load(&pad()->msg_block_);
        if (id != streamId)
            protocolError("receive_data_block: message " + std::to_string(id) + " instead of block " +
                          std::to_string(block) + " of a data stream");
        if (blockSize == 0 || blockSize > capacity() || blockSize > load(&pad()->max_data_size_))
            protocolError("receive_data_block: block size " + std::to_string(blockSize) +
                          " outside the data area");
        if (number != block)
            protocolError("receive_data_block: block number " + std::to_string(number) + ", expected " +
                          std::to_string(block));
        // received cannot exceed size, so the subtraction does not wrap, and a block longer than
        // the space left is refused before the copy.
        if (blockSize > size - received)
            protocolError("receive_data_block: expected " + std::to_string(size - received) + " bytes of " +
                          std::to_string(size) + ", block_size " + std::to_string(blockSize));
        std::memcpy(out + received, pad()->data, blockSize);
        received += blockSize;
        if (received == size)
            return true;
        if (!send_message(isMaster ? M2S_ClearToSend : S2M_ClearToSend))
            return false;
    }
}

// Expects a clear-to-send after each block but the last. The answer to the last block stays in the
// pad unchecked, as it is the receiver's next message and for the caller to interpret. An empty
// stream sends nothing and succeeds, while null data returns false.
bool Broker::send_data_block(const void* data, std::size_t size)
{
    if (!data)
        return false;
    if (size > OXBDataPad::MaxDataStreamSize)
        throw std::runtime_error("Broker: data size > RpcMsgPad::MaxDataStreamSize");
    rpc_log("sending data stream (size:%d)\n", int(size));
    if (size == 0)
        return true;
    const bool isMaster = master();
    const std::uint32_t streamId = isMaster ? M2S_DataStream : S2M_DataStream;
    const std::uint32_t clearToSend = isMaster ? S2M_ClearToSend : M2S_ClearToSend;
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t sent = 0;
    for (std::uint32_t block = 0;; ++block) {
        if (block > 0 && msg_id() != clearToSend)
            protocolError("send_data_block: message " + std::to_string(msg_id()) +
                          " where a clear-to-send was expected");
        // Must be set before the send: send_message() takes only id, bytes and length, and the
        // receiver compares this number with its own count.
        store(&pad()->msg_block_, block);
        const auto chunk = std::uint32_t(std::min<std::size_t>(size - sent, capacity()));
        rpc_log("data stream : block # %d size %d\n", int(block), int(chunk));
        if (!send_message(streamId, in + sent, chunk))
            return false;
        sent += chunk;
        if (sent == size)
            return true;
    }
}

bool Broker::initChild(const std::string& childPath)
{
    OXB_ASSERT(master(), "OXBBroker", "Orvik::OXB::Broker::initChild");
    rpc_log("initChild() - enter\n");
    const std::int64_t running = child_pid();
    if (running != 0 && Platform::processIsRunning(running)) {
        rpc_log("initChild() - already runned\n");
        return true;
    }
    rpc_log("initChild() - stage 2\n");
    rpc_log("initChild() - stage 3\n");
    rpc_log("Init child:%s shared file:%s\n", childPath.c_str(), p->link.c_str());
    struct stat st;
    // An empty path skips the check, so a startChild hook can work without a file.
    if (!childPath.empty() && ::stat(childPath.c_str(), &st) != 0)
        throw std::runtime_error("Main module '" + childPath + "' not found!");
    const std::string argument = "--master-link=" + mappingName(p->link);

    std::int64_t pid = 0;
    if (options_.startChild) {
        pid = options_.startChild(childPath, argument);
    } else {
        rpc_log("*** Starting process: %s\n", childPath.c_str());
        rpc_log("    with parameters: %s\n", argument.c_str());
        pid = Platform::startProcess(childPath, {argument});
        ::sched_yield();
        rpc_log(">>> Child process: [pid:%d]\n", int(pid));
    }
    // Recorded by the host at once, so its liveness checks work before the child has opened the
    // pad and stored its pid itself.
    store(&p->pad->childPid, std::uint64_t(pid));
    rpc_log("initChild() - exit, child_pid = %d\n", int(pid));
    return Platform::processIsRunning(pid);
}

bool Broker::connectToChild()
{
    OXB_ASSERT(master(), "OXBBroker", "Orvik::OXB::Broker::connectToChild");
    rpc_log("Broker::connectToChild() ...\n");
    bool ok = send_message(M2S_Handshake, nullptr, 0, options_.answerLimit) && msg_id() == S2M_Started;
    // The handshake is not sent again: if the child has not answered yet, the id and the post are
    // still there for it to find. In all the host waits for about two answer limits.
    if (!ok && other_side_still_running()) {
        rpc_log("Broker: connectToChild(), extra timeout...\n");
        // One more wait, in liveness steps so a child that ends is noticed.
        const auto deadline = Clock::now() + options_.answerLimit;
        bool woken = false;
        while (!woken && Clock::now() < deadline && other_side_still_running())
            woken = Detail::semaphoreTimedWait(&p->pad->masterSemaphore,
                                               std::min(deadline, Clock::now() + options_.livenessStep));
        if (load(&p->pad->shutdown))
            throwShutdown();
        ok = woken && msg_id() == S2M_Started;
    }
    rpc_log("RpcMasterBroker::connectToChild() ... %s\n", ok ? "OK" : "failed");
    if (ok)
        rpc_log("Broker: received S2M_Started\n");
    else
        rpc_log("*** Received message code: %d wanted: %d\n", int(msg_id()), int(S2M_Started));
    return ok;
}

void Broker::disconnectFromChild() noexcept
{
    try {
        rpc_log("Broker dtor\n");
        check_marks("Broker dtor 1");
        OXBDataPad* pad = p->pad;
        if (p->master) {
            rpc_log("Broker::disconnectFromChild()...started\n");
            // Written straight into the pad, because send_message() would wait for an answer,
            // which a closing host does not need.
            __atomic_exchange_n(&pad->msgId, std::uint32_t(M2S_Quit), __ATOMIC_SEQ_CST);
            if (options_.onSend)
                options_.onSend(M2S_Quit, 0, load(&pad->msg_block_));
            Detail::semaphorePost(&pad->slaveSemaphore);
            // The two pauses give the worker time to wake and read the quit message before
            // p.reset() unmaps the pad and removes its name.
            std::this_thread::sleep_for(options_.quitPause);
            rpc_log("Broker::disconnectFromChild()...finished\n");
            std::this_thread::sleep_for(options_.quitPause);
        } else {
            // The slave announces its end and does not wait for an answer.
            __atomic_exchange_n(&pad->msgId, std::uint32_t(S2M_Quit), __ATOMIC_SEQ_CST);
            store(&pad->msgSize, 0u);
            if (options_.onSend)
                options_.onSend(S2M_Quit, 0, load(&pad->msg_block_));
            Detail::semaphorePost(&pad->masterSemaphore);
        }
        check_marks("Broker dtor 2");
        rpc_log("BrokerBase dtor\n");
        check_marks("BrokerBase dtor");
    } catch (...) {
        // Closing the link must not fail; the mapping goes below either way.
    }
    p.reset();
}

} // namespace Orvik::OXB
