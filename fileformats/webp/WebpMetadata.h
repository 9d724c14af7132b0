#pragma once
// The EXIF and XMP chunks of WebP files: an EXIF block (TIFF header, the
// first and the EXIF directory, the GPS and Interoperability ones when the
// values are there) to and from the metadata tree, and the few XMP
// properties that have a standard name. Texts are UTF-8, as exiftool and
// exiv2 write them; read ones that are no UTF-8 are taken as Latin-1.

#include "fileformats/MetaDataTree.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvik {

// Continued-fraction approximation of value with a denominator of at most
// largestDenominator. A non-finite value gives 0/1.
void rationalApproximation(double value, std::int64_t largestDenominator, std::int64_t* numerator,
                           std::int64_t* denominator);

} // namespace Orvik

namespace Orvik::Document::FileFormat {

enum ExifSource : std::uint32_t { ExifFromStd = 0x1, ExifFromIptc = 0x2, ExifFromXmp = 0x4 };

// A root holding "STD" and "EXIF" ("GPS" and "Interoperability" inside
// "EXIF"). Entries whose values lie outside the block are
// skipped; a directory that does not fit ends the reading.
ContainerNode::ptr_t readExifBlock(const std::uint8_t* bytes, std::size_t length);

// The texts of a first directory that no standard entry carries
// (ImageDescription, DocumentName, HostComputer), not empty: another format's
// "/TMP/IFD0", else "/EXIF" as the WebP reader keeps them.
std::vector<std::pair<QByteArray, QString>> describingDirectoryTexts(const MetaData& metadata);

// The Windows shell's texts of a first directory (XPTitle, XPComment,
// XPAuthor, XPKeywords, XPSubject) as their bytes, from the same places.
std::vector<std::pair<QByteArray, QByteArray>> windowsDirectoryTexts(const MetaData& metadata);

// The little-endian EXIF block of the document's values, GPS values from
// "/EXIF/GPS" or else "/GPS"; problems are collected in errors (emptied
// first), the block is written regardless.
void writeExifBlock(const MetaData* metadata, QByteArray* out, QString* errors, std::uint32_t sources);

// The packet cut to its x:xmpmeta element, a leading byte-order mark skipped.
QString cutXmpPacket(const QByteArray& bytes);

// Standard names from the packet's properties into std, for the names std
// does not hold yet.
void mapXmpProperties(const QString& packet, ContainerNode& std);

// "tag:" and four lowercase hexadecimal digits.
QByteArray hexTagName(std::uint16_t tag);

} // namespace Orvik::Document::FileFormat
