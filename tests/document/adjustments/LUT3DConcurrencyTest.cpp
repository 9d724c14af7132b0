// A render that loads the named LUT while another thread saves and compares the adjustment.
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTLibrary.h"

#include "AdjustmentTestSupport.h"

#include "app/Locations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <thread>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

// Apply runs on a second thread while this one saves and compares the same object fifty times, so
// a load may land between any two calls. The comparison with `same`, which is never rendered, must
// hold throughout: a loaded table may not count as a difference.
TEST(Adjustment_LUT3DConcurrency, RenderLoadsWhileAnotherThreadSaves)
{
    const QString user = Orvik::Locations::dir(Orvik::Locations::Kind::UserPresets, QStringLiteral("LUTs"));
    QDir().mkpath(user);
    {
        QFile f(user + "/Threads.cube");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LUT_3D_SIZE 2\n");
        // Eight equal rows fill the 2-node lattice, so any input maps to green 0.5, and 0.5 * 255
        // = 127.5 rounds up to 128.
        for (int i = 0; i < 8; ++i)
            f.write("0.25 0.5 0.75\n");
    }
    ASSERT_TRUE(LUTLibrary::instance());
    for (int round = 0; round < 20; ++round) {
        Adjustment_LUT3D a, same;
        a.params.name = same.params.name = QStringLiteral("Threads.cube");
        const PixelPlane src = ramp<std::uint8_t>(kRGB, -1);
        PixelPlane dst(ChannelSet(kRGB), -1, {256, 1});
        std::thread render([&] { a.Apply(src, dst, whole(src, kRGB), nullptr, nullptr); });
        bool equal = true;
        for (int i = 0; i < 50; ++i) {
            SettingsMap store;
            SettingsGroupRW root(&store, QStringLiteral("L"));
            a.Save(root);
            equal = equal && a.IsEqual(same);
        }
        // The join comes before dst and params.lut are read, since the render may write both.
        render.join();
        EXPECT_TRUE(equal);
        EXPECT_EQ(get<std::uint8_t>(dst, 3)[17], 128) << round;
        ASSERT_TRUE(a.params.lut);
    }
    QFile::remove(user + "/Threads.cube");
}
