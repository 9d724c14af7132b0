// The raw development after LibRaw on a view decoded from the input: the
// first bytes choose the layout (filter word, colour description and count,
// sizes, margins, Fuji width, levels, 6 x 6 pattern, camera matrix, pixel
// aspect and orientation), the rest are the samples. The development
// answers false, throws a format or matrix error, or gives an opaque 16-bit
// red, green and blue plane of positive size.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawView.h"
#include "fileformats/raw/RawPipeline.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    Input in(data, size);
    LibRawView v;
    const std::uint8_t kind = in.u8();
    static const char* const kDescriptions[] = {"RGBG", "GMCY", "RGB", "RGBE", "RGBG"};
    std::strncpy(v.cdesc, kDescriptions[kind % 5], 4);
    v.colors = int(in.u8() % 6);
    v.filters = (kind >> 3) % 4 == 0 ? 0u : (kind >> 3) % 4 == 1 ? 9u : in.u32();
    v.dataRawWidth = v.rawWidth = in.u8() % 48;
    v.dataRawHeight = v.rawHeight = in.u8() % 48;
    v.dataWidth = v.width = in.u8() % 48;
    v.dataHeight = v.height = in.u8() % 48;
    v.leftMargin = in.u8() % 8;
    v.topMargin = in.u8() % 8;
    v.fujiWidth = (kind & 0x20) ? in.u8() : 0;
    v.dngVersion = (kind & 0x40) ? 0x01040000u : 0;
    v.rawBits = in.u8() % 17;
    v.maximum = in.u16();
    v.black = in.u16() % 64;
    const std::uint8_t aspect = in.u8();
    // 0, tiny, below 1, 1 and above: the scaling's guard is on the way.
    v.pixelAspect = aspect == 0 ? 0.0 : aspect == 1 ? 1e-30 : aspect / 128.0;
    v.flip = in.u8() % 9;
    for (auto& row : v.xtrans)
        for (char& c : row)
            c = char(in.u8() % 4);
    for (auto& row : v.camXyz)
        for (float& c : row)
            c = float(std::int8_t(in.u8())) / 64.0f;
    for (float& m : v.camMul)
        m = float(in.u8()) / 64.0f;

    const std::size_t n = std::size_t(v.dataRawWidth) * v.dataRawHeight;
    std::vector<std::uint16_t> samples(n, 0);
    std::vector<std::uint16_t> colour4(n * 4, 0);
    const std::size_t take = std::min(in.left() / 2, n);
    for (std::size_t i = 0; i < take; ++i)
        samples[i] = std::uint16_t(in.rest()[2 * i] | (in.rest()[2 * i + 1] << 8));
    for (std::size_t i = 0; i < n * 4; ++i)
        colour4[i] = samples[i / 4] ^ std::uint16_t(i);
    v.rawImage = samples.data();
    v.color4Image = (kind & 0x2) ? reinterpret_cast<const std::uint16_t(*)[4]>(colour4.data()) : nullptr;

    CameraSensor sensor;
    sensor.FillFromLibRaw(v);
    PixelPlane plane;
    bool kept = false;
    bool ok = false;
    try {
        ok = developRawImage(v, sensor, plane, nullptr, rawStageWeights(),
                             [](const PixelPlane& p) { return p.width() > 0; }, kept);
    } catch (const FileFormatError&) {
        return 0;
    } catch (const std::runtime_error&) {
        // A singular colour matrix or a table asked outside its range.
        return 0;
    }
    if (!ok)
        return 0;
    OrvikFuzz::check(plane.width() > 0 && plane.height() > 0, "a developed plane is empty");
    OrvikFuzz::check(plane.getChannels() == ChannelSet(0x201Cu), "a developed plane is not red, green, blue, alpha");
    OrvikFuzz::check(plane.getChannelType(2) == -2, "a developed plane is not 16-bit");
    std::uint16_t alpha = 0;
    OrvikFuzz::check(plane.getChannel(kChAlpha)->isUniform(&alpha) && alpha == 65535, "alpha is not opaque");
    return 0;
}
