// The metadata tree: replacing children, path lookups and the round trip
// through a document's metadata.

#include "fileformats/MetaDataTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

// Lists the names in child order, so one comparison checks both which children exist and where
// they stand.
QList<QByteArray> childNames(const ContainerNode& node)
{
    QList<QByteArray> names;
    for (const auto& c : node.children())
        names << c->name();
    return names;
}

TEST(MetaDataTree, SetChildAndSetDataReplaceTheFirstAndAppend)
{
    ContainerNode root;
    root.setChild(makeContainerNode("EXIF"));
    root.setChild(makeContainerNode("GPS"));
    const auto replacement = makeContainerNode("EXIF");
    // The first EXIF goes and the new one is appended, so GPS moves up to index 0; a replacement
    // does not take over the old position.
    root.setChild(replacement);
    EXPECT_EQ(childNames(root), (QList<QByteArray>{"GPS", "EXIF"}));
    EXPECT_EQ(root.getChild("EXIF"), replacement);

    const auto first = makeDataNode("Make");
    const auto second = makeDataNode("Make");
    root.addData(first);
    root.addData(second);
    // Only the first Make is dropped: second moves from index 1 to 0 and the new node lands behind
    // it, leaving two nodes of one name.
    root.setData(makeDataNode("Make"));
    ASSERT_EQ(root.dataNodes().size(), 2u);
    EXPECT_EQ(root.dataNodes()[0], second);

    // Misses answer detached nodes: writing to them leaves the tree alone.
    root.getChild("IPTC")->addData(makeDataNode("x"));
    root.getData(99)->append(1);
    // With two data nodes the valid indexes are 0 and 1, so 2 is the first one past the end; a
    // negative index must also yield an unnamed node and not null.
    for (const auto& pastEnd : {root.getData(2), root.getData(-1)}) {
        ASSERT_TRUE(pastEnd);
        EXPECT_TRUE(pastEnd->name().isEmpty());
    }
    const auto childPastEnd = root.getChild(2);
    ASSERT_TRUE(childPastEnd);
    EXPECT_TRUE(childPastEnd->name().isEmpty());
    EXPECT_EQ(root.children().size(), 2u);
    EXPECT_FALSE(root.dataNodes()[0]->valueAt(-1).isValid());
}

// Past a handful of entries the container indexes names; it must answer as
// a plain ordered list would, through replacements, repeats and misses.
TEST(MetaDataTree, ManyDataNodesAnswerAsAnOrderedList)
{
    ContainerNode tree;
    // The model shares its nodes with the tree, so the comparisons are by node identity and not
    // just by name.
    std::vector<DataNode::ptr_t> model;
    auto firstNamed = [&](const QByteArray& name) -> DataNode::ptr_t {
        for (const auto& d : model)
            if (d->name() == name)
                return d;
        return nullptr;
    };
    // Only 23 names exist, so they recur. Writes use step * 7 and probes step * 5, so step 1
    // writes k7 but looks up k5; 7 shares no factor with 23, so the writes still reach every name.
    auto nameOf = [](int i) { return QByteArray("k") + QByteArray::number(i % 23); };
    for (int step = 0; step < 400; ++step) {
        const DataNode::ptr_t node = makeDataNode(nameOf(step * 7));
        // Every third step adds without replacing, which lets repeats of a name build up; the two
        // steps after it replace, and that may remove only the earliest node of the name.
        if (step % 3 == 0) {
            tree.addData(node);
            model.push_back(node);
        } else {
            tree.setData(node);
            const auto it = std::find_if(model.begin(), model.end(), [&](const auto& d) { return d->name() == node->name(); });
            if (it != model.end())
                model.erase(it);
            model.push_back(node);
        }
        const QByteArray probe = nameOf(step * 5);
        const DataNode::ptr_t expected = firstNamed(probe);
        const DataNode::ptr_t found = tree.getData(probe);
        if (expected)
            ASSERT_EQ(found, expected) << step;
        else
            ASSERT_TRUE(found && found->name().isEmpty()) << step;
        const DataNode::ptr_t missing = tree.getData("absent");
        ASSERT_TRUE(missing && missing->name().isEmpty());
        // Lookups reveal only the first node of a name, so the whole order is compared as well, at
        // steps 49, 99 and so on up to 399.
        if (step % 50 == 49)
            ASSERT_EQ(tree.dataNodes(), model) << step;
    }
    ASSERT_EQ(tree.dataNodes(), model);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(tree.getData(nameOf(i)), firstNamed(nameOf(i)));

    // A node renamed in place is still found under its new name.
    model.back()->setName("renamed");
    // The rename went through the shared node with no call on the tree, so the tree gets no notice
    // of it and must still find the node.
    EXPECT_EQ(tree.getData("renamed"), model.back());
    // ... and no longer under its old one, where the next of that name answers.
    const DataNode::ptr_t moved = firstNamed(nameOf(3));
    ASSERT_TRUE(moved);
    moved->setName("moved");
    const DataNode::ptr_t next = firstNamed(nameOf(3));
    if (next)
        EXPECT_EQ(tree.getData(nameOf(3)), next);
    else
        EXPECT_TRUE(tree.getData(nameOf(3))->name().isEmpty());
}

