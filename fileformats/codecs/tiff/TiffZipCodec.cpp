#include "fileformats/codecs/tiff/TiffZipCodec.h"

namespace Orvik::Document::FileFormat::Codecs {

TiffZipCodec::TiffZipCodec(TiffFileStruct* tiff) : TiffCodec(tiff), m_Zlib(m_pStream) {}

TiffZipCodec::~TiffZipCodec()
{
    m_Zlib.abandon();
}

void TiffZipCodec::reset()
{
    // The reader has moved to the next strip: an inflate still open belongs
    // to the last one and only its memory is released.
    m_Zlib.abandon();
}

int TiffZipCodec::finish()
{
    return m_Zlib.end(true);
}

int TiffZipCodec::readBytes(void* buffer, int length)
{
    return m_Zlib.inflateBytes(buffer, length, {false, true});
}

int TiffZipCodec::writeBytes(const void* buffer, int length)
{
    return m_Zlib.deflateBytes(buffer, length, Z_DEFAULT_COMPRESSION);
}

} // namespace Orvik::Document::FileFormat::Codecs
