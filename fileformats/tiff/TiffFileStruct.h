#pragma once
// The TIFF stream: the tag layer over a typed stream, with the layout of one
// image directory. The reading side walks the directories, picks the main
// image, validates its layout and reads its samples into planes; the
// codecs and the writers use the same fields. Defaults are the values of
// absent tags.

#include "fileformats/tags/TagsFileStruct.h"

#include <cstdint>
#include <vector>

#include "storage/ColorHandles.h"

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class FileSaveOptionsTiff;

struct TiffColorEntry {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

// What a directory may claim before anything is allocated for it.
struct TiffReadLimits {
    std::uint32_t maxSide = 300000;
    std::uint64_t maxPixels = 0x7FFFFFFFu;
    std::uint64_t maxBufferBytes = std::uint64_t(1) << 30;
};

class TiffFileStruct : public TagsFileStruct {
public:
    // "Can not create TiffFileStruct!" for a null device.
    explicit TiffFileStruct(QIODevice* device, std::uint16_t byteOrder = kByteOrderII);

    std::uint32_t imageWidth = 0;
    std::uint32_t imageLength = 0;
    std::uint32_t compression = 1;
    std::uint32_t samplesPerPixel = 1;
    std::uint32_t photometric = 0;
    std::uint32_t sampleFormat = 1;        // 1 to 6
    std::uint32_t predictor = 1;           // 1 to 3; 1 unless LZW or Deflate
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    std::uint32_t nextStripIndex = 0;      // next entry of stripOffsets
    std::uint32_t rowsPerStrip = 0;        // ImageLength when the tag is absent
    std::uint32_t rowsReadInStrip = 0;
    std::vector<std::uint32_t> stripOffsets; // or the tile offsets
    std::vector<std::uint32_t> stripByteCounts;
    std::uint32_t orientation = 1;
    std::uint32_t bitsPerSample = 1;       // 1 to 64
    std::uint32_t tileDepth = 1;
    std::vector<std::uint32_t> extraSamples; // 0, 1 or 2 each
    std::uint32_t planarConfiguration = 1; // 1 chunky, 2 planar
    std::uint32_t inkSet = 1;
    std::uint32_t yCbCrSubSamplingH = 1;   // 1, 2 or 4
    std::uint32_t yCbCrSubSamplingV = 1;   // not above the horizontal factor
    std::uint32_t t4Options = 0;
    std::uint32_t fillOrder = 1;           // 2: least significant bit first
    bool tiled = false;                    // both tile tags present
    // Writing only: 1 gray, 2 RGB, 3 CMYK, 4 Lab, 5 indexed.
    int colorModelCode = 0;
    std::vector<TiffColorEntry> colorMap;
    std::vector<std::uint8_t> jpegTables;  // kept until a directory has the tag
    std::vector<std::uint32_t> jpegQTables;
    std::vector<std::uint32_t> jpegDCTables;
    std::vector<std::uint32_t> jpegACTables;
    double xResolution = 72.0;
    double yResolution = 72.0;
    std::uint16_t resolutionUnit = 2;
    // Writing only: the JPEG quality, 0 to 100.
    std::uint32_t jpegQuality = 75;
    TiffReadLimits limits;
    // FillOrder 2 applied to coded bytes as the stream reads them (readBytes,
    // readU8, ungetByte), as libtiff does for every compression but the fax
    // codecs (which take the bit order themselves) and JPEG (never
    // reversed). A read codec sets it when built; reading an image clears
    // it when done, so directories and metadata read plainly.
    bool reverseCodedBits = false;

    int readBytes(void* buffer, int length) override;
    std::uint8_t readU8() override;
    void ungetByte(std::uint8_t byte) override;

    // Every directory into root's "TMP", the main image chosen and laid out;
    // false when its layout cannot describe a readable image.
    virtual bool readDirectories(const ContainerNode::ptr_t& root);
    // One directory into the layout members. Throws for a zero side, an
    // unsupported compression, an invalid bit depth or a size beyond the
    // limits; false (nothing said) for a directory that cannot be read.
    bool readLayout(const ContainerNode::ptr_t& directory, std::uint32_t defaultOrientation);

