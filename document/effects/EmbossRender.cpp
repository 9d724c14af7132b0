#include "document/effects/EmbossKernel.h"

#include "document/effects/EffectMath.h"
#include "storage/DataChannel.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace EmbossDetail {

Relief reliefOf(int size, int smooth, int position)
{
    Relief r;
    r.J = position == LayerEffect::Centre ? float(size + 1) * 0.5f : float(size);
    r.R = EffectMath::roundAway(double(r.J));
    r.cap = r.J * r.J;
    r.g = std::clamp(smooth, 2, 15);
    r.N = gradientTaps(r.g).N;
    return r;
}

GradientTaps gradientTaps(int g)
{
    GradientTaps t;
    const float sigma = float(g) / 3.0f;
    const float v = sigma * sigma;
    t.N = 13;
    for (int n = 0; n < 13; ++n) {
        const float fn = float(n);
        t.k[n] = (std::exp(-fn * fn / (2 * v)) + std::exp(-(fn + 0.5f) * (fn + 0.5f) / (2 * v)) +
                  std::exp(-(fn - 0.5f) * (fn - 0.5f) / (2 * v))) /
                 3.0f;
        t.d[n] = -fn * std::exp(-fn * fn / (2 * v)) / v;
    }
    for (int n = 0; n < 13; ++n)
        if (t.k[n] < 1e-5f) {
            t.N = n;
            break;
        }
    float sum = 0;
    for (int n = 1; n < t.N; ++n)
        sum += t.k[n];
    t.Z = t.k[0] + 2 * sum;
    return t;
}

} // namespace EmbossDetail

void BaseEmboss::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                        float scale, DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                        Buffers& buffers) const
{
    if (area.isEmpty())
        return;
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    switch (layerAlpha.type()) {
    case DataStorage::kTypeUInt8:
        renderEmboss<std::uint8_t>(dirty, area, layerAlpha, target, p, cancel, buffers);
        break;
    case DataStorage::kTypeUInt16:
        renderEmboss<std::uint16_t>(dirty, area, layerAlpha, target, p, cancel, buffers);
        break;
    case DataStorage::kTypeFloat:
        renderEmboss<float>(dirty, area, layerAlpha, target, p, cancel, buffers);
        break;
    default:
        break;
    }
}

} // namespace Orvik::Document
