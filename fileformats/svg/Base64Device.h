#pragma once
// A device that base64-encodes what is written to it onto an inner device
// (RFC 4648 alphabet, "=" padding, no line breaks) and decodes what is read
// from it, so an embedded PNG streams into the SVG text without being held
// whole. Encoded groups are collected into blocks before they go on; close
// writes the last, padded group and reports a failed write, so the writer
// closes the device itself (the destructor cannot report one).

#include <QIODevice>

#include <cstdint>

namespace Orvik::Document::FileFormat {

class Base64Device : public QIODevice {
public:
    // size: length of the base64 text on the inner device; 0 takes the
    // inner device's size when opened. inner is not owned.
    Base64Device(QIODevice* inner, qint64 size);
    ~Base64Device() override;

    bool open(OpenMode mode) override;
    // Throws FileFormatError "Write error!" when the last group cannot be written.
    void close() override;
    // The decoded length.
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool atEnd() const override;

    // Bytes of encoded text collected before they go to the inner device.
    static constexpr int kBlockSize = 64 * 1024;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    // Throws FileFormatError "Write error!" when the inner device takes less.
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void flushBlock();
    void finishWriting();
    // The next character of the text, -1 at its end.
    int nextChar();

    QIODevice* m_Inner;
    qint64 m_Start = 0;
    qint64 m_Size;
    std::uint32_t m_Accumulator = 0;
    int m_Pending = 0;
    // Encoding: the block not yet written on.
    char* m_Block = nullptr;
    int m_BlockFill = 0;
    // Decoding: the decoded bytes of the current group not yet handed out.
    unsigned char m_Decoded[3] = {0, 0, 0};
    int m_DecodedCount = 0;
    int m_DecodedNext = 0;
    // Padding or the end of the text was met: nothing more to decode.
    bool m_Ended = false;
};

} // namespace Orvik::Document::FileFormat
