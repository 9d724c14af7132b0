#pragma once
// One zlib stream between a codec and its stream's plain byte operations,
// through a fixed 4096-byte buffer: what the deflate codecs share.

#include "fileformats/BaseReadWrite.h"

#include <zlib.h>

namespace Orvik::Document::FileFormat::Codecs {

class ZlibPump {
public:
    enum State { InflateFresh = 0, Inflating = 1, Inflated = 2, DeflateFresh = 3, Deflating = 4, Idle = 5 };

    // How an inflate treats its end and its failures.
    struct InflateRules {
        bool raw;            // deflate data without the zlib header
        bool holdAtEnd;      // the end keeps the stream (reads give 0) and gives the read-ahead back;
                             // otherwise it closes, drops the read-ahead, and failures close too
    };

    explicit ZlibPump(BaseReadWrite* stream);
    ZlibPump(const ZlibPump&) = delete;
    ZlibPump& operator=(const ZlibPump&) = delete;

    // Deflates length bytes, opening a stream at level when none is open;
    // the bytes written to the stream.
    int deflateBytes(const void* data, int length, int level);
    // Inflates into buffer; the bytes produced, 0 when the data ends early.
    int inflateBytes(void* buffer, int length, InflateRules rules);
    // Completes a deflate (the bytes written) or ends an inflate, giving the
    // input not consumed back when asked. The next call opens a new stream.
    int end(bool giveBackInput);
    // After a failed end in a destructor: releases zlib's memory only.
    void abandon();

    int state() const { return m_State; }

private:
    [[noreturn]] void throwZlib();
    void giveBack();
    void close();

    BaseReadWrite* m_pStream;
    alignas(32) std::uint8_t m_Buffer[4096];
    z_stream m_Z;
    int m_State = Idle;
};

} // namespace Orvik::Document::FileFormat::Codecs
