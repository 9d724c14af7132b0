// The raw image readers and the linearize step on a LibRaw view decoded
// from the input: the first bytes choose the layout (filter word, colour
// description and count, sizes, margins, Fuji width, camera id, white and
// black levels and pattern), the rest are the samples. Whatever they hold,
// a reader answers false or a plane of the record's visible size, and the
// linearised samples are finite and not negative.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawView.h"
#include "fileformats/raw/develop/RawSteps.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QCoreApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

struct Harness : OrvikFuzz::QtApp<QCoreApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 20});
    }
};

// Hands out the input byte by byte and gives zeros once it is used up, so even an empty input
// fills a whole view. The position never passes the size, which keeps left() from wrapping below
// zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    std::uint8_t u8() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    std::uint16_t u16() { return std::uint16_t(u8() | (u8() << 8)); }
    std::uint32_t u32() { return std::uint32_t(u16()) | (std::uint32_t(u16()) << 16); }
    std::size_t left() const { return m_Size - m_At; }
    const std::uint8_t* rest() const { return m_Data + m_At; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

} // namespace

// The order of the reads below is the input's layout. Adding, removing or moving one shifts every
// later field and changes what saved inputs mean.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    Input in(data, size);
    LibRawView v;
    // One byte drives several choices whose bits overlap. For example 0x28 gives "RGBG" (40 % 5 =
    // 0), filter word 9 (5 % 4 = 1) and a Fuji width read from the input.
    const std::uint8_t kind = in.u8();
    static const char* const kDescriptions[] = {"RGBG", "GMCY", "RGB", "RGBE", "RGXG"};
    std::strncpy(v.cdesc, kDescriptions[kind % 5], 4);
    v.colors = int(in.u8() % 6);
    // The filter word takes four bytes only in two of the four modes, and the Fuji width takes one
    // only when its bit is set, so later fields have no fixed offset.
    v.filters = (kind >> 3) % 4 == 0 ? 0u : (kind >> 3) % 4 == 1 ? 9u : in.u32();
    v.dataRawWidth = v.rawWidth = in.u8() % 64;
    v.dataRawHeight = v.rawHeight = in.u8() % 64;
    // The visible size and the margins are chosen apart from the raw size, so the visible area may
    // reach past the samples: raw width 10 with margin 15 and width 63 is possible.
    v.dataWidth = v.width = in.u8() % 64;
    v.dataHeight = v.height = in.u8() % 64;
    v.leftMargin = in.u8() % 16;
    v.topMargin = in.u8() % 16;
    v.fujiWidth = (kind & 0x20) ? in.u8() : 0;
    v.dngVersion = (kind & 0x40) ? 0x01040000u : 0;
    v.camId = (kind & 0x80) ? 392001 : 0;
    v.model = (in.u8() & 1) ? "FinePix EXR" : "Model";
    v.rawBits = in.u8() % 17;
    v.maximum = in.u16();
    v.black = in.u16();
    for (int k = 0; k < 4; ++k)
        v.cblack[std::size_t(k)] = in.u16();
    v.cblack[4] = in.u8() % 8;
    v.cblack[5] = in.u8() % 8;
    // The two pattern sizes are at most 7 each, so at most 49 levels follow, in entries 6 to 54.
    // If either size is 0, nothing is read.
    for (std::uint32_t k = 0; k < v.cblack[4] * v.cblack[5]; ++k)
        v.cblack[6 + k] = in.u16();
    for (auto& row : v.xtrans)
        for (char& c : row)
            c = char(in.u8() % 4);

    // The samples: as many as the input holds, the claimed sizes kept.
    const std::size_t n = std::size_t(v.dataRawWidth) * v.dataRawHeight;
    // Sized by the claimed raw dimensions, at most 63 x 63, and filled with zeros, so samples the
    // input lacks read as 0.
    std::vector<std::uint16_t> samples(n, 0);
    std::vector<std::uint16_t> colour4(n * 4, 0);
    const std::size_t take = std::min(in.left() / 2, n);
    for (std::size_t i = 0; i < take; ++i)
        samples[i] = std::uint16_t(in.rest()[2 * i] | (in.rest()[2 * i + 1] << 8));
    // Mixing in the index makes the four values of a pixel differ: sample 100 at pixel 1 gives 96,
    // 97, 98 and 99.
    for (std::size_t i = 0; i < n * 4; ++i)
        colour4[i] = samples[i / 4] ^ std::uint16_t(i);
    // The null pointer needs both the bit and no samples taken; otherwise the reader gets the
    // buffer.
    const bool noSamples = (kind & 0x4) != 0 && take == 0;
    v.rawImage = noSamples ? nullptr : samples.data();
    v.color4Image = (kind & 0x2) ? reinterpret_cast<const std::uint16_t(*)[4]>(colour4.data()) : nullptr;
    v.color3Image = nullptr;

    CameraSensor sensor;
    sensor.FillFromLibRaw(v);
    PixelPlane plane;
    bool ok;
    // The order matters: full colour wins over GMCY, and both win over the RAF readers. Whatever
    // sets none of these flags goes to the Bayer reader.
    if (sensor.isFullColor)
        ok = ReadFullColorImage(sensor, plane, v);
    else if (sensor.isGMCY)
        ok = ReadGMCYImage(sensor, plane, v);
    else if (sensor.isRaf && sensor.isDirectRaf)
        ok = sensor.ReadDirectRafImage(plane, v);
    else if (sensor.isRaf)
        ok = sensor.ReadRafImage(plane, v);
    else
        ok = sensor.ReadBayerImage(plane, v);
    if (!ok) {
        // A reader that answers false must leave the plane as empty as it was given.
        OrvikFuzz::check(plane.width() == 0, "a failed reader changed the plane");
        return 0;
    }
    OrvikFuzz::check(plane.width() == sensor.width && plane.height() == sensor.height,
                     "the plane differs from the record's visible size");
    // The table is built after the reader has accepted the view and before the linearize step
    // runs.
    OrvikFuzz::check(sensor.BuildLinearizationTable(), "a reader accepted a white level of 0");
    LinearizeRawPlane(sensor, plane, nullptr);
    for (int id : plane.getChannels(ChannelSet(0x1FFEu))) {
        std::vector<float> values(std::size_t(plane.width()) * std::size_t(plane.height()));
        // The values are fetched as floats, so the linearize step must have left float channels
        // that cover the whole plane.
        getData(*plane.getChannel(id), plane.rect(), values.data(), 0);
        for (float x : values)
            OrvikFuzz::check(std::isfinite(x) && x >= 0.0f, "a linearised sample is negative or not finite");
    }
    return 0;
}
