/*
 * Builds and searches the metadata tree and converts between it and document sections. Containers
 * keep their children and data in NamedNodes lists, which are scanned while small and indexed by
 * name from 16 nodes on; replacing a node in an indexed list leaves a null hole, and ordered()
 * closes the holes before it hands out the list. fromSection copies a section into a tree and
 * mergeIntoRoot writes a tree back. Attributes live in the tree alone: neither direction copies
 * them.
 */
#include "fileformats/MetaDataTree.h"

#include <algorithm>

namespace Orvik::Document::FileFormat {

namespace {

// The number of values decides the stored form: two or more become a list, one a plain value, none
// an invalid variant. A section's one-element list that passes through fromSection therefore comes
// back as a plain value.
void mergeInto(MetaDataSection& section, const ContainerNode& container)
{
    if (container.dataNodes().empty() && container.children().empty() && container.attributes().empty())
        return;
    for (const ContainerNode::ptr_t& child : container.children()) {
        MetaDataSection::ptr_t& sub = section.SubsectionForEdit(child->name().constData());
        if (MetaDataSection* edit = sub.detach())
            mergeInto(*edit, *child);
    }
    for (const DataNode::ptr_t& data : container.dataNodes()) {
        const auto& values = data->values();
        if (values.size() >= 2)
            section.SetValue(data->name(), QVariantList(values.begin(), values.end()));
        else
            section.SetValue(data->name(), values.empty() ? QVariant() : values.front());
    }
}

} // namespace

void NodeAttributes::setAttribute(const QByteArray& key, const QVariant& value)
{
    for (Attribute& a : m_Attributes)
        if (a.first == key) {
            // Replaced in place, so the attribute keeps its position in the order first set.
            a.second = value;
            return;
        }
    if (m_Attributes.empty())
        m_Attributes.reserve(4);
    m_Attributes.emplace_back(key, value);
}

QVariant DataNode::valueAt(int index) const
{
    // The cast turns -1 into 4294967295, so one comparison covers both ends.
    return unsigned(index) < m_Values.size() ? m_Values[std::size_t(index)] : QVariant();
}

// Closing the holes shifts the nodes behind them, which makes the stored positions wrong, so the
// index is rebuilt. It can run from const access, which is why the members are mutable.
template <class Ptr> void NamedNodes<Ptr>::compact() const
{
    if (m_Holes == 0)
        return;
    m_Nodes.erase(std::remove(m_Nodes.begin(), m_Nodes.end(), nullptr), m_Nodes.end());
    m_Holes = 0;
    buildIndex();
}

// Maps each name to the position of its first node; positions count holes too. The cap of 2^20
// limits just the space reserved up front, not the size of the index.
template <class Ptr> void NamedNodes<Ptr>::buildIndex() const
{
    m_Index.clear();
    m_Index.reserve(int(std::min<std::size_t>(m_Nodes.size(), 1u << 20)));
    m_DuplicateNames = false;
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        if (!m_Nodes[i])
            continue;
        const int before = m_Index.size();
        // operator[] inserts a missing name, so an unchanged size means the name was there already
        // and its earlier position must be kept.
        std::size_t& slot = m_Index[m_Nodes[i]->name()];
        if (m_Index.size() == before)
            m_DuplicateNames = true;
        else
            slot = i;
    }
    m_Indexed = true;
}

template <class Ptr> std::size_t NamedNodes<Ptr>::scan(const QByteArray& name) const
{
    for (std::size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Nodes[i] && m_Nodes[i]->name() == name)
            return i;
    return m_Nodes.size();
}

// Once built, the index stays in use even if the list shrinks below 16. A hit is compared with the
// node's current name, and a mismatch rebuilds the index once before the second lookup.
template <class Ptr> std::size_t NamedNodes<Ptr>::indexOf(const QByteArray& name) const
{
    if (!m_Indexed) {
        if (m_Nodes.size() < kIndexFrom)
            return scan(name);
        buildIndex();
    }
    const auto it = m_Index.constFind(name);
    if (it == m_Index.constEnd())
        return m_Nodes.size();
    if (m_Nodes[*it] && m_Nodes[*it]->name() == name)
        return *it;
    // The node was renamed after it was added.
    buildIndex();
    const auto again = m_Index.constFind(name);
    return again != m_Index.constEnd() ? *again : m_Nodes.size();
}

template <class Ptr> Ptr NamedNodes<Ptr>::find(const QByteArray& name) const
{
    std::size_t at = indexOf(name);
    // Absent from the index: a node renamed after it was added is still found.
    if (at == m_Nodes.size() && m_Indexed)
        at = scan(name);
    return at < m_Nodes.size() ? m_Nodes[at] : nullptr;
}

// Builds the index ahead of the nodes when the total will reach 16: 10 present and 6 to come is
// enough.
template <class Ptr> void NamedNodes<Ptr>::reserve(std::size_t n)
{
    m_Nodes.reserve(m_Nodes.size() + n);
    if (m_Nodes.size() + n < kIndexFrom)
        return;
    if (!m_Indexed)
        buildIndex();
    m_Index.reserve(int(std::min<std::size_t>(std::size_t(m_Index.size()) + n, 1u << 20)));
}

