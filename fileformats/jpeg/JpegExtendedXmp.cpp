// Extended XMP in JPEG: a packet too long for one APP1 segment keeps its
// main part in the ordinary XMP segment, which names the rest by a GUID
// (xmpNote:HasExtendedXMP, the MD5 of the rest in upper-case hex); the rest
// follows in segments of its own, each with the GUID, the full length and
// its offset, so a reader can join them in any order.
#include "fileformats/jpeg/JpegFileStruct.h"

#include "fileformats/tags/XmpPackets.h"

namespace Orvik::Document::FileFormat {

namespace {

// The room a segment leaves for extension bytes: 65533 payload bytes less
// the identifier (35), the GUID (32), the full length and the offset (4 each).
constexpr int kExtendedXmpPortion = 65533 - 35 - 32 - 4 - 4;

bool isHexDigits(const QByteArray& text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

void putBigEndian32(QByteArray& out, std::uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

} // namespace

QByteArray extendedXmpGuid(const QByteArray& packet)
{
    // As an attribute (HasExtendedXMP="...") or as an element's text.
    static const QByteArray kProperty("HasExtendedXMP");
    for (int at = packet.indexOf(kProperty); at >= 0; at = packet.indexOf(kProperty, at + 1)) {
        int i = at + kProperty.size();
        while (i < packet.size() &&
               (packet[i] == ' ' || packet[i] == '\t' || packet[i] == '\r' || packet[i] == '\n'))
            ++i;
        if (i < packet.size() && packet[i] == '=') {
            ++i;
            while (i < packet.size() && (packet[i] == ' ' || packet[i] == '\t'))
                ++i;
            if (i >= packet.size() || (packet[i] != '"' && packet[i] != '\''))
                continue;
            ++i;
        } else if (i < packet.size() && packet[i] == '>') {
            ++i;
        } else {
            continue;
        }
        const QByteArray guid = packet.mid(i, 32);
        if (guid.size() == 32 && isHexDigits(guid))
            return guid;
    }
    return {};
}

QByteArray joinExtendedXmp(const std::vector<ExtendedXmpPortion>& portions, const QByteArray& guid)
{
    if (guid.size() != 32)
        return {};
    std::vector<const ExtendedXmpPortion*> mine;
    for (const ExtendedXmpPortion& p : portions)
        if (p.guid.compare(guid, Qt::CaseInsensitive) == 0)
            mine.push_back(&p);
    if (mine.empty())
        return {};
    const std::uint32_t full = mine.front()->fullLength;
    std::stable_sort(mine.begin(), mine.end(), [](const ExtendedXmpPortion* a, const ExtendedXmpPortion* b) {
        return a->offset < b->offset;
    });
    QByteArray joined;
    for (const ExtendedXmpPortion* p : mine) {
        if (p->fullLength != full)
            return {};
        // A segment repeated whole adds nothing; a gap or an overlap spoils it.
        if (p->offset + std::uint64_t(p->data.size()) <= std::uint64_t(joined.size()) &&
            joined.mid(int(p->offset), p->data.size()) == p->data)
            continue;
        if (p->offset != std::uint32_t(joined.size()) ||
            std::uint64_t(joined.size()) + std::uint64_t(p->data.size()) > full)
            return {};
        joined.append(p->data);
    }
    if (std::uint32_t(joined.size()) != full)
        return {};
    return isXmpExtensionGuid(joined, guid) ? joined : QByteArray();
}

std::vector<QByteArray> extendedXmpSegments(const QByteArray& extension, const QByteArray& guid)
{
    std::vector<QByteArray> out;
    for (int offset = 0; offset < extension.size(); offset += kExtendedXmpPortion) {
        QByteArray payload("http://ns.adobe.com/xmp/extension/", 35);
        payload.append(guid.toUpper());
        putBigEndian32(payload, std::uint32_t(extension.size()));
        putBigEndian32(payload, std::uint32_t(offset));
        payload.append(extension.mid(offset, kExtendedXmpPortion));
        out.push_back(payload);
    }
    return out;
}

} // namespace Orvik::Document::FileFormat
