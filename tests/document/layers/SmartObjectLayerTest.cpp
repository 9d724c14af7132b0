/*
 * Checks the smart-object layer's bookkeeping without compositing: the kind and transform it
 * reports, its filter list, the state of a linked file and the cached bounds of its rendered
 * plane. Setting a source plane marks those bounds dirty, and asking for them or calling
 * UseRendered computes them and clears the flag. The last test looks layers up by id through a
 * document.
 */
#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "storage/PixelPlane.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::Document::Layer;
using Orvik::Document::PlanePtr;
using Orvik::Document::SmartObjectLayer;
namespace XForm = Orvik::Document::XFormUtils;

TEST(SmartObjectLayer, PixelEditShowsARasterLayerAndBack)
{
    SmartObjectLayer so;
    so.SetSourcePlane(
        PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{30, 20}));
    so.SetOffset(5, 6);
    XForm::sXForm own;
    // Recorded before the edit mode is switched on; the size comes from the 30 x 20 source plane.
    so.GetTransform(own);
    EXPECT_EQ(so.GetKind(), Layer::KindSmartObject);
    EXPECT_EQ(own.size.x, 30);

    so.SetPixelEdit(true);
    EXPECT_EQ(so.GetKind(), Layer::KindRaster);
    XForm::sXForm asRaster, base;
    so.GetTransform(asRaster);
    // The qualified call skips the override, giving the plain layer's answer that pixel-edit mode
    // has to match.
    so.Layer::GetTransform(base);
    EXPECT_EQ(asRaster.position.x, base.position.x);
    EXPECT_EQ(asRaster.size.x, base.size.x);
    EXPECT_TRUE(asRaster.IsIdentityParams());

    so.SetPixelEdit(false);
    EXPECT_EQ(so.GetKind(), Layer::KindSmartObject);
    XForm::sXForm again;
    so.GetTransform(again);
    EXPECT_EQ(again.size.x, own.size.x);
}

TEST(SmartObjectLayer, NoSourceGivesAnIdentityRecordOfNoSize)
{
    SmartObjectLayer so;
    XForm::sXForm t;
    so.GetTransform(t);
    EXPECT_EQ(t.size.x, 0);
    EXPECT_EQ(t.size.y, 0);
    EXPECT_EQ(t.position.x, 0);
    EXPECT_TRUE(t.IsIdentityParams());
}

TEST(SmartObjectLayer, ActiveFiltersTable)
{
    struct Case {
        std::vector<bool> hidden;
        bool off;
        bool active;
    };
    // Filters are active when at least one is visible and the list is not switched off, so an
    // empty list and one with all filters hidden both count as inactive.
    const Case cases[] = {
        {{}, false, false},     {{true, true}, false, false},  {{true, false}, false, true},
        {{false}, true, false}, {{false, false}, false, true},
    };
    for (const Case& c : cases) {
        SmartObjectLayer so;
        for (bool h : c.hidden) {
            SmartObjectLayer::sSmartFilter f;
            f.hidden = h;
            so.FiltersForEdit().push_back(f);
        }
        so.SetFiltersOff(c.off);
        EXPECT_EQ(so.HasActiveFilters(), c.active) << c.hidden.size() << ' ' << c.off;
    }
}

TEST(SmartObjectLayer, LinkedFileCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("linked.orvik"));
    SmartObjectLayer::sLinkedFile embedded;
    EXPECT_EQ(embedded.Check(), 0); // no path: embedded, even though no file exists

    SmartObjectLayer::sLinkedFile gone;
    gone.path = path;
    EXPECT_EQ(gone.Check(), 1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    // Read after close(), when the buffered bytes are written and the size and time are final.
    const QFileInfo info(path);
    SmartObjectLayer::sLinkedFile same{path, info.size(), info.lastModified()};
    EXPECT_EQ(same.Check(), 0);
    // The size agrees and only the time differs by a minute; the next case keeps the time and
    // changes the size. Either difference alone yields 2, while a missing file yields 1.
    SmartObjectLayer::sLinkedFile touched{path, info.size(), info.lastModified().addSecs(-60)};
    EXPECT_EQ(touched.Check(), 2);
    SmartObjectLayer::sLinkedFile grown{path, info.size() + 1, info.lastModified()};
    EXPECT_EQ(grown.Check(), 2);
}

