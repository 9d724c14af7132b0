// Any bytes as an SVG file: the XML reader and the element tree. No crash or
// hang; nodes never outnumber the input's bytes (memory grows with the input
// by a fixed factor at most); every id registered names an element that
// carries it.

#include "FuzzSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/svg/SvgFileStruct.h"

#include <QBuffer>
#include <QGuiApplication>

using namespace Orvik::Document::FileFormat;

namespace {

qint64 countXml(const std::shared_ptr<XmlData>& node)
{
    qint64 n = 1;
    for (int i = 0; i < node->childCount(); ++i)
        n += countXml(node->childAt(i));
    return n;
}

qint64 countTree(const SvgNodeData& node)
{
    qint64 n = 1;
    for (const auto& c : node.children) {
        OrvikFuzz::check(c->parent == &node, "a child's parent is not its node");
        n += countTree(*c);
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Style values in font units measure fonts.
    static OrvikFuzz::OffscreenQtApp<QGuiApplication> app;
    static const bool quiet = (OrvikFuzz::quietQtMessages(), setSvgNodeLimit(20000), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // UTF-16 input is converted, at most 1.5 bytes of UTF-8 per input byte.
    const qint64 limit = qint64(size) * 2 + 4;
    {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        SvgFileStruct reader(&device);
        std::shared_ptr<XmlNodeData> document;
        try {
            document = reader.readXmlDocument();
        } catch (const FileFormatError& e) {
            OrvikFuzz::check(!e.message().isEmpty(), "an empty error message");
        }
        if (document)
            OrvikFuzz::check(countXml(document) <= limit, "more XML nodes than input bytes");
        for (const auto& [id, element] : reader.elementsById)
            OrvikFuzz::check(reader.valueBytes(element->attribute("id")) == id,
                             "an id names an element without it");
    }
    {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        SvgFileStruct reader(&device);
        try {
            reader.readDocument();
            OrvikFuzz::check(reader.width > 0 && reader.height > 0, "a document without size");
            // Copies made for use elements are bounded by the node budget
            // (character data at most twice over) instead.
            OrvikFuzz::check(countTree(*reader.rootNode) <= limit + 3 * svgNodeLimit(),
                             "more element nodes than input bytes and copies");
        } catch (const FileFormatError& e) {
            OrvikFuzz::check(!e.message().isEmpty(), "an empty error message");
        }
    }
    return 0;
}
