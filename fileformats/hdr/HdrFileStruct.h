#pragma once
// The stream of one Radiance RGBE picture: the text header, the resolution
// line (axes give the orientation), flat or run-length scanlines into a
// float RGB plane with the automatic tone correction of its histogram, and
// the writer. Sizes are checked before anything is made for them.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/MetaDataTree.h"
#include "processing/BaseDataProcessing.h"
#include "storage/ColorHandles.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

struct HdrCorrectionParams {
    float low = 0, mid = 0, high = 0;
};

class HdrFileStruct : public BaseReadWrite {
public:
    explicit HdrFileStruct(QIODevice* device);
    ~HdrFileStruct() override;

    static constexpr char kSignature[12] = "#?RADIANCE\n";
    // The signature of files from the widespread RGBE sample code; read alike.
    static constexpr char kRgbeSignature[8] = "#?RGBE\n";

    // After the signature line; the keys go into "IFD0" of root.
    void readHeader(ContainerNode& root);
    // False for an unknown axis pair, a count that does not convert or is
    // not positive; "Image is too large!" beyond the readers' limit.
    bool readResolution();
    // Replaces profile unless the header's chromaticities are the standard ones.
    void profileFromPrimaries(DataStorage::ProfileRef& profile) const;
    void selectCodec();
    // The samples as stored (scanlines as rows, every factor-th pixel and
    // scanline), before correction and orientation; the correction's
    // parameters from their histogram.
    HdrCorrectionParams decodePlane(DataStorage::PixelPlane& plane, std::uint32_t factor,
                                    DataStorage::ProgressData* progress);
    void readPlane(DataStorage::PixelPlane& plane, std::uint32_t factor, DataStorage::ProgressData* progress);
    void readPlaneWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                              std::uint32_t previewSide, DataStorage::ProgressData* progress);
    // The header, resolution line and scanlines of the plane's red, green and blue.
    void writePicture(const DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void writeScanlines(const DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // "STD", "TMP/FileHints" and the header's "IFD0" (already in root).
    void fillMetadata(ContainerNode& root) const;

    // Scanlines and pixels per scanline as stored.
    std::uint32_t scanlines() const { return orientation <= 4 ? std::uint32_t(height) : std::uint32_t(width); }
    std::uint32_t scanlineLength() const { return orientation <= 4 ? std::uint32_t(width) : std::uint32_t(height); }

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t orientation = 1;
    double xResolution = 72;
    double yResolution = 72;
    std::int32_t resolutionUnit = 2;
    float primaries[3][3] = {{0.64f, 0.33f, 1.0f}, {0.29f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    float whitePoint[3] = {0.333f, 0.333f, 1.0f};
    // "FORMAT=32-bit_rle_xyze": the pixels hold CIE XYZ, not RGB.
    bool xyze = false;

private:
    class Histogram;
    void readScanline(std::uint8_t* rgbe, std::uint32_t length);
    void buildXyzToRgb();
    void skipTrailingBlanks();
    void xyzeToRgbe(std::uint8_t* pixels, std::uint32_t length);

    bool m_Flat = false;
    // Run-length files: the codecs of scanlines with and without the
    // run-length start.
    CodecPtr m_RunLength;
    CodecPtr m_Plain;
    // XYZ to the RGB of the primaries, made at the header's end for XYZE
    // pixels; empty when the primaries give no matrix.
    std::optional<std::array<float, 9>> m_XyzToRgb;
};

// One RGBE pixel to three floats (all 0 when the exponent is 0).
void rgbeToFloat(const std::uint8_t* rgbe, float* rgb);
// Three floats to RGBE; NaN, negative and tiny samples give 0, samples
// beyond RGBE's range the largest value.
void floatToRgbe(const float* rgb, std::uint8_t* rgbe);

// x = min(max(s - low, 0) / range, 1) ^ gamma; NaN differences count as 0,
// NaN quotients as 1.
class HdrCorrection : public DataStorage::BaseDataProcessing {
public:
    HdrCorrection(float low, float range, float gamma);
    int getArgType(int i) const override { return i < 2 ? -3 : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;
    float correct(float s) const;

    float low;
    float range;
    float gamma;

private:
    // The result for every float of at most nine significant bits (all an
    // RGBE sample can be), by its exponent and top eight fraction bits.
    std::vector<float> m_Table;
};

// Runs the correction over every colour channel of the plane.
void applyHdrCorrection(DataStorage::PixelPlane& plane, float low, float mid, float high);

} // namespace Orvik::Document::FileFormat
