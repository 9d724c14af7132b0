#pragma once
// One shown element of an SVG document (or a run of its character data):
// id, classes, own transform and the four maps of typed values. Presentation
// attributes go to styleAttributes, declarations of "style" and style sheets
// to declaredStyle; everything else to attributes and declaredAttributes.

#include "fileformats/svg/SvgValues.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace Orvik::Document::FileFormat {

class SvgNodeData {
public:
    using Ptr = std::shared_ptr<SvgNodeData>;
    using ValueMap = std::map<QByteArray, QVariant>;

    explicit SvgNodeData(QByteArray name) : name(std::move(name)) {}
    // Deep: without parent, declaredAttributes and classes.
    SvgNodeData(const SvgNodeData& other);
    // The deep copy a reference shows: it keeps what the element and its
    // descendants declared besides style properties (a color, dashes,
    // visibility given in a style attribute or sheet).
    static Ptr referencedCopy(const SvgNodeData& original);
    SvgNodeData& operator=(const SvgNodeData&) = delete;

    void appendChild(const Ptr& child);
    // The child at index in document order, null outside the list.
    Ptr child(int index) const
    {
        return index >= 0 && std::size_t(index) < children.size() ? children[std::size_t(index)] : nullptr;
    }
    void setId(const QByteArray& bytes) { id = bytes; }
    void setText(const QVariant& value) { text = value; }
    // Split at spaces, each part simplified, empty parts dropped.
    void addClasses(const QByteArray& bytes);
    bool hasAttribute(const QByteArray& attributeName) const { return attributes.count(attributeName) != 0; }
    QVariant declaredAttribute(const QByteArray& attributeName) const;
    // The declared value when it holds one, else the plain attribute.
    static QVariant attribute(const Ptr& node, const QByteArray& attributeName);

    // Declarations of this node, then of its ancestors.
    QVariant declaredProperty(const QByteArray& property) const;
    // Declarations up the chain, then this presentation attribute, then the
    // parent's lookup; the table default at the root.
    QVariant styleProperty(const QByteArray& property) const;
    static QVariant styleProperty(const Ptr& node, const QByteArray& property);

    // Own transform followed by the parent's total.
    ::Orvik::Detail::Matrix3x3 accumulatedTransform() const;
    static ::Orvik::Detail::Matrix3x3 accumulatedTransform(const Ptr& node);

    // A deep copy of the first child with that id among this node's
    // children, then its parent's and so on up; null when none matches.
    // under, when given, is set to the node whose child it is.
    Ptr findNearById(const QByteArray& wanted, const SvgNodeData** under = nullptr) const;
    // This node and all its descendants.
    std::int64_t subtreeSize() const;

    QVariant fontSize() const;
    static QVariant fontSize(const Ptr& node);
    int fontStretch() const;
    int fontStyle() const;
    int fontWeight() const;

    SvgNodeData* parent = nullptr;
    QByteArray name;
    QByteArray id;
    ::Orvik::Detail::Matrix3x3 transform;
    QVariant text;
    std::vector<Ptr> children;
    ValueMap attributes;
    ValueMap declaredAttributes;
    ValueMap styleAttributes;
    ValueMap declaredStyle;
    QList<QByteArray> classes;
};

} // namespace Orvik::Document::FileFormat
