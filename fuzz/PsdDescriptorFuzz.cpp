// The PSD descriptor and text engine data parsers: any bytes (the first
// byte picks the parser) give a tree or a message. Engine data that parses,
// its arrays marked, writes a text that parses and writes back the same.

#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/PsdDescriptor.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace Orvik::Document::FileFormat;

// Values from arrays (several values, or dictionaries named "[i]") are written as arrays.
void markArrays(ContainerNode& c)
{
    for (const DataNode::ptr_t& d : c.dataNodes())
        if (d->values().size() != 1)
            d->setAttribute("Type", QStringLiteral("Array"));
    for (const ContainerNode::ptr_t& child : c.children()) {
        if (!child->children().empty() && child->children().front()->name().startsWith('['))
            child->setAttribute("Type", QStringLiteral("Array"));
        markArrays(*child);
    }
}

QByteArray written(const QByteArray& text, bool& parsed)
{
    ContainerNode holder;
    parsed = false;
    try {
        EngineDataReader::parse(text.constData(), std::size_t(text.size()), "E", holder);
    } catch (const FileFormatError&) {
        return QByteArray();
    }
    const ContainerNode::ptr_t top = holder.getChild(QByteArray("E"));
    if (!top || holder.children().empty())
        return QByteArray();
    parsed = true;
    markArrays(*top);
    QByteArray out;
    EngineDataWriter().writeDictionary(out, *top);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char* body = reinterpret_cast<const char*>(data + 1);
    const std::size_t n = size - 1;
    if (data[0] & 1) {
        ContainerNode root;
        try {
            DescriptorReader reader(body, n);
            reader.readObject(root);
            if (reader.pos() > n)
                std::abort();
        } catch (const FileFormatError&) {
        } catch (const PsdUnknownItem&) {
        }
        return 0;
    }
    bool parsed = false;
    const QByteArray first = written(QByteArray(body, int(n)), parsed);
    if (!parsed)
        return 0;
    bool again = false;
    const QByteArray second = written(first, again);
    if (!again || second != first)
        std::abort();
    return 0;
}
