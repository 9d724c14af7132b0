#pragma once
// The one JPEG reader and writer of the system, over libjpeg (API 62). A
// reader takes an open device or a window of another stream (the native
// format's blocks, a TIFF or tag stream) from an offset on; marker readers
// keep the profile chunks, Exif, XMP, IPTC and comments while the header
// is read. A writer puts compressed data on a device. Every fatal library
// error leaves as FileFormatError with the library's text.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/MetaDataTree.h"
#include "storage/ColorHandles.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class MyJpegSourceMgr;

// The library's source record with the way back to its manager.
struct JpegSourceRecord : jpeg_source_mgr {
    MyJpegSourceMgr* owner = nullptr;
};

// One APP1 segment of an XMP packet too long for the main one: its
// extension's GUID (32 hex digits, the MD5 of the whole extension), the
// extension's full length and this portion's offset in it.
struct ExtendedXmpPortion {
    QByteArray guid;
    std::uint32_t fullLength = 0;
    std::uint32_t offset = 0;
    QByteArray data;
};

// The GUID a main XMP packet names in xmpNote:HasExtendedXMP; empty without.
QByteArray extendedXmpGuid(const QByteArray& packet);
// The portions of guid joined in offset order; empty unless they cover the
// extension exactly once and its MD5 is the GUID.
QByteArray joinExtendedXmp(const std::vector<ExtendedXmpPortion>& portions, const QByteArray& guid);
// The APP1 payloads that carry extension, named by guid, in offset order.
std::vector<QByteArray> extendedXmpSegments(const QByteArray& extension, const QByteArray& guid);

// The input of a reader and what its marker readers kept.
class MyJpegSourceMgr {
public:
    MyJpegSourceMgr();
    virtual ~MyJpegSourceMgr();
    MyJpegSourceMgr(const MyJpegSourceMgr&) = delete;
    MyJpegSourceMgr& operator=(const MyJpegSourceMgr&) = delete;

    virtual bool seek(qint64 position) = 0;
    virtual qint64 pos() const = 0;
    // The count read; 0 or less at the end.
    virtual int read(std::uint8_t* buffer, int n) = 0;
    virtual bool getByte(std::uint8_t& byte) = 0;

    // The library decodes an MCU on its fast path only with 512 bytes of
    // input a block ahead in the buffer: with 64 KiB nearly every MCU does.
    static constexpr int kBufferSize = 65536;

    JpegSourceRecord source{};
    JOCTET buffer[kBufferSize];
    // Entry i holds chunk i + 1.
    std::vector<QByteArray> iccChunks;
    QByteArray exifData;
    std::vector<QString> comments;
    QByteArray iptcData;
    QByteArray xmpData;
    // The portions of extended XMP segments, in file order.
    std::vector<ExtendedXmpPortion> xmpExtension;
    // Set once the input ran out and an end marker stood in for it.
    bool endInserted = false;
};

class FileJpegSourceMgr : public MyJpegSourceMgr {
public:
    explicit FileJpegSourceMgr(QIODevice* device) : device(device) {}
    bool seek(qint64 position) override;
    qint64 pos() const override;
    int read(std::uint8_t* buffer, int n) override;
    bool getByte(std::uint8_t& byte) override;

    QIODevice* device;
};

class ExternalJpegSourceMgr : public MyJpegSourceMgr {
public:
    ExternalJpegSourceMgr(BaseReadWrite* stream, std::uint32_t startOffset)
        : stream(stream), startOffset(startOffset)
    {
    }
    bool seek(qint64 position) override;
    qint64 pos() const override;
    int read(std::uint8_t* buffer, int n) override;
    bool getByte(std::uint8_t& byte) override;

    BaseReadWrite* stream;
    std::uint32_t startOffset;
};

struct JpegDestination {
    jpeg_destination_mgr pub{};
    QIODevice* device = nullptr;
    JOCTET buffer[4096];
};

class JpegFileStruct : public BaseReadWrite {
public:
    struct Writer {};

    // A reader over a window of parent from offset on; seeks parent there.
    JpegFileStruct(BaseReadWrite& parent, qint64 offset);
    // A reader over an open device, from its first byte; "Can not create
    // JpegFileStruct!" for null.
    explicit JpegFileStruct(QIODevice* input);
    // A writer on a device open for writing.
    JpegFileStruct(QIODevice* output, Writer);
    ~JpegFileStruct() override;
    JpegFileStruct(const JpegFileStruct&) = delete;
    JpegFileStruct& operator=(const JpegFileStruct&) = delete;

    qint64 pos() const override;
    bool seek(qint64 position) override;
    std::uint8_t readU8() override;

