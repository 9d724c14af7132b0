#pragma once
// Output filters: write-only devices that transform what is written into
// them and pass the result on to a target device they do not own.
// FlateEncode compresses into a zlib stream (the PDF FlateDecode filter).

#include <QIODevice>

#include <zlib.h>

#include <cstdint>

namespace Orvik::Document::FileFormat::Filters {

class BaseFilter : public QIODevice {
public:
    explicit BaseFilter(QIODevice* target) : m_pTarget(target) {}

protected:
    QIODevice* m_pTarget;
};

class FlateEncode : public BaseFilter {
public:
    static constexpr int kBufferSize = 1024;

    // Throws FileFormatError with zlib's text when deflate cannot start.
    explicit FlateEncode(QIODevice* target);
    // Ends the stream when finish has not; errors are dropped here.
    ~FlateEncode() override;
    FlateEncode(const FlateEncode&) = delete;
    FlateEncode& operator=(const FlateEncode&) = delete;

    bool isSequential() const override { return true; }

    // Ends the zlib stream on the target (once). Throws "Write error!" when
    // deflate or the target failed at any point.
    void finish();
    // Whether deflate or a write to the target has failed.
    bool failed() const { return m_Failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    enum State { Open = 0, Written = 1, Closed = 2 };
    // Passes count bytes of the buffer on; false (and failed) when the target takes fewer.
    bool pass(int count);
    // Ends the stream; false when anything failed on the way.
    bool end();

    z_stream m_Stream{};
    unsigned char* m_pBuffer;
    int m_State = Closed;
    bool m_Failed = false;
};

} // namespace Orvik::Document::FileFormat::Filters
