#pragma once

#include "app/oxb/DataPad.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Orvik::OXB {

class BrokerBase;

// Time-outs and the way the slave process is started; the defaults are the
// protocol's, tests shorten them.
struct BrokerOptions {
    // A waiting side checks at this interval that the other process lives.
    std::chrono::milliseconds livenessStep{10000};
    // The slave's wait for the handshake and for any answer without a caller
    // time-out; the master's handshake time-out and its one extra wait.
    std::chrono::milliseconds answerLimit{30000};
    // Slave only: the box telling that the host has gone closes by itself
    // after this time, so a worker nobody watches still ends.
    std::chrono::milliseconds hostGoneBoxLimit{30000};
    // Pause of the master after posting M2S_Quit, twice.
    std::chrono::milliseconds quitPause{100};
    // Master only: starts the slave with its "--master-link=" argument and
    // returns its process id. Empty: spawn childPath as a process.
    std::function<std::int64_t(const std::string& childPath, const std::string& linkArgument)> startChild;
    // Called with every message this side sends (id, size, block number);
    // lets tests and the host trace the exchange.
    std::function<void(std::uint32_t id, std::uint32_t size, std::uint32_t block)> onSend;
};

// One endpoint of the host bridge. The master (the host) creates the pad,
// starts the slave (the worker) and sends the handshake; the slave opens the
// pad and answers it. Afterwards the sides alternate: every send wakes the
// other side and returns once the other side's next message is in the pad.
// An endpoint is used from one thread.
class Broker {
public:
    // Opens the link and performs the start-up of the role. Throws
    // std::runtime_error (or silent_exception, host_gone_exception) on failure.
    Broker(const std::string& name, bool master, const std::string& childPath,
           const BrokerOptions& options = BrokerOptions());
    // Announces the end of the link (M2S_Quit or S2M_Quit) and closes it.
    ~Broker();
    // An endpoint over a pad in the caller's memory: no mapping, no start-up.
    // The other side lives in the same thread and answers from
    // options.onSend (writing its message into the pad and posting this
    // side's semaphore), so tests and fuzz targets drive every check on what
    // the other process writes from plain bytes. The pad must outlive it.
    static std::unique_ptr<Broker> overMemory(OXBDataPad& pad, bool master, const BrokerOptions& options);
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    bool master() const;
    OXBDataPad* pad() const;
    std::uint32_t msg_id() const;
    // Size of the message in the pad; throws when it exceeds the data area.
    std::uint32_t msg_size() const;
    std::uint8_t* data() const;
    static constexpr std::uint32_t capacity() { return OXBDataPad::MaxDataSize; }

    // Sends a message (payload copied into the data area) and waits for the
    // answer. timeout 0: no caller time-out. True when the other side
    // answered; its message is then in the pad.
    bool send_message(std::uint32_t id, const void* buff = nullptr, std::uint32_t buff_len = 0,
                      std::chrono::milliseconds timeout = {});
    // The same for a payload already written to data().
    bool send_prepared_message(std::uint32_t id, std::uint32_t size, std::chrono::milliseconds timeout = {});
    // The same for the message that closes an exchange (S2M_Done): the next
    // request may come at any time, so the wait has no limit while the
    // other process lives.
    bool send_final_message(std::uint32_t id, std::uint32_t size);

    // Receives a stream of exactly size bytes whose first block is the
    // answer already in the pad.
    bool receive_data_block(void* data, std::size_t size);
    // Sends size bytes as a stream of numbered blocks.
    bool send_data_block(const void* data, std::size_t size);

    bool other_side_still_running() const;
    // Slave only, between waits (while the run's window is open): throws what
    // a wait throws when the host has shut the link down (silent_exception)
    // or has gone (host_gone_exception, pad removed); else returns.
    void checkHostWhileIdle();
    // Slave only: shows that the host has gone (it may save the user's work
    // first) instead of the bridge's own box; limit bounds how long it may
    // wait for an answer. Empty: the bridge's box.
    void setHostGoneNotice(std::function<void(std::chrono::milliseconds limit)> notice);
    // The interval at which a waiting side checks the other's liveness.
    std::chrono::milliseconds livenessStep() const { return options_.livenessStep; }
    void check_marks(const char* label) const;

    // The slave's process id as the pad holds it (0 before it started).
    std::int64_t child_pid() const;

    // The mapping name of a link name: any folder part ('/' or '\') dropped.
    static std::string mappingName(const std::string& linkName);

private:
    Broker(OXBDataPad& pad, bool master, const BrokerOptions& options);
    bool initChild(const std::string& childPath);
    bool connectToChild();
    void disconnectFromChild() noexcept;
    bool waitAnswer(std::chrono::steady_clock::time_point start, std::chrono::milliseconds timeout, bool idle);
    bool post(std::uint32_t id, std::uint32_t size, std::chrono::milliseconds timeout, bool idle);
    [[noreturn]] void throwShutdown() const;
    [[noreturn]] void hostVanished() const;
    void removePad() const;

    std::unique_ptr<BrokerBase> p;
    BrokerOptions options_;
    std::function<void(std::chrono::milliseconds)> hostGoneNotice_;
};

} // namespace Orvik::OXB
