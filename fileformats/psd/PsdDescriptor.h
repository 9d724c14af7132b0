#pragma once
// Descriptors (keyed, typed objects) and text engine data (the plain-text
// dictionaries of text layers), read from the bytes of one block into
// metadata trees and written back from trees. Reading never goes past the
// bytes it was given: counts and lengths are checked against what is left,
// nesting is capped, and damage is "Damaged file!".

#include "fileformats/MetaDataTree.h"

#include <QByteArray>

#include <cstddef>
#include <stdexcept>

namespace Orvik::Document::FileFormat {

// An item type without a known layout: what follows cannot be found, so
// the block holding it is dropped.
class PsdUnknownItem : public std::runtime_error {
public:
    explicit PsdUnknownItem(std::uint32_t type) : std::runtime_error("unknown descriptor item"), type(type) {}
    std::uint32_t type;
};

class DescriptorReader {
public:
    static constexpr int kMaxDepth = 64;

    DescriptorReader(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}
    // One object (display name, class ID, items); its class container goes
    // into parent before its items are read.
    void readObject(ContainerNode& parent) { readObject(parent, 0); }
    std::size_t pos() const { return m_Pos; }

    QByteArray readKey();
    QString readUnicodeString();
    std::uint32_t readU32();

private:
    void readObject(ContainerNode& parent, int depth);
    void readItem(const QByteArray& key, ContainerNode& parent, int depth);
    void skipReference();
    void need(std::uint64_t n) const;
    double readDouble();
    const char* take(std::size_t n);

    const char* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
};

// Writers append to out and answer the bytes they wrote.
std::size_t writeDescriptorObject(QByteArray& out, const ContainerNode& classContainer);
std::size_t writeDescriptorKey(QByteArray& out, const QByteArray& name);

class EngineDataReader {
public:
    static constexpr int kMaxDepth = 64;
    // Parses size bytes; the top dictionary goes into parent as name only
    // once the whole parse has returned.
    static void parse(const char* data, std::size_t size, const QByteArray& name, ContainerNode& parent);
};

class EngineDataWriter {
public:
    std::size_t writeDictionary(QByteArray& out, const ContainerNode& container);
    // Fixed point, 4 decimals, trailing zeros trimmed: 0.5 ".5", 2 "2.0".
    static QByteArray formatDouble(double value);
    // FE FF and UTF-16 units; every byte 0x5C, 0x28 or 0x29 is escaped.
    static QByteArray formatString(const QString& text);

private:
    std::size_t writeContainer(QByteArray& out, const ContainerNode& container);
    std::size_t writeData(QByteArray& out, const DataNode& data);
    void indent(QByteArray& out) const;
    static QByteArray formatValue(const QVariant& value);

    std::uint32_t m_Level = 0;
};

} // namespace Orvik::Document::FileFormat
