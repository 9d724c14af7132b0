/*
 * Takes the payload of a run request apart, estimates the memory its image needs, packs the reply
 * and holds the process-wide copy of the current run. parseRunRequest copies the fixed head out
 * and slices the three blocks behind it; checkImageFits weighs a record against physical memory
 * through hostImageBytes. setCurrentRun overwrites three globals that the getters hand out by
 * reference, so a reference kept from one run shows the next run's values after the following
 * call.
 */
#include "app/oxb/RunRecord.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Orvik::OXB {

namespace {

RunRecord currentRecord;
std::string currentProfile;
std::string currentFileName;

// Shifts fix the byte order whatever the machine's own, and p needs no alignment: 0x0102 is stored
// as 02 01 00 00.
void writeU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

} // namespace

std::string RunRecord::product() const
{
    // strnlen stops at the end of the field, so 44 bytes without a zero give 44 characters instead
    // of a read past the record.
    return std::string(productName, strnlen(productName, sizeof productName));
}

void RunRecord::setProduct(const std::string& name)
{
    std::memset(productName, 0, sizeof productName);
    // At most 43 bytes are copied, so the last zero of the memset stays as the terminator and a
    // longer name is cut.
    std::memcpy(productName, name.data(), std::min(name.size(), sizeof productName - 1));
}

RunRequest parseRunRequest(const std::uint8_t* data, std::uint32_t size)
{
    RunRequest request;
    if (size < sizeof(RunRecord))
        throw std::runtime_error("Run request of " + std::to_string(size) + " bytes is shorter than its record");
    std::memcpy(&request.record, data, sizeof(RunRecord));
    const RunRecord& r = request.record;
    // Summed in 64 bits: in 32 bits, lengths of 0xffffffff and 2 would wrap to 1 and pass the
    // check below.
    const std::uint64_t blocks = std::uint64_t(r.fileNameLength) + r.profileLength + r.parameterLength;
    // size is at least 80 here, so the subtraction cannot wrap. Bytes left over behind the three
    // blocks are ignored.
    if (blocks > size - sizeof(RunRecord))
        throw std::runtime_error("Run request: the lengths of file name, profile and parameters exceed the message");
    if (r.width < 0 || r.height < 0 || r.width > kMaxHostImageSide || r.height > kMaxHostImageSide)
        throw std::runtime_error("Run request: image size " + std::to_string(r.width) + " x " +
                                 std::to_string(r.height) + " out of range");
    if (!std::memchr(r.productName, 0, sizeof r.productName))
        throw std::runtime_error("Run request: product name is not terminated");
    const char* p = reinterpret_cast<const char*>(data) + sizeof(RunRecord);
    request.fileName.assign(p, r.fileNameLength);
    p += r.fileNameLength;
    request.profile.assign(p, r.profileLength);
    p += r.profileLength;
    request.parameters.assign(p, r.parameterLength);
    return request;
}

std::uint64_t hostImageBytes(const RunRecord& r)
{
    const std::uint64_t width = std::uint64_t(std::max(r.width, 0));
    const std::uint64_t height = std::uint64_t(std::max(r.height, 0));
    const std::uint64_t colour = r.colorMode == HostGray ? 1 : r.colorMode == HostRGB || r.colorMode == HostLab ? 3 : 4;
    const std::uint64_t channels = colour + (r.hasAlpha ? 1 : 0) + (r.hasSelection ? 1 : 0);
    const std::uint64_t sample = r.sampleSize == 1 || r.sampleSize == 2 ? std::uint64_t(r.sampleSize) : 4;
    // Whole 64 x 64 tiles, and one pointer per tile in each channel's table.
    const std::uint64_t tilesX = (width + 63) / 64;
    const std::uint64_t tilesY = (height + 63) / 64;
    // 100 x 65 pixels in 8-bit RGB with alpha take 2 x 2 tiles of 4096 + 8 bytes, 16416 per
    // channel and 65664 for the four channels.
    const std::uint64_t perChannel = tilesX * tilesY * (64 * 64 * sample + sizeof(void*));
    return perChannel * channels;
}

void checkImageFits(const RunRecord& record, std::uint64_t physicalMemory)
{
    if (physicalMemory != 0 && hostImageBytes(record) > physicalMemory / 2)
        throw std::runtime_error("image too large: " + std::to_string(record.width) + " \u00d7 " +
                                 std::to_string(record.height));
}

std::uint32_t writeDone(std::uint8_t* data, std::uint32_t capacity, std::uint32_t resultCode,
                        const std::string& errorText, const std::string& parameters)
{
    if (capacity < 16)
        throw std::runtime_error("S2M_Done does not fit the data area");
    // The check above keeps this subtraction from wrapping.
    if (parameters.size() > capacity - 16u)
        throw std::runtime_error("The parameter text is too large for the reply");
    // Parameters go first and the error text gets the rest: with a capacity of 100 and 60 bytes of
    // parameters, 24 bytes of it remain.
    const std::size_t errorLength = std::min<std::size_t>(errorText.size(), capacity - 16u - parameters.size());
    writeU32(data, resultCode);
    writeU32(data + 4, 0);
    writeU32(data + 8, std::uint32_t(errorLength));
    writeU32(data + 12, std::uint32_t(parameters.size()));
    std::memcpy(data + 16, errorText.data(), errorLength);
    std::memcpy(data + 16 + errorLength, parameters.data(), parameters.size());
    return std::uint32_t(16 + errorLength + parameters.size());
}

const RunRecord& runRecord()
{
    return currentRecord;
}

const std::string& hostProfileBytes()
{
    return currentProfile;
}

const std::string& hostFileNameBytes()
{
    return currentFileName;
}

void setCurrentRun(const RunRecord& record, const std::string& fileName, const std::string& profile)
{
    currentRecord = record;
    currentFileName = fileName;
    currentProfile = profile;
}

} // namespace Orvik::OXB
