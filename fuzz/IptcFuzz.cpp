// IPTC-IIM blocks: any block reads (fully or up to a failure) in bounded
// time; the document section it makes is written as a block that reads
// completely, and from the second generation on the datasets read back the
// same (names and values as text).

#include "FuzzSupport.h"

#include "document/MetaData.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/tags/TagsFileStruct.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

ContainerNode::ptr_t readBlock(const QByteArray& block, bool mustSucceed)
{
    ContainerNode::ptr_t root = makeContainerNode();
    const bool ok = TagsFileStruct::readIptc(root, block);
    if (mustSucceed)
        OrvikFuzz::check(ok, "a written block does not read completely");
    return root;
}

QByteArray writeBack(const ContainerNode::ptr_t& root)
{
    MetaData::ptr_t metadata;
    mergeIntoRoot(metadata, *root);
    return TagsFileStruct::writeIptc(metadata);
}

std::vector<std::string> describe(const ContainerNode::ptr_t& root)
{
    std::vector<std::string> out;
    for (const auto& d : root->getChild(QByteArray("IPTC"))->dataNodes()) {
        std::string line = d->name().toStdString() + "=";
        for (const QVariant& v : d->values())
            line += v.toString().toStdString() + "|";
        out.push_back(line);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    if (size > 1 << 18)
        return 0;
    try {
        const auto first = readBlock(QByteArray(reinterpret_cast<const char*>(data), int(size)), false);
        const auto second = readBlock(writeBack(first), true);
        const auto third = readBlock(writeBack(second), true);
        OrvikFuzz::check(describe(second) == describe(third), "datasets change when written again");
    } catch (const FileFormatError& e) {
        OrvikFuzz::finding("the IPTC writer failed: " + e.message().toStdString());
    }
    return 0;
}
