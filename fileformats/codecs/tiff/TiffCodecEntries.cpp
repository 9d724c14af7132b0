#include "fileformats/codecs/tiff/TiffCodecEntries.h"

namespace Orvik::Document::FileFormat::Codecs::TiffEntries {

CodecPtr makeCCITTCodec(TiffFileStruct*, std::uint32_t)
{
    return nullptr;
}

CodecPtr makeJpegDecoder(TiffFileStruct*)
{
    return nullptr;
}

CodecPtr makeYCbCrCodec(TiffFileStruct*, bool)
{
    return nullptr;
}

CodecPtr makeJpegEncoder(TiffFileStruct*)
{
    return nullptr;
}

} // namespace Orvik::Document::FileFormat::Codecs::TiffEntries
