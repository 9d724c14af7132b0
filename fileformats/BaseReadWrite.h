#pragma once
// The typed binary stream under every reader and writer: a device (not
// owned), a byte order fixed at construction ("II" 0x4949 little-endian,
// "MM" 0x4D4D big-endian; the host is little-endian, so only MM swaps) and
// the codec that bulk data passes through. Scalar reads and writes throw
// FileFormatError; array reads report how many whole items arrived.

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace Orvik::Document::FileFormat {

namespace Codecs {
class BaseCodec;
}
using CodecPtr = std::shared_ptr<Codecs::BaseCodec>;

// One 24-bit item as stored: three bytes.
struct U24 {
    std::uint8_t b[3];
};
// The item type of the second set of 24-bit reads.
struct I24 {
    std::uint8_t b[3];
};

constexpr std::uint16_t kByteOrderII = 0x4949;
constexpr std::uint16_t kByteOrderMM = 0x4D4D;

class BaseReadWrite {
public:
    // Any order code other than 0x4D4D gives 0x4949.
    BaseReadWrite(QIODevice* device, std::uint16_t byteOrder);
    // The parent's device and byte order, with a raw codec of its own.
    explicit BaseReadWrite(const BaseReadWrite& parent);
    BaseReadWrite& operator=(const BaseReadWrite&) = delete;
    virtual ~BaseReadWrite();

    virtual qint64 size() const;
    virtual qint64 pos() const;
    virtual bool seek(qint64 position);

    virtual std::uint8_t readU8At(qint64& offset);
    virtual std::uint8_t readU8();
    virtual void ungetByte(std::uint8_t byte);
    virtual std::uint16_t readU16At(qint64& offset);
    virtual std::uint16_t readU16();
    virtual std::uint32_t readU32At(qint64& offset);
    virtual std::uint32_t readU32();
    virtual std::uint64_t readU64At(qint64& offset);
    virtual std::uint64_t readU64();
    virtual float readFloatAt(qint64& offset);
    virtual float readFloat();
    virtual double readDoubleAt(qint64& offset);
    virtual double readDouble();
    // The offset advances by items for u32 and u16, by bytes for bytes.
    virtual int readArrayAt(std::uint32_t* items, int count, qint64& offset);
    virtual int readArrayAt(std::uint16_t* items, int count, qint64& offset);
    virtual int readArrayAt(std::uint8_t* bytes, int count, qint64& offset);
    virtual int readArray(std::uint64_t* items, int count);
    virtual int readArray(std::uint32_t* items, int count);
    virtual int readArray(U24* items, int count);
    virtual int readArray(std::uint16_t* items, int count);
    virtual int readArray(std::int64_t* items, int count);
    virtual int readArray(std::int32_t* items, int count);
    virtual int readArray(I24* items, int count);
    virtual int readArray(std::int16_t* items, int count);
    virtual int readBytes(void* buffer, int length);
    virtual int writeU8(std::uint8_t value);
    virtual int writeU16(std::uint16_t value);
    virtual int writeU32(std::uint32_t value);
    virtual int writeU64(std::uint64_t value);
    virtual int writeFloat(float value);
    virtual int writeDouble(double value);
    // The bytes and a terminating zero; a null pointer writes nothing.
    virtual int writeCString(const char* text);
    virtual int writeArray(const double* items, int count);
    virtual int writeArray(const float* items, int count);
    virtual int writeArray(const std::uint64_t* items, int count);
    virtual int writeArray(const std::uint32_t* items, int count);
    virtual int writeArray(const std::uint16_t* items, int count);
    virtual int writeBytes(const void* buffer, int length);

    CodecPtr getCodec() const { return m_Codec; }
    void setCodec(CodecPtr codec) { m_Codec = std::move(codec); }
    bool skip(qint64 n) { return seek(pos() + n); }
    // Virtual so that a window stops them at its end.
    virtual QByteArray readByteArray(qint64 n);
    virtual QByteArray readAllBytes();

    // Bulk data through the current codec.
    int codecReadBytes(void* buffer, int length);
    int codecReadArray(std::uint64_t* items, int count);
    int codecReadArray(std::uint32_t* items, int count);
    int codecReadArray(std::int64_t* items, int count);
    int codecReadArray(std::int32_t* items, int count);
    int codecReadArray(I24* items, int count);
    int codecReadArray(std::int16_t* items, int count);
    int codecWriteArray(const double* items, int count);
    int codecWriteArray(const float* items, int count);
    int codecWriteArray(const std::uint16_t* items, int count);
    int codecWriteBytes(const void* buffer, int length);

    QIODevice* device() const { return m_Device; }
    // Bytes [origin, origin + size) of the device held in memory: reads are
    // served from there, without touching the device, by this stream and by
    // every stream made from it, which share one position (in device
    // coordinates). Small records are parsed this way: a read through
    // QIODevice costs more than the parsing itself.
    struct MemoryWindow {
        std::vector<char> bytes;
        qint64 origin = 0;
        qint64 pos = 0;
    };
    bool inMemory() const { return m_Memory != nullptr; }
    std::uint16_t byteOrder() const { return m_ByteOrder; }
    bool bigEndian() const { return m_ByteOrder == kByteOrderMM; }

protected:
    void setMemory(std::shared_ptr<MemoryWindow> memory) { m_Memory = std::move(memory); }
    const std::shared_ptr<MemoryWindow>& memory() const { return m_Memory; }
    // The device's position, or the shared one in memory.
    qint64 rawPos() const;
    bool rawSeek(qint64 position);
    qint64 rawRead(char* buffer, qint64 length);

    // For streams whose header names their byte order (any code but 0x4D4D
    // gives 0x4949).
    void setByteOrder(std::uint16_t byteOrder) { m_ByteOrder = byteOrder == kByteOrderMM ? kByteOrderMM : kByteOrderII; }
    template <class T> T readScalar();
    template <class T> T readScalarAt(qint64& offset);
    template <class T> int writeScalar(T value);
    template <class T> int readItems(T* items, int count);
    template <class T> int readItemsAt(T* items, int count, qint64& offset, bool advanceByItems);
    template <class T> int writeItems(const T* items, int count);

private:
    QIODevice* m_Device;
    std::shared_ptr<MemoryWindow> m_Memory;
    CodecPtr m_Codec;
    std::uint16_t m_ByteOrder;
};

} // namespace Orvik::Document::FileFormat
