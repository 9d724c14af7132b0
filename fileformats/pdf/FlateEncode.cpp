/*
 * Compresses whatever is written to it with zlib and hands the output to the target in pieces of
 * at most kBufferSize bytes. The stream opens in the constructor, takes data through writeData and
 * is closed once by end, reached from finish or the destructor. The first failure sets m_Failed
 * for good, and from then on no more bytes reach the target.
 */
#include "fileformats/pdf/FlateEncode.h"

#include "fileformats/FileFormatError.h"

#include <algorithm>
#include <limits>

namespace Orvik::Document::FileFormat::Filters {

FlateEncode::FlateEncode(QIODevice* target) : BaseFilter(target), m_pBuffer(new unsigned char[kBufferSize]())
{
    QIODevice::open(QIODevice::WriteOnly);
    if (deflateInit(&m_Stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        const QString text = m_Stream.msg ? QString::fromLatin1(m_Stream.msg) : QString();
        // Freed by hand, since the destructor does not run when the constructor throws.
        delete[] m_pBuffer;
        m_pBuffer = nullptr;
        throw FileFormatError(text);
    }
    m_State = Open;
}

FlateEncode::~FlateEncode()
{
    if (m_State != Closed)
        end();
    delete[] m_pBuffer;
}

bool FlateEncode::pass(int count)
{
    if (count <= 0)
        return true;
    // A short write counts as failure, because a gap would ruin the rest of the compressed stream.
    if (m_Failed || !m_pTarget ||
        m_pTarget->write(reinterpret_cast<const char*>(m_pBuffer), count) != count) {
        m_Failed = true;
        return false;
    }
    return true;
}

qint64 FlateEncode::writeData(const char* data, qint64 size)
{
    if (m_State == Closed || m_Failed)
        return -1;
    if (size <= 0)
        return 0;
    qint64 left = size;
    const auto* next = reinterpret_cast<const Bytef*>(data);
    // zlib counts input in 32-bit units: hand larger writes over in slices.
    while (left > 0) {
        const uInt slice = uInt(std::min<qint64>(left, std::numeric_limits<uInt>::max()));
        m_Stream.next_in = const_cast<Bytef*>(next);
        m_Stream.avail_in = slice;
        for (;;) {
            m_Stream.next_out = m_pBuffer;
            m_Stream.avail_out = kBufferSize;
            if (deflate(&m_Stream, Z_NO_FLUSH) != Z_OK) {
                m_Failed = true;
                return -1;
            }
            // A full buffer may mean that zlib holds more output, so it is asked again. Room left
            // over, say 1000 of 1024 bytes, passes on 24 and shows that the slice is used up.
            if (m_Stream.avail_out == 0) {
                if (!pass(kBufferSize))
                    return -1;
                continue;
            }
            if (!pass(kBufferSize - int(m_Stream.avail_out)))
                return -1;
            break;
        }
        next += slice;
        left -= slice;
    }
    m_State = Written;
    return size;
}

bool FlateEncode::end()
{
    m_Stream.next_in = nullptr;
    m_Stream.avail_in = 0;
    int result = Z_OK;
    // Z_OK here means more output is waiting; only Z_STREAM_END completes the stream, so leaving
    // the loop any other way counts as failure.
    do {
        m_Stream.next_out = m_pBuffer;
        m_Stream.avail_out = kBufferSize;
        result = deflate(&m_Stream, Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        if (!pass(kBufferSize - int(m_Stream.avail_out)))
            break;
    } while (result != Z_STREAM_END);
    if (result != Z_STREAM_END)
        m_Failed = true;
    deflateEnd(&m_Stream);
    m_State = Closed;
    return !m_Failed;
}

void FlateEncode::finish()
{
    // A second call writes nothing but still throws after a failure.
    if (m_State != Closed)
        end();
    if (m_Failed)
        throwFileFormatError("Write error!");
}

} // namespace Orvik::Document::FileFormat::Filters