TEST(SmartObjectLayer, FilterSwapKeepsIds)
{
    SmartObjectLayer::sSmartFilter a, b;
    a.id = 7;
    a.hidden = true;
    a.filterId = QStringLiteral("blur");
    a.parameters = "<a/>";
    b.id = 9;
    b.filterId = QStringLiteral("sharpen");
    b.combiner = Document::LayerCombiner::ptr_t::make();
    const Document::LayerCombiner* combiner = b.combiner.get();
    // Everything but the id changes places, the hidden flag and the combiner included.
    a.swap(b);
    EXPECT_EQ(a.id, 7u);
    EXPECT_EQ(b.id, 9u);
    EXPECT_FALSE(a.hidden);
    EXPECT_TRUE(b.hidden);
    EXPECT_EQ(a.filterId, QStringLiteral("sharpen"));
    EXPECT_EQ(b.parameters, QByteArray("<a/>"));
    EXPECT_EQ(a.combiner.get(), combiner);
    // The combiner was handed over and not copied, and no extra reference was left behind.
    EXPECT_EQ(combiner->refCount(), 1);
    const std::uint32_t first = SmartObjectLayer::NextFilterId();
    // Consecutive values hold only while nothing else draws ids between the two calls.
    EXPECT_EQ(SmartObjectLayer::NextFilterId(), first + 1);
}

TEST(SmartObjectLayer, UseRenderedOfATransparentPlaneStoresEmptyBounds)
{
    SmartObjectLayer so;
    const PlanePtr clear = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{16, 8});
    so.SetSourcePlane(clear);
    // The bounds are not computed when the plane is set, only marked as out of date.
    EXPECT_TRUE(so.objectFlags() & SmartObjectLayer::TransformedBoundsDirty);
    so.UseRendered();
    EXPECT_FALSE(so.objectFlags() & SmartObjectLayer::TransformedBoundsDirty);
    EXPECT_TRUE(so.RenderedBounds().isEmpty());
    EXPECT_TRUE(so.GetBounds().isEmpty());

    // Opaque pixels at (3, 2) and (9, 5) give their bounds, without touching the layer's.
    PlanePtr ink = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{16, 8});
    const std::uint8_t full = 255;
    // Right and bottom are exclusive, so each rectangle is one pixel; together they span (3, 2) to
    // (10, 6).
    ink.data()->getWritableChannel(DataStorage::kChAlpha)->fillRect(IRect{3, 2, 4, 3}, &full);
    ink.data()->getWritableChannel(DataStorage::kChAlpha)->fillRect(IRect{9, 5, 10, 6}, &full);
    so.SetSourcePlane(ink);
    // No UseRendered this time: reading the bounds is enough to compute them and clear the flag.
    EXPECT_EQ(so.RenderedBounds(), (IRect{3, 2, 10, 6}));
    EXPECT_FALSE(so.objectFlags() & SmartObjectLayer::TransformedBoundsDirty);

    // No rendered plane at all: empty bounds, flag cleared.
    SmartObjectLayer none;
    EXPECT_TRUE(none.RenderedBounds().isEmpty());
    EXPECT_FALSE(none.objectFlags() & SmartObjectLayer::TransformedBoundsDirty);
}

TEST(SmartObjectLayer, FindSmartObjectLayerAnswersOnlySmartObjects)
{
    Orvik::Document::DocumentData doc;
    doc.SetSize(20, 20);
    Layer::ptr_t so(new SmartObjectLayer);
    Layer::ptr_t raster(new Orvik::Document::RasterLayer);
    const std::uint32_t soId = doc.AddLayer(so, 0, 0, 1);
    const std::uint32_t rasterId = doc.AddLayer(raster, 0, 0, 1);
    ASSERT_TRUE(doc.FindSmartObjectLayer(soId));
    EXPECT_EQ(doc.FindSmartObjectLayer(soId)->GetId(), soId);
    // The id exists but belongs to a raster layer, which gives the same empty answer as the
    // unknown id below.
    EXPECT_FALSE(doc.FindSmartObjectLayer(rasterId));
    EXPECT_FALSE(doc.FindSmartObjectLayer(0xABCDEF));
}