    // 1 gray, 2 RGB (palette too), 3 CMYK, 4 Lab; 0 unsupported.
    int colorModel() const;
    // Installs the codec, reads the samples into plane (reduced by factor)
    // and turns it to the directory's orientation.
    void readImage(DataStorage::PixelPlane& plane, std::uint32_t factor, DataStorage::ProgressData* progress);
    void readImageWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                              std::uint32_t previewSize, DataStorage::ProgressData* progress);

    // The next row of the current strip, moving to the next strip after
    // rowsPerStrip rows; false for a failed seek, a short read or no strip
    // left in the offsets.
    // Items arrive least significant byte first whatever the file's order.
    bool readStripRow(std::uint8_t* buffer, std::uint32_t n);
    bool readStripRow(std::uint16_t* buffer, std::uint32_t n);
    bool readStripRow(U24* buffer, std::uint32_t n);
    bool readStripRow(std::uint32_t* buffer, std::uint32_t n);
    bool readStripRow(float* buffer, std::uint32_t n);
    bool readStripRow(std::uint64_t* buffer, std::uint32_t n);
    bool readStripRow(double* buffer, std::uint32_t n);
    // Up to rows consecutive rows of n items of the current strip in one
    // read (never past the strip's end; one device call per row costs more
    // than narrow rows themselves). rows becomes the rows read whole; false
    // as readStripRow for any row short. Not for float-predicted samples.
    bool readStripRows(std::uint8_t* buffer, std::uint32_t n, std::uint32_t& rows);
    bool readStripRows(std::uint16_t* buffer, std::uint32_t n, std::uint32_t& rows);
    // The next strip or tile from its start: n bytes or items, items least
    // significant byte first.
    bool readNextBlock(std::uint8_t* buffer, std::uint32_t n);
    bool readNextBlock(std::uint16_t* buffer, std::uint32_t n);
    bool readNextBlock(U24* buffer, std::uint32_t n);
    bool readNextBlock(std::uint32_t* buffer, std::uint32_t n);
    bool readNextBlock(float* buffer, std::uint32_t n);
    bool readNextBlock(std::uint64_t* buffer, std::uint32_t n);
    // Floating-point samples with the floating-point predictor (3): rows
    // come through readPredictedFloats instead of the typed reads.
    bool floatPredicted() const;
    // bytes of whole rows of rowBytes through the codec, the predictor
    // undone in each; items least significant byte first.
    bool readPredictedFloats(void* buffer, std::size_t bytes, std::size_t rowBytes);

    // Builds the codec of the current directory from compression and
    // photometric and installs it as the stream's codec; an unknown
    // compression leaves the codec as it is (the directory reader has
    // refused it already). Throws "Damaged file!" for rows too long.
    void createCodec();
    // The writer's choice for a requested compression: installs the codec
    // and sets compression to the value written into the directory. JPEG
    // also sets photometric 6 and the subsampling 2 x 2 for RGB (1 x 1 for
    // the others) and the JPEGTables bytes.
    void createWriteCodec(std::uint32_t requested);

    template <class Depth>
    void readReduced(int model, DataStorage::PixelPlane& plane, std::uint32_t factor,
                     DataStorage::ProgressData* progress);
    template <class Depth>
    void readWithPreview(int model, DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                         std::uint32_t previewSize, DataStorage::ProgressData* progress);

    // Loading. The "/STD" and "/TMP/FileHints" entries of the main layout.
    void importMetadata(const ContainerNode::ptr_t& root);
    // The profile of "/TMP/IFD0"; false (profile untouched) without the tag,
    // false and an empty profile when it does not load.
    bool readIccProfile(const ContainerNode::ptr_t& root, DataStorage::ProfileRef& profile);
    // The smallest listed image of a kind in mask whose longer side reaches
    // size, else the full image; false when none can be read.
    bool loadThumbnailImage(const ContainerNode::ptr_t& root, DataStorage::PixelPlane& plane, std::int32_t mask,
                            int size, DataStorage::ProgressData* progress);

    // Saving: the whole file (header, directory 0 with the image, the
    // preview directory). Throws FileFormatError.
    void writeFile(FileSaveOptionsTiff& options, DataStorage::ProgressData* progress);
    // The directory, then its strips or tiles, then the offsets and byte
    // counts patched into its entries; linkPosition gets the place of its
    // next-directory field.
    void writeStrips(const ContainerNode::ptr_t& directory, const DataStorage::PixelPlane& plane, bool alpha,
                     std::uint32_t planar, std::uint32_t rows, qint64& linkPosition,
                     DataStorage::ProgressData* progress);
    void writeTiles(const ContainerNode::ptr_t& directory, const DataStorage::PixelPlane& plane, bool alpha,
                    std::uint32_t planar, std::uint32_t tileW, std::uint32_t tileH, qint64& linkPosition,
                    DataStorage::ProgressData* progress);

