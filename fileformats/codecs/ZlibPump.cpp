/*
 * Runs one zlib stream at a time between caller memory and the underlying stream, through one
 * buffer that serves both directions. The state says which direction is open: the first deflate or
 * inflate opens it, later calls continue it, and end or close returns it to idle. Asking for the
 * other direction first ends the open one. While inflating, the buffer keeps unread input between
 * calls, so its content belongs to the open zlib stream.
 */
#include "fileformats/codecs/ZlibPump.h"

#include "fileformats/FileFormatError.h"

#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

ZlibPump::ZlibPump(BaseReadWrite* stream) : m_pStream(stream)
{
    std::memset(m_Buffer, 0, sizeof m_Buffer);
    std::memset(&m_Z, 0, sizeof m_Z);
}

void ZlibPump::throwZlib()
{
    throw FileFormatError(QString::fromLatin1(m_Z.msg ? m_Z.msg : ""));
}

void ZlibPump::giveBack()
{
    // Last byte first, so the stream stands right after the consumed data.
    for (uInt i = m_Z.avail_in; i > 0; --i)
        m_pStream->ungetByte(m_Z.next_in[i - 1]);
    // Marks the bytes as gone from the buffer, since the stream will deliver them again.
    m_Z.avail_in = 0;
}

// Releases zlib's memory without writing anything, so a deflate that should leave a complete
// stream has to go through end.
void ZlibPump::close()
{
    if (m_State == DeflateFresh || m_State == Deflating)
        deflateEnd(&m_Z);
    else if (m_State != Idle)
        inflateEnd(&m_Z);
    m_State = Idle;
}

void ZlibPump::abandon()
{
    close();
}

int ZlibPump::deflateBytes(const void* data, int length, int level)
{
    if (length <= 0)
        return 0;
    // An open inflate gives its read-ahead back first.
    if (m_State != Idle && m_State != DeflateFresh && m_State != Deflating)
        end(true);
    if (m_State == Idle) {
        // Zeroed allocator fields make zlib use its own defaults. The level counts only here;
        // later calls on the open stream do not change it.
        std::memset(&m_Z, 0, sizeof m_Z);
        if (deflateInit(&m_Z, level) != Z_OK)
            throwZlib();
        m_State = DeflateFresh;
    }
    int written = 0;
    m_Z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_Z.avail_in = uInt(length);
    for (;;) {
        m_Z.next_out = m_Buffer;
        m_Z.avail_out = sizeof m_Buffer;
        if (deflate(&m_Z, Z_NO_FLUSH) != Z_OK)
            throwZlib();
        // Room left in the buffer means that zlib has taken all the input and has no more output
        // ready. It may still hold data back, so a small row can return 0 bytes written and appear
        // with a later call or with end.
        if (m_Z.avail_out != 0)
            break;
        written += m_pStream->writeBytes(m_Buffer, int(sizeof m_Buffer));
    }
    const int filled = int(sizeof m_Buffer - m_Z.avail_out);
    if (filled > 0)
        written += m_pStream->writeBytes(m_Buffer, filled);
    m_State = Deflating;
    return written;
}

int ZlibPump::end(bool giveBackInput)
{
    int written = 0;
    if (m_State == DeflateFresh || m_State == Deflating) {
        int result = Z_OK;
        do {
            m_Z.next_in = nullptr;
            m_Z.avail_in = 0;
            m_Z.next_out = m_Buffer;
            m_Z.avail_out = sizeof m_Buffer;
            result = deflate(&m_Z, Z_FINISH);
            // Under Z_FINISH, Z_OK means that output is still pending and another buffer is
            // needed; Z_STREAM_END means that the trailer is out.
            if (result != Z_OK && result != Z_STREAM_END)
                throwZlib();
            const int filled = int(sizeof m_Buffer - m_Z.avail_out);
            if (filled > 0)
                written += m_pStream->writeBytes(m_Buffer, filled);
        } while (result != Z_STREAM_END);
    } else if (m_State != Idle && giveBackInput) {
        giveBack();
    }
    // Not reached when a write or zlib throws; the state then stays open, which is why the codecs'
    // destructors call abandon.
    close();
    return written;
}

int ZlibPump::inflateBytes(void* buffer, int length, InflateRules rules)
{
    if (length <= 0)
        return 0;
    if (m_State == DeflateFresh || m_State == Deflating)
        end(true);
    if (m_State == Idle) {
        std::memset(&m_Z, 0, sizeof m_Z);
        // Negative window bits tell zlib to expect raw deflate data, here with a window of 2 to
        // the power of 15 bytes.
        if ((rules.raw ? inflateInit2(&m_Z, -15) : inflateInit(&m_Z)) != Z_OK)
            throwZlib();
        m_State = InflateFresh;
    }
    if (m_State == Inflated)
        return 0;
    int result = Z_OK;
    // A closing inflate ends the zlib stream on every failure, so the next
    // read starts afresh. zlib leaves msg unset for some failures (a preset
    // dictionary): its words for the code then.
    auto fail = [&]() {
        const QString message = QString::fromLatin1(m_Z.msg ? m_Z.msg : zError(result));
        if (!rules.holdAtEnd)
            close();
        throw FileFormatError(message);
    };
    m_Z.next_out = static_cast<Bytef*>(buffer);
    m_Z.avail_out = uInt(length);
    do {
        // Input left over from the last call is used up before more is read.
        if (m_Z.avail_in == 0) {
            const int got = m_pStream->readBytes(m_Buffer, int(sizeof m_Buffer));
            if (got < 0)
                fail();
            if (m_State == InflateFresh) {
                // An empty source is no error here; the stream stays fresh and a later call tries
                // to read again.
                if (got == 0)
                    return 0;
                m_State = Inflating;
            }
            m_Z.next_in = m_Buffer;
            m_Z.avail_in = uInt(got);
        }
        result = inflate(&m_Z, Z_SYNC_FLUSH);
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR)
            fail();
        // zlib could make no progress, as happens when the input has run out before the end of the
        // data. The call returns 0 even if it has already put some bytes into the buffer.
        if (result == Z_BUF_ERROR) {
            if (!rules.holdAtEnd)
                close();
            return 0;
        }
    } while (m_Z.avail_out > 0 && result != Z_STREAM_END);
    // Less than length only when the zlib stream ended: with 300 of 1000 bytes of room left, 700
    // were produced.
    const int produced = length - int(m_Z.avail_out);
    if (result == Z_STREAM_END) {
        if (rules.holdAtEnd) {
            m_State = Inflated;
            giveBack();
        } else {
            close(); // the read-ahead is dropped
        }
    }
    return produced;
}

} // namespace Orvik::Document::FileFormat::Codecs
