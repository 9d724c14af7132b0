#include "fileformats/codecs/tiff/TiffByteSource.h"

#include "fileformats/FileFormatError.h"

namespace Orvik::Document::FileFormat::Codecs {

namespace {
// Large enough that the stream is rarely asked, small enough that a strip
// read ahead costs nothing noticeable.
constexpr int kBlockBytes = 16384;
} // namespace

void TiffByteSource::restart(BaseReadWrite* stream)
{
    m_pStream = stream;
    m_Pos = m_End = 0;
    m_BlockStart = stream->pos();
    m_StreamPos = m_BlockStart;
}

void TiffByteSource::resync(BaseReadWrite* stream)
{
    if (m_pStream != stream || stream->pos() != m_StreamPos)
        restart(stream);
}

bool TiffByteSource::unread(int n)
{
    if (n < 0 || std::size_t(n) > m_Pos)
        return false;
    m_Pos -= std::size_t(n);
    return true;
}

bool TiffByteSource::tryRefill()
{
    if (!m_pStream)
        return false;
    if (m_Buffer.size() < std::size_t(kBlockBytes))
        m_Buffer.resize(std::size_t(kBlockBytes));
    // Keep the last bytes so that a short step back stays possible.
    std::size_t keep = std::min<std::size_t>(m_End, 4);
    if (keep)
        std::copy(m_Buffer.begin() + std::ptrdiff_t(m_End - keep), m_Buffer.begin() + std::ptrdiff_t(m_End),
                  m_Buffer.begin());
    const int got = m_pStream->readBytes(m_Buffer.data() + keep, kBlockBytes - int(keep));
    m_BlockStart = m_StreamPos - qint64(keep);
    m_Pos = keep;
    m_End = keep + std::size_t(got > 0 ? got : 0);
    m_StreamPos += got > 0 ? got : 0;
    return m_Pos < m_End;
}

void TiffByteSource::refill()
{
    if (!tryRefill())
        throwFileFormatError("Read error!");
}

} // namespace Orvik::Document::FileFormat::Codecs
