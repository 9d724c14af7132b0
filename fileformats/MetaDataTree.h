#pragma once
// The metadata readers and writers exchange: containers of child containers
// and named value lists, each with an attribute map (how a tag reader saw a
// value stored). Names compare byte for byte. Lookups that find nothing
// answer new detached nodes, never null; nodes keep no parent pointer, and
// one node may sit in several trees.

#include "document/MetaData.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QVariant>

#include <memory>
#include <vector>

namespace Orvik::Document::FileFormat {

class NodeAttributes {
public:
    using Attribute = std::pair<QByteArray, QVariant>;
    // An invalid variant when absent.
    QVariant attribute(const QByteArray& key) const
    {
        for (const Attribute& a : m_Attributes)
            if (a.first == key)
                return a.second;
        return QVariant();
    }
    void setAttribute(const QByteArray& key, const QVariant& value);
    // In the order first set; a node has a handful, so a list is searched.
    const std::vector<Attribute>& attributes() const { return m_Attributes; }

private:
    std::vector<Attribute> m_Attributes;
};

class DataNode : public NodeAttributes {
public:
    using ptr_t = std::shared_ptr<DataNode>;

    DataNode() = default;
    explicit DataNode(const QByteArray& name) : m_Name(name) {}

    const QByteArray& name() const { return m_Name; }
    void setName(const QByteArray& name) { m_Name = name; }
    const std::vector<QVariant>& values() const { return m_Values; }
    void append(const QVariant& value) { m_Values.push_back(value); }
    // All values replaced by this one.
    void setValue(const QVariant& value) { m_Values.assign(1, value); }
    // Invalid past the end (a negative index is past the end too).
    QVariant valueAt(int index) const;

private:
    QByteArray m_Name;
    std::vector<QVariant> m_Values;
};

// Nodes in the order added, found by name (the first of each). A handful is
// searched in order; a directory of many entries is indexed by name so that
// it fills in linear time. The index stays valid across lookups and follows
// each mutation; a replaced node leaves a hole until the next ordered
// access. Nodes are named before they are added.
template <class Ptr> class NamedNodes {
public:
    const std::vector<Ptr>& ordered() const
    {
        compact();
        return m_Nodes;
    }
    // Null when absent; a node renamed after it was added is still found.
    Ptr find(const QByteArray& name) const;
    void add(const Ptr& node);
    // The first node of the same name is removed and this one appended last.
    void set(const Ptr& node);
    // Room for n more nodes, when a reader knows how many come.
    void reserve(std::size_t n);

private:
    static constexpr std::size_t kIndexFrom = 16;
    void compact() const;
    void buildIndex() const;
    std::size_t scan(const QByteArray& name) const;
    // Where the first node of this name sits, or the size when absent.
    std::size_t indexOf(const QByteArray& name) const;

    mutable std::vector<Ptr> m_Nodes;
    mutable QHash<QByteArray, std::size_t> m_Index; // first node of each name
    mutable std::size_t m_Holes = 0;
    mutable bool m_Indexed = false;
    mutable bool m_DuplicateNames = false; // only tracked while indexed
};

class ContainerNode : public NodeAttributes {
public:
    using ptr_t = std::shared_ptr<ContainerNode>;

    ContainerNode() = default;
    explicit ContainerNode(const QByteArray& name) : m_Name(name) {}

    const QByteArray& name() const { return m_Name; }
    const std::vector<DataNode::ptr_t>& dataNodes() const { return m_Data.ordered(); }
    const std::vector<ptr_t>& children() const { return m_Children.ordered(); }

    // The first node of the same name is removed and this one appended last.
    void setChild(const ptr_t& child) { m_Children.set(child); }
    void setData(const DataNode::ptr_t& data) { m_Data.set(data); }
    // Room for n more data nodes, when a reader knows how many come.
    void reserveData(std::size_t n) { m_Data.reserve(n); }
    // Appends without replacing.
    void addChild(const ptr_t& child) { m_Children.add(child); }
    void addData(const DataNode::ptr_t& data) { m_Data.add(data); }

    ptr_t getChild(const QByteArray& name) const;
    ptr_t getChild(int index) const;
    DataNode::ptr_t getData(const QByteArray& name) const;
    DataNode::ptr_t getData(int index) const;
    DataNode::ptr_t findDataByAttribute(const QByteArray& key, const QVariant& value) const;
    // The container at a slash path below this node; never this node itself.
    ptr_t findPath(const QByteArray& path) const;

private:
    QByteArray m_Name;
    NamedNodes<DataNode::ptr_t> m_Data;
    NamedNodes<ptr_t> m_Children;
};

ContainerNode::ptr_t makeContainerNode(const QByteArray& name = QByteArray());
DataNode::ptr_t makeDataNode(const QByteArray& name = QByteArray());

// Copies a document section into target, recursively; a list value becomes
// the node's values.
void fromSection(ContainerNode& target, const MetaDataSection& section);
// Detaches the holder and merges the container into its root section: the
// container's values win, one value comes back as a plain value, several
// as a list; sections and entries it does not name stay.
void mergeIntoRoot(MetaData::ptr_t& holder, const ContainerNode& container);

} // namespace Orvik::Document::FileFormat
