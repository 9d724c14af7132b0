#pragma once
// The factory's entries for the fax, JPEG and YCbCr codecs, kept apart from
// the selection table so those codecs can be added without touching it.
// A null result leaves the stream's codec as it is.

#include "fileformats/BaseReadWrite.h"

#include <cstdint>

namespace Orvik::Document::FileFormat {
class TiffFileStruct;
}

namespace Orvik::Document::FileFormat::Codecs::TiffEntries {

// Compression 2, 3, 4 and 32771.
CodecPtr makeCCITTCodec(TiffFileStruct* tiff, std::uint32_t compression);
// Compression 6 and 7, with JPEGTables, the three table lists, or neither.
CodecPtr makeJpegDecoder(TiffFileStruct* tiff);
// PhotometricInterpretation 6 with Compression 1 (lzw false) or 5 (true).
CodecPtr makeYCbCrCodec(TiffFileStruct* tiff, bool lzw);
// Written Compression 7, at the save quality.
CodecPtr makeJpegEncoder(TiffFileStruct* tiff);

} // namespace Orvik::Document::FileFormat::Codecs::TiffEntries
