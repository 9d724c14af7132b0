#include "fileformats/MetaDataTree.h"

#include <algorithm>

namespace Orvik::Document::FileFormat {

namespace {

template <class Ptr> void replaceFirstAndAppend(std::vector<Ptr>& nodes, const Ptr& node)
{
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Ptr& n) { return n->name() == node->name(); });
    if (it != nodes.end())
        nodes.erase(it);
    nodes.push_back(node);
}

template <class Ptr> Ptr findNamed(const std::vector<Ptr>& nodes, const QByteArray& name)
{
    for (const Ptr& n : nodes)
        if (n->name() == name)
            return n;
    return nullptr;
}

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
            a.second = value;
            return;
        }
    if (m_Attributes.empty())
        m_Attributes.reserve(4);
    m_Attributes.emplace_back(key, value);
}

QVariant DataNode::valueAt(int index) const
{
    return unsigned(index) < m_Values.size() ? m_Values[std::size_t(index)] : QVariant();
}

void ContainerNode::setChild(const ptr_t& child)
{
    replaceFirstAndAppend(m_Children, child);
}

void ContainerNode::compact() const
{
    if (m_Holes == 0)
        return;
    m_Data.erase(std::remove(m_Data.begin(), m_Data.end(), nullptr), m_Data.end());
    m_Holes = 0;
    buildIndex();
}

void ContainerNode::buildIndex() const
{
    m_DataIndex.clear();
    m_DataIndex.reserve(int(std::min<std::size_t>(m_Data.size(), 1u << 20)));
    m_DuplicateNames = false;
    for (std::size_t i = 0; i < m_Data.size(); ++i) {
        if (!m_Data[i])
            continue;
        const int before = m_DataIndex.size();
        std::size_t& slot = m_DataIndex[m_Data[i]->name()];
        if (m_DataIndex.size() == before)
            m_DuplicateNames = true;
        else
            slot = i;
    }
    m_Indexed = true;
}

std::size_t ContainerNode::scan(const QByteArray& name) const
{
    for (std::size_t i = 0; i < m_Data.size(); ++i)
        if (m_Data[i] && m_Data[i]->name() == name)
            return i;
    return m_Data.size();
}

std::size_t ContainerNode::indexOf(const QByteArray& name) const
{
    if (!m_Indexed) {
        if (m_Data.size() < kIndexFrom)
            return scan(name);
        buildIndex();
    }
    const auto it = m_DataIndex.constFind(name);
    if (it == m_DataIndex.constEnd())
        return m_Data.size();
    if (m_Data[*it] && m_Data[*it]->name() == name)
        return *it;
    // The node was renamed after it was added.
    buildIndex();
    const auto again = m_DataIndex.constFind(name);
    return again != m_DataIndex.constEnd() ? *again : m_Data.size();
}

void ContainerNode::reserveData(std::size_t n)
{
    m_Data.reserve(m_Data.size() + n);
    if (m_Data.size() + n < kIndexFrom)
        return;
    if (!m_Indexed)
        buildIndex();
    m_DataIndex.reserve(int(std::min<std::size_t>(std::size_t(m_DataIndex.size()) + n, 1u << 20)));
}

void ContainerNode::addData(const DataNode::ptr_t& data)
{
    if (m_Indexed) {
        const int before = m_DataIndex.size();
        std::size_t& slot = m_DataIndex[data->name()];
        if (m_DataIndex.size() == before)
            m_DuplicateNames = true;
        else
            slot = m_Data.size();
    }
    m_Data.push_back(data);
}

void ContainerNode::setData(const DataNode::ptr_t& data)
{
    const std::size_t at = indexOf(data->name());
    if (!m_Indexed) {
        // Few nodes and no holes: remove in place.
        if (at < m_Data.size())
            m_Data.erase(m_Data.begin() + std::ptrdiff_t(at));
        m_Data.push_back(data);
        return;
    }
    std::size_t first = m_Data.size();
    if (at < m_Data.size()) {
        m_Data[at] = nullptr;
        ++m_Holes;
        // With repeated names the next one of this name becomes the first.
        if (m_DuplicateNames)
            for (std::size_t i = at + 1; i < m_Data.size(); ++i)
                if (m_Data[i] && m_Data[i]->name() == data->name()) {
                    first = i;
                    break;
                }
    }
    m_DataIndex.insert(data->name(), first);
    m_Data.push_back(data);
    if (m_Holes > 64 && m_Holes > m_Data.size() / 2)
        compact();
}

ContainerNode::ptr_t ContainerNode::getChild(const QByteArray& name) const
{
    ptr_t found = findNamed(m_Children, name);
    return found ? found : makeContainerNode();
}

ContainerNode::ptr_t ContainerNode::getChild(int index) const
{
    return unsigned(index) < m_Children.size() ? m_Children[std::size_t(index)] : makeContainerNode();
}

DataNode::ptr_t ContainerNode::getData(const QByteArray& name) const
{
    std::size_t at = indexOf(name);
    // Absent from the index: a node renamed after it was added is still found.
    if (at == m_Data.size() && m_Indexed)
        at = scan(name);
    return at < m_Data.size() ? m_Data[at] : makeDataNode();
}

DataNode::ptr_t ContainerNode::getData(int index) const
{
    compact();
    return unsigned(index) < m_Data.size() ? m_Data[std::size_t(index)] : makeDataNode();
}

DataNode::ptr_t ContainerNode::findDataByAttribute(const QByteArray& key, const QVariant& value) const
{
    compact();
    for (const DataNode::ptr_t& d : m_Data)
        if (d->attribute(key) == value)
            return d;
    return makeDataNode();
}

ContainerNode::ptr_t ContainerNode::findPath(const QByteArray& path) const
{
    int start = 0;
    while (start < path.size() && path.at(start) == '/')
        ++start;
    const int slash = path.indexOf('/', start);
    const QByteArray first = path.mid(start, slash < 0 ? -1 : slash - start);
    ptr_t child = findNamed(m_Children, first);
    if (!child)
        child = makeContainerNode();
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
    MetaDataSection::ptr_t& root = metadata->SectionForEdit("/");
    if (MetaDataSection* edit = root.detach())
        mergeInto(*edit, container);
}

} // namespace Orvik::Document::FileFormat