    void writeStripSamples8(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                            std::uint32_t rows, DataStorage::ProgressData* progress);
    void writeStripSamples8Lab(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                               std::uint32_t rows, DataStorage::ProgressData* progress);
    void writeStripSamples16(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                             std::uint32_t rows, DataStorage::ProgressData* progress);
    void writeStripSamples16Lab(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                                std::uint32_t rows, DataStorage::ProgressData* progress);
    void writeStripSamplesFloat(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                                std::uint32_t rows, DataStorage::ProgressData* progress);
    void writeTileSamples8(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                           std::uint32_t tileW, std::uint32_t tileH, DataStorage::ProgressData* progress);
    void writeTileSamples8Lab(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                              std::uint32_t tileW, std::uint32_t tileH, DataStorage::ProgressData* progress);
    void writeTileSamples16(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                            std::uint32_t tileW, std::uint32_t tileH, DataStorage::ProgressData* progress);
    void writeTileSamples16Lab(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                               std::uint32_t tileW, std::uint32_t tileH, DataStorage::ProgressData* progress);
    void writeTileSamplesFloat(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                               std::uint32_t tileW, std::uint32_t tileH, DataStorage::ProgressData* progress);

    // Writing only: where the file may end. Offsets are 32-bit; a strip or
    // directory reaching past this is "Image is too large!".
    std::uint64_t maxFileEnd = 0xFFFFFFFFu;

    // The stream position as a 32-bit file offset; "Image is too large!"
    // past maxFileEnd.
    std::uint32_t fileOffset(qint64 position) const;

private:
    std::vector<std::uint8_t> m_PredictorScratch;
    // Writing: where the last directory written keeps its SubIFDs value
    // (0 without one).
    qint64 m_SubIfdValueAt = 0;
    void dropPlaceholderSubIfd(QByteArray& bytes, qint64 start,
                               const std::vector<std::uint32_t>& relocations) const;
    template <class Sample, bool Lab>
    void writeStripSamplesOf(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                             std::uint32_t rows, DataStorage::ProgressData* progress);
    template <class Sample, bool Lab>
    void writeTileSamplesOf(const DataStorage::PixelPlane& plane, bool alpha, std::uint32_t planar,
                            std::uint32_t tileW, std::uint32_t tileH, DataStorage::ProgressData* progress);
    void writeDataDirectory(const ContainerNode::ptr_t& directory, const char* offsetsName, const char* countsName,
                            std::size_t count, qint64& linkPosition, qint64& offsetsAt, qint64& countsAt);
    void patchOffsets(qint64 offsetsAt, qint64 countsAt);
    void seekToNextBlock(bool& ok);
    bool startRow();
    // startRow, then counts the rows a multi-row read takes (0: no strip).
    std::uint32_t startStripRows(std::uint32_t n, std::uint32_t wanted);
};

// Sample i of a row of n-bit samples packed most significant bit first;
// reads at most one byte beyond the sample (the caller keeps a spare byte).
unsigned packedSample3(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample5(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample6(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample7(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample9(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample10(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample11(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample13(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample14(const std::uint8_t* row, std::uint32_t i);
unsigned packedSample15(const std::uint8_t* row, std::uint32_t i);

// Half (bias 15) and 24-bit (sign, 7-bit exponent of bias 63, 16-bit
// mantissa) floating-point items as IEEE 754 values, subnormals, infinities
// and NaN included; the 24-bit item is the value least significant byte
// first (x = b0 + 256 b1 + 65536 b2).
float halfToFloat(std::uint16_t h);
float float24ToFloat(std::uint32_t x);
// Floating-point samples into [0, 1]: below 0 gives 0, above 1 gives 1,
// NaN gives 0; a stored 1.0 gives exactly 1.0.
float normalizeFloat32(float x);
float normalizeFloat16(std::uint16_t h);
float normalizeFloat24(const std::uint8_t* p);

// Bytes of one element of an element type code.
int elementSize(int typeCode);

} // namespace Orvik::Document::FileFormat
