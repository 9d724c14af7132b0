#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class QImage;

// Process-wide constant tables that several subsystems must agree on. Each is
// built once (on first use, thread-safe) and never changed afterwards.
namespace Orvik {

// "ORVIK " followed by the product name, as 8-bit text kept for the process.
const char* softwareName();

namespace StaticTables {

// ---- metadata tags ----------------------------------------------------------

// Field types as bit numbers of TagDescriptor::types.
enum TagType : uint32_t {
    kByte = 1u << 1,
    kAscii = 1u << 2,
    kShort = 1u << 3,
    kLong = 1u << 4,
    kRational = 1u << 5,
    kUndefined = 1u << 7,
    kSRational = 1u << 10,
    kIfdPointer = 1u << 13, // a directory offset
    kDateTime = 1u << 14,   // a date-time text
};

struct TagDescriptor {
    uint16_t tag;
    uint32_t types; // allowed field types, one bit per type number
    int32_t count;  // required number of values; 0 = any
    const char* name;
};

inline constexpr int kTiffTagCount = 56;
inline constexpr int kExifTagCount = 49;
inline constexpr int kGpsTagCount = 32;
inline constexpr int kInteropTagCount = 5;

extern const TagDescriptor kTiffTags[kTiffTagCount];
extern const TagDescriptor kExifTags[kExifTagCount];
extern const TagDescriptor kGpsTags[kGpsTagCount];
extern const TagDescriptor kInteropTags[kInteropTagCount];

// The row of a table with that tag, or null.
const TagDescriptor* findTag(const TagDescriptor* table, int count, uint16_t tag);

// ---- block transforms -----------------------------------------------------------

using Dct16Table = std::array<std::array<float, 16>, 16>;
using Dct8Table = std::array<std::array<float, 8>, 8>;

// 16-point orthonormal DCT-II basis, row = sample x, column = frequency u.
const Dct16Table& dct16SampleMajor();
// The same basis, row = frequency u, column = sample x (the lossy codec's inverse transform).
const Dct16Table& dct16FrequencyMajor();
// 8-point orthonormal DCT-II basis, row = frequency u, column = sample x.
const Dct8Table& dct8FrequencyMajor();

// ---- names and constants -------------------------------------------------------

// Colour models of the LUT editor's views: 1 HSL ... 7 HCY.
const std::map<int32_t, const char*>& colorModelNames();

// Control-point distance of a quarter circle drawn as one cubic Bezier segment.
inline constexpr double kCircleConstant = 0.5522847498307932;
// Opaque grey as 0xAARRGGBB.
inline constexpr uint32_t kDefaultSwatchArgb = 0xFFB4B4B4u;
inline constexpr const char* kDefaultFontFamily = "Roboto";
inline constexpr const char* kScrollMidiName = "ScrollMidi";
inline constexpr const char* kScrollMiniName = "ScrollMini";

// Sizes of the modern styles, derived from the base sizes 32 and 16.
struct StyleMetrics {
    int base;   // 32
    int twice;  // 2 * 32 + 2
    int thrice; // 3 * 32 + 4
    int small;  // 16 + 10
};
inline constexpr StyleMetrics kStyleMetrics{32, 2 * 32 + 2, 3 * 32 + 4, 16 + 10};

// ---- format tables ---------------------------------------------------------------

// Element names of the OpenDocument image format's content document, in order.
const std::vector<std::string>& odiContentElements();
// SVG attributes whose values are colours, and those whose values are lengths.
const std::set<std::string>& svgColorProperties();
const std::set<std::string>& svgLengthProperties();

// ---- per-thread and shared state -------------------------------------------------

inline constexpr int kThreadImageSlotCount = 3;
// One image per thread and slot (0..2) for the scene graph's layer data
// holders; released when the thread ends.
std::unique_ptr<QImage>& threadImageSlot(int index);

inline constexpr int kSvgLockCount = 3;
// The SVG reader's and writer's locks (0..2).
std::mutex& svgLock(int index);

} // namespace StaticTables
} // namespace Orvik
