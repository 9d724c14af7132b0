// Copy on write of document objects: the detach table, tags, the dynamic
// class of clones, clones without a Qt parent, and the pixel containers.
#include "document/LayerKinds.h"
#include "document/Scriptable.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

TEST(Scriptable, DetachTable)
{
    // Null stays null.
    Layer::ptr_t empty;
    EXPECT_EQ(empty.detach(), nullptr);

    // Count 1: the same object, the same tag.
    Layer::ptr_t only(new RasterLayer);
    const Layer* before = only.get();
    const auto tag = only->tag();
    EXPECT_EQ(only.detach(), before);
    EXPECT_EQ(only->tag(), tag);
    EXPECT_EQ(only->refCount(), 1);

    // Count 2: a clone of the same dynamic class with a new tag; the source
    // is left with the other holder alone.
    Layer::ptr_t a(new SmartObjectLayer);
    a.data()->SetName(QStringLiteral("so"));
    Layer::ptr_t b = a;
    const Layer* source = a.get();
    Layer* clone = b.detach();
    EXPECT_NE(clone, source);
    EXPECT_NE(clone->tag(), source->tag());
    EXPECT_EQ(clone->refCount(), 1);
    EXPECT_EQ(source->refCount(), 1);
    EXPECT_NE(qobject_cast<SmartObjectLayer*>(clone), nullptr);
    EXPECT_EQ(clone->GetName(), QStringLiteral("so"));
    EXPECT_STREQ(clone->metaObject()->className(), "Orvik::Document::SmartObjectLayer");
}

TEST(Scriptable, ConsecutiveTags)
{
    LayerCombiner a;
    LayerCombiner b;
    EXPECT_EQ(b.tag(), a.tag() + 1);
    std::unique_ptr<LayerCombiner> c(a.Clone());
    EXPECT_NE(c->tag(), a.tag());
    EXPECT_EQ(c->refCount(), 0);
}

TEST(Scriptable, CloneHasNoQtParent)
{
    // A source that happens to have a Qt parent: its clone must belong to
    // the reference count alone, or deleting the parent would delete it
    // under its holders.
    auto* parent = new QObject;
    auto* source = new RasterLayer;
    source->setParent(parent);
    source->setObjectName(QStringLiteral("named"));
    Layer::ptr_t clone(source->Clone());
    EXPECT_EQ(clone->parent(), nullptr);
    EXPECT_EQ(clone->objectName(), QStringLiteral("named"));
    delete parent; // deletes source, not the clone
    EXPECT_EQ(clone->refCount(), 1);
    EXPECT_EQ(clone->objectName(), QStringLiteral("named"));
}

TEST(Scriptable, PixelContainersDetachLikeObjects)
{
    ChannelPtr ch = ChannelPtr::make(ISize{10, 10}, int(DataStorage::kTypeUInt8));
    const DataStorage::DataChannel* original = ch.get();
    EXPECT_EQ(ch.detach(), original);
    ChannelPtr other = ch;
    DataStorage::DataChannel* mine = ch.detach();
    EXPECT_NE(mine, original);
    EXPECT_EQ(other->refCount(), 1);

    PlanePtr plane = TestSupport::rgbaPlane(8, 8, {0, 0, 8, 8});
    PlanePtr shared = plane;
    EXPECT_NE(plane.detach(), shared.get());
}

TEST(Scriptable, BaseOperationsDoNothing)
{
    RasterLayer layer;
    EXPECT_EQ(layer.CreateUI(), nullptr);
}
