/*
 * Maps what a TIFF directory says to concrete fax, JPEG and YCbCr codec objects, each built on the
 * stream pointer it is given. The decoding entries choose by compression number, by the tables the
 * stream holds, or by a flag. The encoder entry also writes back to the stream, leaving its shared
 * tables there.
 */
#include "fileformats/codecs/tiff/TiffCodecEntries.h"

#include "fileformats/codecs/tiff/TiffCCITTCodec.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "fileformats/codecs/tiff/TiffJpegCodec.h"
#include "fileformats/codecs/tiff/TiffJpegEncoder.h"
#include "fileformats/codecs/tiff/TiffYCbCrCodec.h"

namespace Orvik::Document::FileFormat::Codecs::TiffEntries {

CodecPtr makeCCITTCodec(TiffFileStruct* tiff, std::uint32_t compression)
{
    switch (compression) {
    case 2:
        return std::make_shared<TiffCCITTRLECodec>(tiff);
    case 3:
        return std::make_shared<TiffCCITT_T4Codec>(tiff);
    case 4:
        return std::make_shared<TiffCCITT_T6Codec>(tiff);
    case 32771:
        return std::make_shared<TiffCCITTRLEWCodec>(tiff);
    default:
        return nullptr;
    }
}

// JPEGTables bytes win over the offset lists. The lists count only when all three are non-empty;
// otherwise each strip must bring its own tables.
CodecPtr makeJpegDecoder(TiffFileStruct* tiff)
{
    if (!tiff->jpegTables.empty())
        return std::make_shared<TiffJpegCodec>(tiff, tiff->jpegTables);
    if (!tiff->jpegQTables.empty() && !tiff->jpegDCTables.empty() && !tiff->jpegACTables.empty())
        return std::make_shared<TiffJpegCodec>(tiff, tiff->jpegQTables, tiff->jpegDCTables, tiff->jpegACTables);
    return std::make_shared<TiffJpegCodec>(tiff);
}

CodecPtr makeYCbCrCodec(TiffFileStruct* tiff, bool lzw)
{
    if (lzw)
        return std::make_shared<TiffLZWYCbCrCodec>(tiff);
    return std::make_shared<TiffYCbCrCodec>(tiff);
}

CodecPtr makeJpegEncoder(TiffFileStruct* tiff)
{
    auto encoder = std::make_shared<TiffJpegEncoder>(tiff, tiff->jpegQuality);
    // The tables come from the encoder just built at this quality, so the stream and the encoder
    // agree.
    tiff->jpegTables = encoder->makeJpegTables();
    return encoder;
}

} // namespace Orvik::Document::FileFormat::Codecs::TiffEntries
