#pragma once

#include <cstddef>
#include <cstdint>

// The shared-memory pad through which the host's plug-in module and the
// worker talk. Its layout is a contract with the other process: every
// offset below is fixed, little-endian, and checked by static_asserts.
namespace Orvik::OXB {

inline constexpr std::uint32_t OXB_REVISION = 4;

// Message ids. The host (master) sends only 256..263, the worker (slave)
// only 512..523.
enum MessageId : std::uint32_t {
    M2S_Handshake = 257,
    M2S_Quit = 258,
    M2S_Run = 259,
    M2S_DataStream = 261,
    M2S_ClearToSend = 262,
    S2M_Started = 513,
    S2M_Quit = 514,
    S2M_Done = 515,
    S2M_GetChannel = 517,
    S2M_PutChannel = 518,
    S2M_DataStream = 519,
    S2M_ClearToSend = 520,
};

constexpr bool msg_in_range(std::uint32_t id, bool master)
{
    return master ? (id >= 256 && id <= 263) : (id >= 512 && id <= 523);
}

struct OXBDataPad {
    static constexpr std::uint32_t MaxDataSize = 0x4000C00;        // one message or stream block
    static constexpr std::uint64_t MaxDataStreamSize = 0x40000000; // one data stream
    static constexpr std::uint32_t Magic1 = 0x3142584F;            // "OXB1"
    static constexpr std::uint32_t Magic2 = 0x3242584F;            // "OXB2"
    static constexpr std::uint32_t Magic3 = 0x3342584F;            // "OXB3"

    std::uint32_t magic1;
    std::uint32_t masterSemaphore; // the master waits on it, the slave posts it
    std::uint32_t slaveSemaphore;  // the slave waits on it, the master posts it
    std::uint32_t reserved;
    std::uint64_t masterPid;
    std::uint64_t childPid;
    std::uint32_t revision_;
    std::uint32_t max_data_size_;
    std::uint8_t shutdown;
    std::uint8_t padding1[3];
    std::uint32_t msgId;
    std::uint32_t msgSize;
    std::uint32_t msg_block_;
    std::uint32_t hostFatal; // set by the host on a fatal error; the worker only reads it
    std::uint32_t magic2;
    std::uint8_t data[MaxDataSize];
    std::uint32_t magic3;
    std::uint32_t padding2;
};

static_assert(offsetof(OXBDataPad, magic1) == 0);
static_assert(offsetof(OXBDataPad, masterSemaphore) == 4);
static_assert(offsetof(OXBDataPad, slaveSemaphore) == 8);
static_assert(offsetof(OXBDataPad, masterPid) == 16);
static_assert(offsetof(OXBDataPad, childPid) == 24);
static_assert(offsetof(OXBDataPad, revision_) == 32);
static_assert(offsetof(OXBDataPad, max_data_size_) == 36);
static_assert(offsetof(OXBDataPad, shutdown) == 40);
static_assert(offsetof(OXBDataPad, msgId) == 44);
static_assert(offsetof(OXBDataPad, msgSize) == 48);
static_assert(offsetof(OXBDataPad, msg_block_) == 52);
static_assert(offsetof(OXBDataPad, hostFatal) == 56);
static_assert(offsetof(OXBDataPad, magic2) == 60);
static_assert(offsetof(OXBDataPad, data) == 64);
static_assert(offsetof(OXBDataPad, magic3) == 0x4000C40);
static_assert(sizeof(OXBDataPad) == 67112008);

} // namespace Orvik::OXB
