// Adjustment settings: an XML settings document is loaded by every
// adjustment kind (and read as a stored gradient), which is then applied to small 8-bit, 16-bit and float
// planes in place and into a second plane. Whatever the values (NaN, huge,
// out of range, long pen lists), loading and applying finish without fault,
// and a float render holds finite numbers only.
#include "FuzzSupport.h"
#include "app/SettingsGroup.h"
#include "app/SettingsValueCodec.h"
#include "app/SettingsXML.h"
#include "color/GradientData.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>
#include <cstdint>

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
    GradientData gradient;
    gradient.read(root);
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}) {
        Document::Adjustment::ptr_t a = Document::createAdjustmentByType(type);
        a.data()->Load(root);
        for (std::uint32_t set : {0x1Cu, 0x1E0u, 0xE00u, 0x201Cu, 0x1000u, 0x4000u}) {
            for (int element : {-1, -2, -3}) {
                PixelPlane p(ChannelSet(set), element, {70, 3});
                PixelPlane q(ChannelSet(set), element, {70, 3});
                const ChannelRegion region(Region(IRect{1, 0, 69, 3}), ChannelSet(set));
                BufferMgr buffers;
                a->Apply(p, p, region, nullptr, &buffers);
                a->Apply(p, q, region, nullptr, &buffers);
                if (element != -3)
                    continue;
                std::vector<float> v(std::size_t(70 * 3));
                for (const PixelPlane* plane : {&p, &q})
                    for (int id : ChannelSet(set)) {
                        getData(*plane->getChannel(id), plane->rect(), v.data(), 0);
                        for (float x : v)
                            if (!std::isfinite(x))
                                std::abort();
                    }
            }
        }
    }
    return 0;
}
