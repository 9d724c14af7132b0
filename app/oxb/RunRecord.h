#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the host says about the document of one run, and the process-wide
// copy the image exchange and the window read while the run lasts.
namespace Orvik::OXB {

// The 80-byte head of every M2S_Run payload, little-endian as it lies in the pad.
struct RunRecord {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t fileNameLength = 0;
    std::uint32_t profileLength = 0;
    std::uint32_t parameterLength = 0;
    std::uint8_t reserved20[8] = {};
    std::uint8_t reserved28 = 0;
    std::uint8_t reserved29 = 0;
    std::int8_t colorMode = 0;  // 1 RGB, 2 Lab, 3 Gray, 4 CMYK
    std::int8_t sampleSize = 0; // bytes per sample: 1, 2 or 4
    std::uint8_t hasAlpha = 0;
    std::uint8_t hasSelection = 0;
    std::uint8_t reserved34 = 0;
    std::uint8_t alphaLocked = 0;
    char productName[44] = {}; // zero-terminated

    std::string product() const;
    void setProduct(const std::string& name);
};

static_assert(sizeof(RunRecord) == 80);
static_assert(offsetof(RunRecord, fileNameLength) == 8);
static_assert(offsetof(RunRecord, parameterLength) == 16);
static_assert(offsetof(RunRecord, colorMode) == 30);
static_assert(offsetof(RunRecord, sampleSize) == 31);
static_assert(offsetof(RunRecord, hasAlpha) == 32);
static_assert(offsetof(RunRecord, alphaLocked) == 35);
static_assert(offsetof(RunRecord, productName) == 36);

enum HostColorMode : std::int8_t { HostRGB = 1, HostLab = 2, HostGray = 3, HostCMYK = 4 };

// The largest width or height a host image may claim. Far above what any
// host editor produces, low enough that every row and band size fits.
inline constexpr std::int32_t kMaxHostImageSide = 1 << 20;

// One M2S_Run payload taken apart.
struct RunRequest {
    RunRecord record;
    std::string fileName;
    std::string profile;
    std::string parameters;
};

// Reads the payload of M2S_Run. Every length comes from the other process:
// the three blocks must lie inside the message, the image size must be
// sane and the product name must end inside its field; otherwise throws
// std::runtime_error with the reason.
RunRequest parseRunRequest(const std::uint8_t* data, std::uint32_t size);

// What the worker sets aside for the host image of a record: the elements of
// every channel (colour, alpha, selection) and their tile tables. An unknown
// mode or sample size counts as the largest.
std::uint64_t hostImageBytes(const RunRecord& record);

// The host image may take at most half of the machine's memory; a larger
// claim throws std::runtime_error "image too large: W × H" before anything
// is allocated. physicalMemory 0 (unknown) sets no bound.
void checkImageFits(const RunRecord& record, std::uint64_t physicalMemory);

// The payload of S2M_Done written to data, never more than capacity bytes;
// returns its size. An error text that does not fit is cut; parameters that
// do not fit throw std::runtime_error.
std::uint32_t writeDone(std::uint8_t* data, std::uint32_t capacity, std::uint32_t resultCode,
                        const std::string& errorText, const std::string& parameters);

// The current run, published by the message loop for the image exchange.
const RunRecord& runRecord();
// The ICC profile and document file name bytes of the current run.
const std::string& hostProfileBytes();
const std::string& hostFileNameBytes();
// Publishes a run (the loop does this; tests may too).
void setCurrentRun(const RunRecord& record, const std::string& fileName, const std::string& profile);

} // namespace Orvik::OXB
