#pragma once
// The EXIF directories a writer hands to the directory writer: the
// document's values gathered from the sections the readers fill, and the
// entries the Exif standard requires of every file that carries them.

#include "fileformats/MetaDataTree.h"

#include <QByteArray>
#include <QVariant>

#include <cstdint>

namespace Orvik::Document::FileFormat {

// ISO (34855) and Flash (37385) whole again from the parts the readers keep
// ("/EXIF/PhotographicSensitivity", "/EXIF/Flash"); invalid without them
// or for any other tag.
QVariant splitExifValue(const MetaData& meta, std::uint16_t tag);

// For the tag writer of other formats: the document's "/EXIF" as a container
// named "EXIF", with flash and ISO whole again from the parts the reader
// keeps ("Flash", "PhotographicSensitivity"), and its GPS directory: "/GPS",
// else the one the reader keeps below "/EXIF" (whose pointer belongs in the
// first directory, not the EXIF one); null without either.
ContainerNode::ptr_t exifForTagWriter(const MetaData& metadata, ContainerNode::ptr_t* gps);

// The EXIF version a tag writer puts down: the one the file read names when
// it is newer than 2.30 (its tags may be of that version), else 0230.
QByteArray exifVersionToWrite(const ContainerNode& exif);

// What the pixels of the file are, as far as the required entries go.
enum class ExifPixels {
    JpegYCbCr, // a JPEG of three components, Y Cb Cr
    JpegGrey,  // a JPEG of one component
    JpegInks,  // a JPEG of four inks, which the standard has no codes for
    Other      // a TIFF or a PSD file: no compressed-data entries
};

// The entries the Exif standard requires, put into the directories a writer
// builds (any of them may be null): a JPEG's YCbCrPositioning (centred, as
// libjpeg's downsampling places the chroma) in ifd0; the version
// (exifVersionToWrite), the Flashpix version (0100 unless the file read
// names one) and a JPEG's ComponentsConfiguration (what the encoder wrote,
// whatever the file read said) in exif; the GPS version (2.3.0.0 unless
// named) in gps.
void putRequiredExifEntries(ContainerNode* ifd0, ContainerNode* exif, ContainerNode* gps, ExifPixels pixels);

// The same for a writer that builds its block straight from the document's
// sections (WebP): the metadata (an empty one when null) with "/EXIF"
// ExifVersion 0230, FlashpixVersion 0100 and ColorSpace colorSpace where it
// has none, and GPSVersionID 2.3.0.0 where it has GPS values without one.
// The document's own values stay as they are.
MetaData::ptr_t withRequiredExifValues(const MetaData::ptr_t& metadata, unsigned colorSpace);

} // namespace Orvik::Document::FileFormat