// Leaves earlier nodes of the same name in place, and find keeps answering the first of them. The
// slot takes the size before the push, which is the new node's position.
template <class Ptr> void NamedNodes<Ptr>::add(const Ptr& node)
{
    if (m_Indexed) {
        const int before = m_Index.size();
        std::size_t& slot = m_Index[node->name()];
        if (m_Index.size() == before)
            m_DuplicateNames = true;
        else
            slot = m_Nodes.size();
    }
    m_Nodes.push_back(node);
}

template <class Ptr> void NamedNodes<Ptr>::set(const Ptr& node)
{
    const std::size_t at = indexOf(node->name());
    if (!m_Indexed) {
        // Few nodes and no holes: remove in place.
        if (at < m_Nodes.size())
            m_Nodes.erase(m_Nodes.begin() + std::ptrdiff_t(at));
        m_Nodes.push_back(node);
        return;
    }
    std::size_t first = m_Nodes.size();
    if (at < m_Nodes.size()) {
        // A hole keeps the other positions valid, so the index needs no rebuild. With the name at
        // 3 and 7 in a list of 20, position 3 is cleared, the index moves to 7 and the new node
        // lands at 20.
        m_Nodes[at] = nullptr;
        ++m_Holes;
        // With repeated names the next one of this name becomes the first.
        if (m_DuplicateNames)
            for (std::size_t i = at + 1; i < m_Nodes.size(); ++i)
                if (m_Nodes[i] && m_Nodes[i]->name() == node->name()) {
                    first = i;
                    break;
                }
    }
    m_Index.insert(node->name(), first);
    m_Nodes.push_back(node);
    // Bounds the space lost to holes: 65 holes in 129 slots trigger it, 65 in 130 do not.
    if (m_Holes > 64 && m_Holes > m_Nodes.size() / 2)
        compact();
}

// The two kinds of node a container holds; defined here so that the
// readers' translation units do not each compile the index.
template class NamedNodes<DataNode::ptr_t>;
template class NamedNodes<ContainerNode::ptr_t>;

// A miss yields a fresh node outside the tree, so changes to it are lost unless the caller
// attaches it.
ContainerNode::ptr_t ContainerNode::getChild(const QByteArray& name) const
{
    ptr_t found = m_Children.find(name);
    return found ? found : makeContainerNode();
}

ContainerNode::ptr_t ContainerNode::getChild(int index) const
{
    const std::vector<ptr_t>& children = m_Children.ordered();
    return unsigned(index) < children.size() ? children[std::size_t(index)] : makeContainerNode();
}

DataNode::ptr_t ContainerNode::getData(const QByteArray& name) const
{
    DataNode::ptr_t found = m_Data.find(name);
    return found ? found : makeDataNode();
}

DataNode::ptr_t ContainerNode::getData(int index) const
{
    const std::vector<DataNode::ptr_t>& data = m_Data.ordered();
    return unsigned(index) < data.size() ? data[std::size_t(index)] : makeDataNode();
}

DataNode::ptr_t ContainerNode::findDataByAttribute(const QByteArray& key, const QVariant& value) const
{
    // A missing attribute reads as an invalid variant, so searching for an invalid value finds the
    // first node without the key.
    for (const DataNode::ptr_t& d : m_Data.ordered())
        if (d->attribute(key) == value)
            return d;
    return makeDataNode();
}

// Leading slashes are skipped at each level, so "/a//b" finds the same node as "a/b". A trailing
// slash looks for a child with an empty name, and a missing step ends in a detached empty
// container.
ContainerNode::ptr_t ContainerNode::findPath(const QByteArray& path) const
{
    int start = 0;
    while (start < path.size() && path.at(start) == '/')
        ++start;
    const int slash = path.indexOf('/', start);
    const QByteArray first = path.mid(start, slash < 0 ? -1 : slash - start);
    ptr_t child = getChild(first);
    if (slash < 0)
        return child;
    return child->findPath(path.mid(slash + 1));
}

ContainerNode::ptr_t makeContainerNode(const QByteArray& name)
{
    return std::make_shared<ContainerNode>(name);
}

DataNode::ptr_t makeDataNode(const QByteArray& name)
{
    return std::make_shared<DataNode>(name);
}

// Uses setChild and setData, so a repeated name replaces the earlier node. An empty list leaves a
// node without values, while an invalid value is kept as one value.
void fromSection(ContainerNode& target, const MetaDataSection& section)
{
    for (const MetaDataSection::ptr_t& sub : section.Subsections()) {
        ContainerNode::ptr_t child = makeContainerNode(sub->Name());
        fromSection(*child, *sub);
        target.setChild(child);
    }
    for (const MetaDataSection::Entry& entry : section.Entries()) {
        DataNode::ptr_t data = makeDataNode(entry.first);
        if (qstrcmp(entry.second.typeName(), "QVariantList") == 0) {
            for (const QVariant& v : entry.second.toList())
                data->append(v);
        } else {
            data->append(entry.second);
        }
        target.setData(data);
    }
}

void mergeIntoRoot(MetaData::ptr_t& holder, const ContainerNode& container)
{
    MetaData* metadata = holder.detach();
    if (!metadata) {
        holder.reset(new MetaData);
        metadata = holder.data();
    }
    // Taken by reference, so that detaching replaces the section held in the metadata and not a
    // local copy.
    MetaDataSection::ptr_t& root = metadata->SectionForEdit("/");
    if (MetaDataSection* edit = root.detach())
        mergeInto(*edit, container);
}

} // namespace Orvik::Document::FileFormat