// A descriptor with many keys sets as many children: past a handful they are
// indexed too, and must still answer as a plain ordered list would.
TEST(MetaDataTree, ManyChildrenAnswerAsAnOrderedList)
{
    ContainerNode tree;
    std::vector<ContainerNode::ptr_t> model;
    auto setInModel = [&](const ContainerNode::ptr_t& node) {
        const auto it = std::find_if(model.begin(), model.end(), [&](const auto& c) { return c->name() == node->name(); });
        if (it != model.end())
            model.erase(it);
        model.push_back(node);
    };
    auto nameOf = [](int i) { return QByteArray("key") + QByteArray::number(i); };
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        const ContainerNode::ptr_t node = makeContainerNode(nameOf(i));
        tree.setChild(node);
        setInModel(node);
        // Now and then a key comes again (replaced, moved last) or repeats.
        if (i % 10 == 9) {
            // i / 2 is a key already set: at i = 9 it is key4, which leaves its place and goes to
            // the end.
            const ContainerNode::ptr_t again = makeContainerNode(nameOf(i / 2));
            tree.setChild(again);
            setInModel(again);
        }
        if (i % 97 == 96) {
            // addChild keeps the earlier node, so at i = 96 a second key32 goes to the end while
            // lookups must keep answering the first.
            const ContainerNode::ptr_t repeat = makeContainerNode(nameOf(i / 3));
            tree.addChild(repeat);
            model.push_back(repeat);
        }
        if (i % 500 == 499)
            ASSERT_EQ(tree.children(), model) << i;
    }
    ASSERT_EQ(tree.children(), model);
    QHash<QByteArray, ContainerNode::ptr_t> firstNamed;
    for (const auto& c : model)
        if (!firstNamed.contains(c->name()))
            firstNamed.insert(c->name(), c);
    // Replacements and repeats reuse existing keys, so the distinct names number exactly n
    // although the list is longer.
    ASSERT_EQ(firstNamed.size(), n);
    for (int i = 0; i < n; ++i) {
        const QByteArray name = nameOf(i);
        ASSERT_EQ(tree.getChild(name), firstNamed.value(name)) << i;
        ASSERT_EQ(tree.findPath("/" + name), firstNamed.value(name)) << i;
    }
    for (std::size_t i = 0; i < model.size(); i += 7)
        ASSERT_EQ(tree.getChild(int(i)), model[i]) << i;
    // The last key is key1999, so key2000 misses; the comparison after it shows that the miss
    // added no child.
    const auto missing = tree.getChild(nameOf(n));
    EXPECT_TRUE(missing && missing->name().isEmpty() && missing->children().empty());
    EXPECT_EQ(tree.children(), model);
}

TEST(MetaDataTree, FindPath)
{
    ContainerNode root;
    const auto tmp = makeContainerNode("TMP");
    const auto ifd0 = makeContainerNode("IFD0");
    // Built here but attached only after the cases, so that the empty paths first run with no
    // unnamed child to match.
    const auto unnamed = makeContainerNode("");
    tmp->setChild(ifd0);
    root.setChild(tmp);
    struct Case {
        const char* path;
        ContainerNode::ptr_t expected; // null: a new detached node
    };
    // Empty parts between slashes are skipped, so //TMP//IFD0 walks the same two steps as
    // TMP/IFD0.
    const Case cases[] = {
        {"/TMP/IFD0", ifd0}, {"TMP/IFD0", ifd0}, {"//TMP//IFD0", ifd0}, {"/A//B", nullptr},
        {"", nullptr},       {"///", nullptr},   {"TMP", tmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto found = root.findPath(c.path);
        if (c.expected) {
            EXPECT_EQ(found, c.expected);
        } else {
            // The answer must have no children, which also rules out root and tmp being returned.
            EXPECT_NE(found, nullptr);
            EXPECT_TRUE(found->children().empty() && found->name().isEmpty());
        }
    }
    // With an unnamed child the empty path finds it, never the node itself.
    root.setChild(unnamed);
    EXPECT_EQ(root.findPath(""), unnamed);
    EXPECT_EQ(root.findPath("///"), unnamed);
    EXPECT_EQ(root.children().size(), 2u);
}

TEST(MetaDataTree, RoundTripThroughTheDocumentMetadata)
{
    MetaData::ptr_t holder(new MetaData);
    MetaDataSection* exif = holder.data()->SectionForEdit("/EXIF").detach();
    exif->SetValue("Single", QVariantList{QVariant(5)});
    exif->SetValue("Kept", 7);
    // Pair has a value for the merge to overwrite, whereas Kept is left out of the incoming tree
    // and has to survive.
    exif->SetValue("Pair", 7);

    ContainerNode tree;
    fromSection(tree, *holder->Root());
    const auto exifNode = tree.getChild("EXIF");
    EXPECT_EQ(exifNode->getData("Single")->values().size(), 1u);

    ContainerNode incoming;
    const auto exifIn = makeContainerNode("EXIF");
    const auto pair = makeDataNode("Pair");
    pair->append(1);
    pair->append(2);
    exifIn->setData(pair);
    exifIn->setData(exifNode->getData("Single"));
    incoming.setChild(exifIn);
    const MetaData* before = holder.get();
    // A second holder makes the metadata shared, so the merge must copy before writing. It also
    // keeps the old object alive, so the new one cannot reuse the address saved in before.
    MetaData::ptr_t shared = holder;
    mergeIntoRoot(holder, incoming);
    EXPECT_NE(holder.get(), before); // detached from the other holder

    const auto& section = holder->GetSection("/EXIF");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetValue("Pair"), QVariant(QVariantList{1, 2}));
    EXPECT_EQ(section->GetValue("Single"), QVariant(5)); // one element comes back plain
    EXPECT_EQ(section->GetValue("Kept"), QVariant(7));
    EXPECT_EQ(shared->GetSection("/EXIF")->GetValue("Pair"), QVariant(7));

    // An empty tree must remove nothing. The count is taken beforehand and the section fetched
    // again afterwards, because a merge can replace what the holder points to.
    const auto entries = section->Entries().size();
    mergeIntoRoot(holder, ContainerNode());
    EXPECT_EQ(holder->GetSection("/EXIF")->Entries().size(), entries);
}

} // namespace
