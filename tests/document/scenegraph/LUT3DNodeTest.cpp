// A 3D LUT adjustment layer in the scene graph: the composite below is
// mapped through the library's LUT named by the layer.
#include "NodeHarness.h"

#include "document/LayerKinds.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTLibrary.h"
#include "document/scenegraph/AdjustNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

// The adjustment gets only the LUT's name, so the pixels can match only if the node finds the
// lattice through the library. The expected values come from the same LUT object, evaluated
// directly on the source colours.
TEST(LUT3DNode, MapsTheCompositeBelowThroughTheNamedLut)
{
    // A LUT that is not linear inside its cells, known to the library by name only.
    Adjustment_LUT3D::sParams rec;
    rec.name = QStringLiteral("SceneGraphLook.cube");
    rec.lut = std::make_shared<cLUT_1D3_3D>();
    rec.lut->set3DSize(5);
    // The three interleaved components get different curves (square, inversion, square root), so
    // swapped channels would show up as wrong values.
    for (std::size_t i = 0; i < rec.lut->lattice.nodes.size(); ++i) {
        float& v = rec.lut->lattice.nodes[i];
        v = i % 3 == 0 ? v * v : i % 3 == 1 ? 1 - v : std::sqrt(v);
    }
    rec.lut->has3D = true;
    ASSERT_TRUE(LUTLibrary::instance());
    LUTLibrary::instance()->registerIfMissing(rec);

    // Channel 13 is fully opaque. The last channel wraps at 256, so x=20, y=14 gives 280 & 255 =
    // 24, and neighbouring pixels land in distant LUT cells.
    auto colour = [](int c, int x, int y) {
        return c == 13 ? 255 : c == 2 ? (x * 4) & 255 : c == 3 ? (y * 4) & 255 : (x * y) & 255;
    };
    Layer::ptr_t below(newRaster(2, planeFrom({64, 64}, colour), 0, 0));
    auto* l = new AdjustLayer;
    l->SetId(1);
    l->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    auto* a = new Adjustment_LUT3D;
    a->params.name = rec.name;
    l->SetAdjustment(Adjustment::ptr_t(a));
    Layer::ptr_t adjust(l);

    NodeHarness g({256, 256});
    // The raster goes in before the adjustment because the adjustment maps what lies beneath it.
    g.add(below.data());
    g.add(adjust.data(), new cAdjustLayerSG);
    g.adoptAll();
    g.prepare();
    g.render(0);
    const PixelPlane& out = g.composite.level(0).plane;
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 5) {
            const float in[3] = {float(colour(2, x, y)) / 255.f, float(colour(3, x, y)) / 255.f,
                                 float(colour(4, x, y)) / 255.f};
            float want[3];
            rec.lut->mapRGB(in, want, false);
            // Output channels 2 to 4 line up with want[0] to want[2]. One step of tolerance
            // absorbs differences in rounding to 8 bits.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(sampleAt(*out.getChannel(2 + c), x, y), std::lround(want[c] * 255.f), 1)
                    << x << "," << y << " channel " << c;
        }
}
