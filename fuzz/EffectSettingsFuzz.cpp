// Layer-effect settings: an XML settings document is loaded by every
// layer-effect kind, which then renders over a small 8-bit alpha at scales
// 1 and 0.5, and into float samples at scale 1. Whatever the values (huge
// sizes and distances, odd contour points, any noise, numbers that are not
// finite), loading and rendering finish without fault and in bounded time,
// and the float render holds finite numbers only.
#include "FuzzSupport.h"
#include "app/SettingsGroup.h"
#include "app/SettingsValueCodec.h"
#include "app/SettingsXML.h"
#include "document/effects/EffectFactory.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvikFuzz::quietQtMessages();
    Orvik::registerSettingsValueTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik;
    using namespace Orvik::DataStorage;
    QByteArray document(reinterpret_cast<const char*>(data), int(size));
    SettingsXML store(&document, true);
    if (store.status() != 0)
        return 0;
    const SettingsGroupRO root(&store, QString());
    DataChannel alpha(ISize{40, 30}, kTypeUInt8);
    const std::uint8_t full = 255, half = 128;
    alpha.fillRect({10, 8, 30, 22}, &full);
    alpha.fillRect({14, 12, 20, 16}, &half);
    BufferMgr buffers;
    const std::atomic<int> cancel{0};
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        Document::LayerEffect::ptr_t e = Document::createLayerEffect(type);
        e.data()->Load(root);
        for (float scale : {1.0f, 0.5f}) {
            const ISize s{scale == 1.0f ? 40 : 20, scale == 1.0f ? 30 : 15};
            DataChannel a = alpha;
            if (scale != 1.0f) {
                DataChannel small(s, kTypeUInt8);
                small.halveAverage(alpha, small.rect(), alpha.rect());
                a = small;
            }
            PixelPlane target(ChannelSet(0x201Cu), kTypeUInt8, s);
            IRect area{0, 0, s.width, s.height};
            const ChannelRegion dirty(Region(area), ChannelSet(0x201Cu));
            e->Render(dirty, a, scale, target, area, &cancel, buffers);
            (void)e->GetBounds(area, scale);
            ChannelRegion grown = dirty;
            e->ExtendRegion(IRect{0, 0, s.width, s.height}, ChannelSet(0x201Cu), grown);
        }
        PixelPlane target(ChannelSet(0x201Cu), kTypeFloat, alpha.size());
        IRect area = alpha.rect();
        e->Render(ChannelRegion(Region(area), ChannelSet(0x201Cu)), alpha, 1.0f, target, area, &cancel, buffers);
        std::vector<float> samples(std::size_t(alpha.width()) * std::size_t(alpha.height()));
        for (int id : {2, 3, 4, 13}) {
            getData(*target.getChannel(id), target.rect(), samples.data(), unsigned(alpha.width()) * 4u);
            OrvikFuzz::check(std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); }),
                             "a float render of effect " + std::to_string(type) + " holds a number that is not finite");
        }
    }
    return 0;
}