    // Reading. The result of jpeg_read_header (1 an image, 2 tables only);
    // saveIcc also demands an image.
    int readHeader(bool saveIcc, bool saveMetaData);
    std::uint32_t imageWidth() const;
    std::uint32_t imageHeight() const;
    // The whole image at 1/scaleDenominator into plane, 8-bit gray, RGB or
    // CMYK (ink amounts), turned to orientation. Sizes beyond the readers'
    // limit are "Image is too large!" before anything is made.
    void readImage(DataStorage::PixelPlane& plane, int scaleDenominator, bool addAlpha, std::uint16_t orientation,
                   DataStorage::ProgressData* progress);
    // Whether the last readImage ran out of data: rows the data did not
    // reach were left blank.
    bool truncated() const { return m_Truncated; }
    // The library's warning that the data ended before row.
    void markShortData(JDIMENSION row)
    {
        m_ShortRow = std::min(m_ShortRow, row);
        m_ShortData = true;
    }
    // The colour model of the library's output colour space: 1 gray,
    // 2 RGB, 3 CMYK, 0 other.
    int colorModel() const;

    // Metadata of the header read (needs saveMetaData): true when any was
    // found. Exif fills the resolution, orientation and texts.
    bool readMetaData(const ContainerNode::ptr_t& root);
    void writeStdSection(const ContainerNode::ptr_t& root);
    void readJfifResolution();
    bool readIccProfile(DataStorage::ProfileRef& profile);
    bool readExifThumbnail(const ContainerNode::ptr_t& root, DataStorage::PixelPlane& plane, int minimumSize,
                           DataStorage::ProgressData* progress);
    QList<QSize> listThumbnailSizes(const ContainerNode::ptr_t& root);

    // Writing, in this order: fill compressInfo's size and input colour
    // space, setDefaults, setQuality, startCompress, markers, rows,
    // finishCompress.
    void setDefaults();
    void setQuality(int quality);
    void startCompress(bool writeAllTables);
    void writeScanlines(JSAMPARRAY rows, JDIMENSION count);
    void finishCompress();
    // Marker writers, after startCompress and before the first row.
    // The Exif segment; without its thumbnail when too long, then dropped.
    void writeExifMarker(const ContainerNode::ptr_t& ifd0, const ContainerNode::ptr_t& ifd1);
    void writeTiffStructure(const ContainerNode::ptr_t& ifd0, const ContainerNode::ptr_t& ifd1,
                            BaseReadWrite& target);
    void writePhotoshopMarker(const MetaData::ptr_t& metadata);
    void writeIccMarkers(const std::uint8_t* bytes, std::size_t length);
    // The comments the file was read with ("/TMP/TEXT"), one COM segment
    // each, a longer one split over several.
    void writeCommentMarkers(const MetaData::ptr_t& metadata);

    static constexpr int kIccChunkData = 65519;
    static constexpr int kMaxIccChunks = 255;
    static constexpr int kMaxXmpPacket = 65503;
    static constexpr int kMaxIptcBlock = 65533 - 26;
    static constexpr int kMaxExifSegment = 65531;
    static constexpr int kMaxComment = 65533;

    double xResolution = 72.0;
    double yResolution = 72.0;
    std::int32_t resolutionUnit = 2;
    std::int32_t orientation = 1;
    QString model;
    QString make;
    QString author;
    QString copyright;
    std::unique_ptr<jpeg_decompress_struct> decompressInfo;
    std::unique_ptr<jpeg_compress_struct> compressInfo;
    jpeg_error_mgr errorManager{};
    std::unique_ptr<MyJpegSourceMgr> sourceManager;
    std::unique_ptr<JpegDestination> destination;

private:
    void createDecompress();
    // Lets a cancellation stop the library while it reads every scan of a
    // multi-scan file before the first row.
    static void monitor(j_common_ptr cinfo);
    // readImage's RGBX rows into out's colour tiles, after the decoder has
    // started; true when a single-scan file ended early and decoding stopped.
    bool readRgbxTiles(DataStorage::PixelPlane& out, DataStorage::ProgressData* progress, bool multiScan);
    jpeg_progress_mgr m_Monitor{};
    DataStorage::ProgressData* m_Progress = nullptr;
    bool m_Truncated = false;
    bool m_ShortData = false;
    JDIMENSION m_ShortRow = 0;
};

// The EXIF profile entry ("/EXIF" "InterColorProfile") as a profile.
bool readExifIccProfile(const ContainerNode::ptr_t& root, DataStorage::ProfileRef& profile);
// A JPEG of the plane at most 256 pixels on its longer side, over white.
QByteArray encodeExifThumbnail(const DataStorage::PixelPlane& plane);

} // namespace Orvik::Document::FileFormat
