#pragma once
// Pictures of image elements: the base64 payload of a data URL decoded on
// demand by a read-only device (from the input in place, or from a copy),
// and linked files opened beside the SVG.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::Document::FileFormat {

class BaseReadWrite;

// The encoded bytes of one picture.
class ImageLoader {
public:
    virtual ~ImageLoader();
    // Up to n encoded bytes from the current position; fewer only at the end.
    virtual int read(char* buffer, int n) = 0;
    virtual bool seek(qint64 position) = 0;
    virtual qint64 size() const = 0;
};

// Encoded bytes lying in the reader's stream, from an offset.
class ImageLoaderFile final : public ImageLoader {
public:
    ImageLoaderFile(BaseReadWrite& stream, qint64 offset, qint64 count);
    int read(char* buffer, int n) override;
    bool seek(qint64 position) override;
    qint64 size() const override { return m_Count; }

private:
    BaseReadWrite& m_Stream;
    qint64 m_Offset;
    qint64 m_Count;
    qint64 m_Pos = 0;
};

// Encoded bytes in memory, kept alive by the caller.
class ImageLoaderMemory final : public ImageLoader {
public:
    ImageLoaderMemory(const char* bytes, qint64 count) : m_Bytes(bytes), m_Count(count) {}
    int read(char* buffer, int n) override;
    bool seek(qint64 position) override;
    qint64 size() const override { return m_Count; }

private:
    const char* m_Bytes;
    qint64 m_Count;
    qint64 m_Pos = 0;
};

// Decodes base64 from a loader it owns. Bytes outside the alphabet are
// skipped; a pad character ends the data, so the device ends where the
// payload does (a short read, then none). Seeks forward count characters
// instead of decoding; seeks back restart from the nearest point passed.
class ImageData final : public QIODevice {
public:
    explicit ImageData(std::unique_ptr<ImageLoader> loader);
    ~ImageData() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Decoded bytes into out (null drops them); fewer than n only at the end.
    qint64 decode(char* out, qint64 n);
    // Drops n decoded bytes by counting the characters they come from.
    qint64 skip(qint64 n);
    void addRestart(qint64 encoded);
    bool refill();
    void rewindState();

    // Where decoding can restart, about every 64 KiB: a decoded position at
    // a group's start and the encoded offset there. Readers scan a file's
    // chunks and then seek back to read them.
    struct Restart {
        qint64 decoded;
        qint64 encoded;
    };
    std::vector<Restart> m_Restarts;

    std::unique_ptr<ImageLoader> m_Loader;
    // Encoded bytes taken from the loader so far, and decoded bytes made.
    qint64 m_LoaderPos = 0;
    qint64 m_Decoded = 0;
    QByteArray m_Encoded;
    int m_EncodedPos = 0;
    int m_EncodedEnd = 0;
    bool m_LoaderDone = false;
    bool m_Ended = false;
    std::uint8_t m_Waiting[3] = {0, 0, 0};
    int m_WaitingCount = 0;
    int m_WaitingPos = 0;
};

// Whether a reference names a place on the network, which is never fetched.
bool isNetworkReference(const QString& name);

// The regular file a picture's name refers to, or empty: relative names
// against the SVG's folder (empty when it was not read from a file), then
// the name's last section there; FIFOs, devices and folders are not files.
QString resolveImageFile(const QString& name, const QString& svgFolder);

} // namespace Orvik::Document::FileFormat
