// Adjustment records whose numbers are not finite: read as the field's default.

#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"

#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"
#include "fileformats/native/OrvikAdjustments.h"
#include "fileformats/native/RecordIO.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

// Builds small raw parameter blocks holding NaN or infinity, parses each into a fresh adjustment
// and compares that with an untouched one of the same type. The parsed adjustment is then applied
// to a four-pixel float plane, whose values must all stay finite.
TEST(NativeAdjustments, NonFiniteNumbersReadAsTheirDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Appends the raw memory of each value in argument order, so the C++ type of a literal fixes
    // the field's width: bytes(0.0, -inf) is 16 bytes, bytes(0.f, 0.f, float(nan)) is 12.
    const auto bytes = [](auto... values) {
        QByteArray b;
        (b.append(reinterpret_cast<const char*>(&values), int(sizeof(values))), ...);
        return b;
    };
    struct Case {
        const char* name;
        int type;
        QByteArray block;
    };
    const Case cases[] = {
        {"vibrance nan", Adjustment::TypeVibranceSaturation, bytes(nan, 0.0)},
        {"saturation inf", Adjustment::TypeVibranceSaturation, bytes(0.0, -inf)},
        {"brightness nan", Adjustment::TypeBrightnessContrast, bytes(nan, nan)},
        {"exposure nan", Adjustment::TypeExposure, bytes(float(nan), 0.f, 1.f)},
        {"offset inf", Adjustment::TypeExposure, bytes(0.f, float(inf), 1.f)},
        {"gamma nan", Adjustment::TypeExposure, bytes(0.f, 0.f, float(nan))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adjustment::ptr_t a = createAdjustmentByType(c.type);
        const Adjustment::ptr_t defaults = createAdjustmentByType(c.type);
        MemoryFile file(c.block);
        OrvikFileStruct s(&file.buffer);
        BlockFileStruct w(s, 0, c.block.size());
        readAdjustmentParams(w, *a.detach());
        // The whole object is compared, so the finite numbers beside a bad one must also come out
        // at their defaults.
        EXPECT_TRUE(a->IsEqual(*defaults));
        // The render stays finite.
        PixelPlane p(ChannelSet(0x1C), kTypeFloat, {4, 1});
        // These ids are the bits set in 0x1C. The first pixel differs between channels (0.2, 0.3,
        // 0.4), while the middle two are grey.
        for (int id : {2, 3, 4}) {
            const std::vector<float> ramp = {0.1f * float(id), 0.25f, 0.5f, 1.f - 0.2f * float(id)};
            setData(*p.getWritableChannel(id), p.rect(), ramp.data(), 0);
        }
        BufferMgr buffers;
        // Source and destination are the same plane, so the results are read back from p.
        a->Apply(p, p, ChannelRegion(Region(p.rect()), ChannelSet(0x1C)), nullptr, &buffers);
        for (int id : {2, 3, 4}) {
            std::vector<float> out(4);
            getData(*p.getChannel(id), p.rect(), out.data(), 0);
            for (float v : out)
                EXPECT_TRUE(std::isfinite(v)) << id;
        }
    }
}
