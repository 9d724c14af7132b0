/*
 * Decodes pixel sizes from colour-format codes and holds the process-wide provider, which
 * getColorXForm asks only when profiles or channels differ.
 */
#include "storage/ColorHandles.h"

#include <atomic>

namespace Orvik::DataStorage {

namespace {
std::atomic<ColorTransformProvider> g_provider{nullptr};
}

int colorFormatPixelBytes(std::uint32_t code)
{
    static const int sampleBytes[8] = {4, 1, 2, 0, 0, 0, 0, 0};
    // Code 153 has sample code 1, 3 colour and 1 extra channels: 4 bytes.
    const int channels = int((code >> 3) & 15) + int((code >> 7) & 7);
    return channels * sampleBytes[code & 7];
}

void setColorTransformProvider(ColorTransformProvider provider)
{
    g_provider.store(provider);
}

TransformRef getColorXForm(const PixelFormat& srcFormat, const ColorProfileHandle* srcProfile,
                           const PixelFormat& dstFormat, const ColorProfileHandle* dstProfile)
{
    if (srcProfile == dstProfile && srcFormat.getChannels() == dstFormat.getChannels())
        return {};
    // Loaded once, so the null test and the call use the same pointer.
    const ColorTransformProvider provider = g_provider.load();
    if (!provider)
        return {};
    return provider(srcFormat, srcProfile, dstFormat, dstProfile);
}

} // namespace Orvik::DataStorage
