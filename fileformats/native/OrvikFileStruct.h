#pragma once
// The byte container of the native layered format: a signature, then at
// every level one record shape (fixed fields, blocks back to back, a block
// directory guarded by a CRC-32, the directory's length last). Block offsets
// are not stored; they follow from the lengths in the directory, so any block
// opens with two seeks. OrvikFileStruct is the whole file, BlockFileStruct a
// read window on one block: every read through a window stops at its end.

#include "fileformats/BaseReadWrite.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat {

// "Orvik\r\n" and a zero byte.
inline constexpr char kOrvikSignature[8] = {'O', 'r', 'v', 'i', 'k', '\r', '\n', '\0'};

// Codec ids of the tile pool blocks.
enum OrvikCodecId : int { CodecRaw = 0, CodecZip = 1, CodecZipPred = 2, CodecLossy = 3 };

// One block of a record as read: the tag's low 24 bits, the offset from the
// record's base (just after its fixed fields) and the stored length.
struct DirectoryEntry {
    std::uint32_t tag = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
using Directory = std::vector<DirectoryEntry>;

// One block as written: its tag and the length its writer returned.
struct BlockEntry {
    std::uint32_t tag = 0;
    std::uint64_t length = 0;
};
using BlockList = std::vector<BlockEntry>;

class OrvikFileStruct : public BaseReadWrite {
public:
    // Byte order "II", positioned at 0, OrvikZipPredCodec installed.
    explicit OrvikFileStruct(QIODevice* device);
    ~OrvikFileStruct() override;

    // Reads the first 8 bytes; the device is left at 8.
    bool checkSignature();
    // Writes the signature and the active document index (raw); the bytes written.
    int writeHeader(std::uint16_t activeDocument);

    // The directory of the record held by stream (a file window or a block
    // window): "CRC error!" when the stored CRC differs, "Damaged file!"
    // when the stated directory length exceeds the record.
    static Directory readDirectory(BaseReadWrite& stream);
    // Entries (short form below 2^32, long form from it), their CRC-32 and
    // the directory length; entries + 8 bytes.
    static std::uint64_t writeDirectory(BaseReadWrite& stream, const BlockList& entries);
    std::uint64_t writeDirectory(const BlockList& entries) { return writeDirectory(*this, entries); }

    // Installs a new codec of the id; other ids leave the codec as it is.
    static void setCodecById(BaseReadWrite& stream, int id);
    // The id of the codec installed on the stream (raw for any other codec).
    static int codecIdOf(const BaseReadWrite& stream);

    // The resolution a document without one reads as (dots per inch).
    double m_DefaultResolutionX = 72.0;
    double m_DefaultResolutionY = 72.0;
};

class BlockFileStruct : public BaseReadWrite {
public:
    // A window of parent from offset (parent coordinates), clipped to the
    // parent; "Invalid block size!" when nothing is left. Takes the parent's
    // codec and seeks the parent to the start.
    BlockFileStruct(BaseReadWrite& parent, qint64 offset, qint64 length);
    // The block of entry in a record whose fixed fields end at base.
    BlockFileStruct(BaseReadWrite& parent, qint64 base, const DirectoryEntry& entry);
    ~BlockFileStruct() override;

    qint64 size() const override { return m_Length; }
    qint64 pos() const override;
    // Fails for targets outside 0 .. size - 1.
    bool seek(qint64 position) override;
    // Bytes from the position to the end of the window.
    qint64 remaining() const;
    // "Damaged file!" unless count items of itemSize bytes fit in what is
    // left: sizes taken from the file are checked here before anything is
    // made for them.
    void requireBytes(std::uint64_t count, std::uint64_t itemSize = 1) const;

    qint64 start() const { return m_Start; }
    BaseReadWrite& parent() const { return m_Parent; }

    // Reads the whole window into memory once, so the records inside parse
    // without device calls; windows opened on it share that memory. False
    // (and nothing changed) when the device cannot deliver the bytes.
    bool bufferInMemory();

    // Typed reads past the end throw "Read beyond of file!".
    std::uint8_t readU8At(qint64& offset) override;
    std::uint8_t readU8() override;
    std::uint16_t readU16At(qint64& offset) override;
    std::uint16_t readU16() override;
    std::uint32_t readU32At(qint64& offset) override;
    std::uint32_t readU32() override;
    std::uint64_t readU64At(qint64& offset) override;
    std::uint64_t readU64() override;
    float readFloatAt(qint64& offset) override;
    float readFloat() override;
    double readDoubleAt(qint64& offset) override;
    double readDouble() override;
    // Array and byte reads deliver what lies before the end.
    int readArrayAt(std::uint32_t* items, int count, qint64& offset) override;
    int readArrayAt(std::uint16_t* items, int count, qint64& offset) override;
    int readArrayAt(std::uint8_t* bytes, int count, qint64& offset) override;
    int readArray(std::uint64_t* items, int count) override;
    int readArray(std::uint32_t* items, int count) override;
    int readArray(U24* items, int count) override;
    int readArray(std::uint16_t* items, int count) override;
    int readArray(std::int64_t* items, int count) override;
    int readArray(std::int32_t* items, int count) override;
    int readArray(I24* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    QByteArray readByteArray(qint64 n) override;
    QByteArray readAllBytes() override;

private:
    void checkRead(qint64 at, qint64 width) const;
    // How many of count items of itemSize bytes lie before the end.
    int fitting(qint64 at, int count, qint64 itemSize) const;

    BaseReadWrite& m_Parent;
    qint64 m_Start = 0;
    qint64 m_Length = 0;
    // Where the window starts in device coordinates.
    qint64 m_Origin = 0;
    bool m_OwnsMemory = false;
};

// The first entry with the tag; null when there is none.
const DirectoryEntry* findEntry(const Directory& directory, std::uint32_t tag);

// Pool indices: 7 bits a byte, low first, at most 5 bytes and 32 bits
// ("Damaged file!" otherwise).
std::uint32_t readLeb128(BaseReadWrite& stream);
int writeLeb128(BaseReadWrite& stream, std::uint32_t value);

} // namespace Orvik::Document::FileFormat
