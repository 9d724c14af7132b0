// The run record: any M2S_Run payload is taken apart or refused without
// fault, and what is taken apart lies inside the message in the order the
// host wrote it. The S2M_Done payload written for any capacity stays inside
// it and reads back as what was written (the error text cut, never the
// parameters).

#include "FuzzSupport.h"

#include "app/oxb/RunRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void checkRequest(const std::uint8_t* data, std::uint32_t size)
{
    using namespace Orvik::OXB;
    RunRequest request;
    try {
        request = parseRunRequest(data, size);
    } catch (const std::runtime_error&) {
        return;
    }
    const RunRecord& r = request.record;
    OrvikFuzz::check(std::memcmp(&r, data, sizeof r) == 0, "the record is not the message's head");
    OrvikFuzz::check(r.width >= 0 && r.height >= 0 && r.width <= kMaxHostImageSide && r.height <= kMaxHostImageSide,
                     "image size out of range accepted: " + std::to_string(r.width) + " x " +
                         std::to_string(r.height));
    OrvikFuzz::check(r.product().size() < sizeof r.productName, "product name not terminated accepted");
    OrvikFuzz::check(request.fileName.size() == r.fileNameLength && request.profile.size() == r.profileLength &&
                         request.parameters.size() == r.parameterLength,
                     "block lengths differ from the record");
    // Written back in the host's order, the blocks are the message.
    std::string whole = request.fileName + request.profile + request.parameters;
    OrvikFuzz::check(sizeof(RunRecord) + whole.size() <= size, "blocks beyond the message accepted");
    OrvikFuzz::check(std::memcmp(whole.data(), data + sizeof(RunRecord), whole.size()) == 0,
                     "blocks are not the message's bytes");
}

void checkDone(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik::OXB;
    if (size < 8)
        return;
    // capacity, result, then the rest split into error text and parameters.
    const std::uint32_t capacity = readU32(data) % 4096;
    const std::uint32_t result = readU32(data + 4);
    const std::size_t rest = size - 8;
    const std::size_t split = rest ? data[8] % (rest + 1) : 0;
    const std::string error(reinterpret_cast<const char*>(data) + 8, split);
    const std::string parameters(reinterpret_cast<const char*>(data) + 8 + split, rest - split);

    // Guard bytes on both sides of the capacity catch a write past it.
    std::vector<std::uint8_t> area(capacity + 64, 0xA5);
    std::uint8_t* out = area.data() + 32;
    std::uint32_t written = 0;
    try {
        written = writeDone(out, capacity, result, error, parameters);
    } catch (const std::runtime_error&) {
        OrvikFuzz::check(capacity < 16 || parameters.size() > capacity - 16,
                         "S2M_Done refused although it fits: capacity " + std::to_string(capacity));
        for (std::uint8_t b : area)
            OrvikFuzz::check(b == 0xA5, "a refused S2M_Done wrote into the area");
        return;
    }
    for (std::size_t i = 0; i < 32; ++i)
        OrvikFuzz::check(area[i] == 0xA5 && area[32 + capacity + i] == 0xA5, "S2M_Done written outside its area");
    OrvikFuzz::check(written >= 16 && written <= capacity, "S2M_Done size outside the capacity");
    OrvikFuzz::check(readU32(out) == result && readU32(out + 4) == 0, "result code not written as given");
    const std::uint32_t errorLength = readU32(out + 8);
    const std::uint32_t parameterLength = readU32(out + 12);
    OrvikFuzz::check(16ull + errorLength + parameterLength == written, "S2M_Done lengths do not add up");
    OrvikFuzz::check(parameterLength == parameters.size(), "parameters cut");
    OrvikFuzz::check(errorLength == std::min<std::size_t>(error.size(), capacity - 16 - parameters.size()),
                     "error text cut more than needed");
    OrvikFuzz::check(std::memcmp(out + 16, error.data(), errorLength) == 0, "error text changed");
    OrvikFuzz::check(std::memcmp(out + 16 + errorLength, parameters.data(), parameterLength) == 0,
                     "parameters changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The same bytes serve as a run request and as the content of a reply.
    checkRequest(data, std::uint32_t(size));
    checkDone(data, size);
    return 0;
}
