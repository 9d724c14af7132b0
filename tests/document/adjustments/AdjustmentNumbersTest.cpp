/*
 * Stores NaN or negative infinity under one settings key at a time, expects the loaded adjustment
 * to equal a default one, and then applies it to a random float plane whose samples must stay
 * finite.
 */
#include "document/adjustments/AdjustmentFactory.h"

#include "KindReference.h"

#include <limits>

using namespace Orvik::Document;
using namespace KindReference;

TEST(AdjustmentSettings, NonFiniteNumbersLoadAsTheirDefaults)
{
    struct Row {
        int type;
        const char *group, *key;
    };
    const Row rows[] = {
        {Adjustment::TypeVibranceSaturation, "VibranceSaturation", "Vibrance"},
        {Adjustment::TypeVibranceSaturation, "VibranceSaturation", "Saturation"},
        {Adjustment::TypeExposure, "Exposure", "exposition"},
        {Adjustment::TypeExposure, "Exposure", "offset"},
        {Adjustment::TypeExposure, "Exposure", "gamma"},
        {Adjustment::TypeBlackAndWhite, "BlackAndWhite", "Saturation"},
        {Adjustment::TypeGradientMapSolid, "GradientMapSolid", "Smoothness"},
    };
    for (const Row& r : rows)
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(std::string(r.group) + " " + r.key);
            const Adjustment::ptr_t defaults = createAdjustmentByType(r.type);
            SettingsMap store;
            SettingsGroupRW root(&store, QStringLiteral("L"));
            // Saving the defaults first fills in the other keys, so the bad number is the only
            // difference.
            defaults->Save(root);
            // Group and key have to match what Save writes, because a value under another name
            // would go unread and the defaults would load anyway.
            SettingsGroupRW(root, QLatin1String(r.group)).setValue(QLatin1String(r.key), bad);
            Adjustment::ptr_t a = createAdjustmentByType(r.type);
            a.detach()->Load(root);
            EXPECT_TRUE(a->IsEqual(*defaults));
            // Float samples can hold NaN and infinity, so a bad number that reached the arithmetic
            // could show up here.
            PixelPlane p = randomPlane<float>(kRGB, 61, {9, 5});
            BufferMgr buffers;
            a->Apply(p, p, whole(p, kRGB), nullptr, &buffers);
            for (int id : {2, 3, 4})
                for (float v : get<float>(p, id))
                    ASSERT_TRUE(std::isfinite(v)) << id;
        }
}
