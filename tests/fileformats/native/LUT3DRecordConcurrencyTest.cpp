// A LUT adjustment's record written while a render fills it from the library.
#include "NativeTestSupport.h"

#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTLibrary.h"
#include "fileformats/native/OrvikAdjustments.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

namespace {

// Serialises into a fresh buffer at each call, so two results can be compared byte for byte.
QByteArray recordOf(const Adjustment& a)
{
    NativeTest::MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    writeAdjustmentParams(s, a);
    return file.data;
}

} // namespace

TEST(NativeLutRecordConcurrency, WrittenWhileARenderLoadsIt)
{
    ASSERT_TRUE(LUTLibrary::instance());
    Adjustment_LUT3D::sParams known;
    known.name = QStringLiteral("Written while rendered.cube");
    auto lut = std::make_shared<cLUT_1D3_3D>();
    lut->set3DSize(2);
    lut->has3D = true;
    known.lut = lut;
    LUTLibrary::instance()->registerIfMissing(known);

    Adjustment_LUT3D full;
    // This adjustment already holds the LUT, so its record is the one expected once a render has
    // filled the other from the library.
    full.params = known;
    const QByteArray loaded = recordOf(full);
    for (int round = 0; round < 20; ++round) {
        Adjustment_LUT3D a;
        a.params.name = known.name;
        const QByteArray before = recordOf(a);
        // If the two records were equal, the comparison in the loop below could not tell a filled
        // adjustment from an unfilled one.
        ASSERT_NE(before, loaded);
        const PixelPlane src(ChannelSet(0x1C), kTypeUInt8, {4, 1});
        PixelPlane dst(ChannelSet(0x1C), kTypeUInt8, {4, 1});
        const ChannelRegion region(Region(src.rect()), ChannelSet(0x1C));
        std::thread render([&] { a.Apply(src, dst, region, nullptr, nullptr); });
        bool whole = true;
        for (int i = 0; i < 50; ++i) {
            const QByteArray b = recordOf(a);
            // Either state is right, as the timing varies; a half-filled record would match
            // neither. The result is gathered, since an ASSERT here would return with the thread
            // unjoined and terminate the program.
            whole = whole && (b == before || b == loaded);
        }
        render.join();
        EXPECT_TRUE(whole) << round;
        // After the join the render is done, so the record has to be the filled one.
        EXPECT_EQ(recordOf(a), loaded);
    }
}
