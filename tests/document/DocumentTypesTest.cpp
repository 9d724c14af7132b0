// Meta-type registration of the document types and the user's name.
#include "document/DocumentTypes.h"
#include "document/LayerGroup.h"
#include "document/WorkSpace.h"
#include "storage/ElementTypes.h"

#include "DocumentTestSupport.h"

#include <QMetaType>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

// Checks the ids Qt gives the document types by name, then builds and destroys objects through
// such ids. The first test relies on constructing a WorkSpace for registration; the others call
// RegisterDocumentTypes themselves, so each can run alone.
TEST(DocumentTypes, WorkspaceRegistersEveryNameOnceWithConstructionFlags)
{
    WorkSpace first(3, false);
    const char* const names[] = {
        "Orvik::IPoint", "Orvik::DataStorage::ChannelSet", "Orvik::Document::MetaData",
        "Orvik::Document::MetaDataSection", "Orvik::Document::LayerGroup", "Orvik::Document::AdjustLayer",
        "Orvik::Document::RasterLayer", "Orvik::Document::ShapesLayer", "Orvik::Document::TextLayer",
        "Orvik::Document::TextOnPathLayer", "Orvik::Document::SmartObjectLayer", "Orvik::Document::Selection",
        "Orvik::Document::Selection::ptr_t", "Orvik::Document::DocPath", "Orvik::Document::DocPath::ptr_t",
        "Orvik::Document::DocumentData", "Orvik::Document::DocumentData::ptr_t", "Orvik::Document::LayerCombiner",
    };
    std::vector<int> ids;
    for (const char* name : names) {
        const int id = QMetaType::type(name);
        // Qt returns 0 for an unknown name, so the ptr_t aliases need registering under their own
        // spelling too.
        EXPECT_NE(id, 0) << name;
        EXPECT_TRUE(QMetaType::typeFlags(id) & QMetaType::NeedsConstruction) << name;
        ids.push_back(id);
    }
    // Building another workspace must leave the ids saved above unchanged.
    WorkSpace second(3, false);
    EXPECT_EQ(RegisterLayerGroupType(), QMetaType::type("Orvik::Document::LayerGroup"));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(QMetaType::type(names[i]), ids[i]);
}

TEST(DocumentTypes, GroupCopiedThroughItsMetaTypeSharesTheChildren)
{
    RegisterDocumentTypes();
    LayerGroup source;
    source.InsertLayer(TestSupport::rasterLayer(1), 0, 1);
    source.InsertLayer(TestSupport::rasterLayer(2), 0, 1);
    const Layer* child = source.Children().front().get();
    // Read before the copy, since the checks are relative: before + 1 while the copy lives, before
    // again once it is destroyed.
    const int before = child->refCount();
    const int id = RegisterLayerGroupType();
    // Given a source, create copy-constructs from it; the new group points at the same child
    // layers.
    void* copy = QMetaType::create(id, &source);
    auto* group = static_cast<LayerGroup*>(copy);
    ASSERT_EQ(group->Children().size(), 2u);
    EXPECT_EQ(group->Children().front().get(), child);
    EXPECT_EQ(child->refCount(), before + 1);
    // Needs the id used for create, so that the group's destructor runs and drops its child
    // references.
    QMetaType::destroy(id, copy);
    EXPECT_EQ(child->refCount(), before);
}

TEST(DocumentTypes, DefaultChannelSetIsEmpty)
{
    RegisterDocumentTypes();
    const int id = QMetaType::type("Orvik::DataStorage::ChannelSet");
    // Without a source, create default-constructs the set.
    void* set = QMetaType::create(id);
    EXPECT_EQ(static_cast<DataStorage::ChannelSet*>(set)->bits(), 0u);
    QMetaType::destroy(id, set);
}
