#pragma once
// Buffered byte input of the TIFF decoders that take their coded data one
// byte at a time (fax and JPEG). It reads the stream in blocks through the
// plain read, so the stream stands ahead of the bytes consumed; a reader
// that moves the stream between calls is noticed and the block dropped.

#include "fileformats/BaseReadWrite.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

class TiffByteSource {
public:
    // Drops what was read ahead; the next byte comes from the stream's
    // current position.
    void restart(BaseReadWrite* stream);
    // Keeps the block when the stream still stands where the last block
    // ended; otherwise starts again at the stream's position.
    void resync(BaseReadWrite* stream);

    // The next byte; the end of the data throws "Read error!".
    std::uint8_t next()
    {
        if (m_Pos == m_End)
            refill();
        return m_Buffer[m_Pos++];
    }
    // The next byte, or false at the end of the data.
    bool tryNext(std::uint8_t& byte)
    {
        if (m_Pos == m_End && !tryRefill())
            return false;
        byte = m_Buffer[m_Pos++];
        return true;
    }
    // Moves back over bytes consumed since the last refill.
    bool unread(int n);
    // Stream offset of the next byte.
    qint64 position() const { return m_BlockStart + qint64(m_Pos); }

private:
    void refill();
    bool tryRefill();

    BaseReadWrite* m_pStream = nullptr;
    std::vector<std::uint8_t> m_Buffer;
    std::size_t m_Pos = 0;
    std::size_t m_End = 0;
    qint64 m_BlockStart = 0;
    qint64 m_StreamPos = -1;
};

} // namespace Orvik::Document::FileFormat::Codecs
