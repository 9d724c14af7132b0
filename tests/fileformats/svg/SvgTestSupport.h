#pragma once
// A reader over bytes in memory, and the message of a failed read.

#include "fileformats/FileFormatError.h"
#include "fileformats/svg/SvgFileStruct.h"

#include <QBuffer>

#include <memory>

namespace SvgTest {

using namespace Orvik::Document::FileFormat;

struct Reader {
    explicit Reader(const QByteArray& bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        svg = std::make_unique<SvgFileStruct>(&buffer);
    }
    SvgFileStruct* operator->() { return svg.get(); }
    QBuffer buffer;
    std::unique_ptr<SvgFileStruct> svg;
};

// Empty when readDocument succeeds, else its message.
inline QString readError(const QByteArray& bytes)
{
    try {
        Reader r(bytes);
        r->readDocument();
        return {};
    } catch (const FileFormatError& e) {
        return e.message();
    }
}

inline std::shared_ptr<XmlNodeData> asNode(const std::shared_ptr<XmlData>& d)
{
    return std::dynamic_pointer_cast<XmlNodeData>(d);
}

inline QByteArray refBytes(SvgFileStruct& s, const QVariant& v)
{
    return s.valueBytes(v);
}

} // namespace SvgTest
