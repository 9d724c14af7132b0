#pragma once
// XMP packets too long for one JPEG segment: split into a main packet that
// names its extension by GUID (xmpNote:HasExtendedXMP) and the extension
// holding the longest properties; and the reverse, an extension merged back
// into its packet for formats without the size limit.

#include <QByteArray>

namespace Orvik::Document::FileFormat {

struct SplitXmp {
    QByteArray main;      // the packet, at most the limit; empty when it cannot be split
    QByteArray extension; // the moved properties as a packet without its wrapper
    QByteArray guid;      // MD5 of the extension, upper-case hex
};

// The packet with the white space before its trailer cut to what fits in
// `limit` bytes (none when the properties alone do not fit); the packet
// unchanged when it fits or ends in no trailer.
QByteArray fitXmpPadding(const QByteArray& packet, int limit);

// Moves top-level properties, longest first, out of the packet until the
// rest fits in `limit` bytes. An empty main packet means nothing fits or the
// packet is no XML.
SplitXmp splitXmpPacket(const QByteArray& packet, int limit);

// Whether guid (hex, either case) names extension: its MD5, as the packet
// that points to it writes it.
bool isXmpExtensionGuid(const QByteArray& extension, const QByteArray& guid);

// The packet with the properties of `extension` added beside its own and its
// HasExtendedXMP property removed; the packet unchanged when either is no XML.
QByteArray mergeXmpExtension(const QByteArray& packet, const QByteArray& extension);

// What formats without the limit store: the packet with a JPEG extension read
// beside it merged in when the extension is the one it names by MD5.
QByteArray withXmpExtension(const QByteArray& packet, const QByteArray& extension);

} // namespace Orvik::Document::FileFormat
