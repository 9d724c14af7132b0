#pragma once
// The record that carries one camera raw file through its development: what
// the camera is, how its sensor data is read (margins, visible size, black
// and white levels), its colour description (two illuminants' matrices, the
// camera matrix), the white balance and the development's tables. One
// record per load or metadata read, owned by value by that call.

#include "color/raw/RawColorSpaces.h"
#include "fileformats/MetaDataTree.h"
#include "storage/MatrixDynamic.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
}

namespace Orvik::Document::FileFormat {

struct LibRawView;

class CameraSensor {
public:
    CameraSensor();

    // Identification, geometry, exposure and levels of an opened, unpacked file.
    void FillFromLibRaw(const LibRawView& raw);

    // The readers: true with plane replaced by the visible image (16-bit
    // mosaic or full colour); false with plane unchanged and a logged reason.
    bool ReadBayerImage(DataStorage::PixelPlane& plane, const LibRawView& raw);
    bool ReadRafImage(DataStorage::PixelPlane& plane, const LibRawView& raw);
    bool ReadDirectRafImage(DataStorage::PixelPlane& plane, const LibRawView& raw);

    // linearizationTable: i / maximum for i = 0..65535. False (nothing
    // built) for a white level of 0.
    bool BuildLinearizationTable();
    void FillToneTable();

    // The XYZ-to-camera matrix interpolated for a white (in inverse temperature).
    MatrixDynamic<double> ColorMatrixForWhite(const DataStorage::RawXY& white) const;
    // cameraWhite, camMul and cameraToPCS for a white.
    void SetWhitePoint(const DataStorage::RawXY& white);

    void ShiftCfaPattern();
    DataStorage::RawXY NeutralToXY(const std::vector<double>& neutral) const;
    void ComputeWhiteTemperatures();

    // "/TMP/FILTER_Raw" under root.
    void WriteFilterRecord(ContainerNode& root, bool rawKept) const;

    // The colour index of the pattern at sensor position (x, y); -1 outside.
    int patternColor(std::uint32_t x, std::uint32_t y) const;

    std::uint16_t flip = 1;
    std::uint32_t rawBits = 0;
    float camMul[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::int16_t asShotTemperature = 0, asShotTint = 0, autoTemperature = 0, autoTint = 0;
    float exposureTime = 0;
    std::int32_t isoSpeed = 0;
    float focalLength = 0;
    float aperture = 0;
    float fNumber = 0;
    std::uint32_t rawCount = 0;
    std::int32_t topMargin = 0, leftMargin = 0;
    std::int32_t rightMargin = 0, bottomMargin = 0;
    QString model, make;
    std::uint32_t cameraId = 0;
    bool isGMCY = false;
    std::int32_t colors = 0;
    bool isXTrans = false;
    bool isEXR = false;
    double temperature1 = 5000.0, temperature2 = 5000.0;
    float scaleX = 1.0f, scaleY = 1.0f;
    std::uint32_t maximum = 0;
    QByteArray cfaPattern;
    std::uint32_t cfaRepeatDim[2] = {0, 0};
    std::int32_t cfaLayout = 1;
    std::int32_t mosaicType = 0;
    std::vector<float> lensInfo;
    double whiteX = 0.3324, whiteY = 0.3474;
    std::vector<std::vector<std::int32_t>> histograms;
    std::vector<std::uint16_t> blackLevels;
    std::vector<double> asShotNeutral, autoNeutral, cameraWhite;
    std::vector<float> linearizationTable;
    std::vector<std::int32_t> defaultCropOrigin, defaultCropSize;
    MatrixDynamic<double> cameraToPCS;
    MatrixDynamic<double> colorMatrix1, colorMatrix2;
    const DataStorage::raw_1d_function* toneFunction;
    DataStorage::raw_1d_table toneCurve{4096};
    bool isFullColor = false;
    std::int32_t fujiWidth = 0;
    std::int32_t width = 0, height = 0;
    float pixelAspect = 1.0f;
    bool isRGBG = false;
    std::uint32_t dngVersion = 0;
    bool isRaf = false;
    bool isDirectRaf = false;
    bool isMonochrome = false;
};

// The colour description of a file: matrices, crop, camera matrix.
void FillCameraSensorWithExtendedData(CameraSensor& sensor, const LibRawView& raw);

bool ReadGMCYImage(CameraSensor& sensor, DataStorage::PixelPlane& plane, const LibRawView& raw);
bool ReadFullColorImage(CameraSensor& sensor, DataStorage::PixelPlane& plane, const LibRawView& raw);
// 'R' 0, 'G' 1, 'B' 2, 'E' 3; -1 (logged) for any other letter.
int color_num_by_char(char letter);

// The smallest bin at or below which 1/256 of total lies; 0 when none.
std::uint32_t BlackLevelFromHistogram(const std::vector<std::int32_t>& histogram, std::uint64_t total);
// Per histogram (at most four) the level 1/256 of its samples reach from
// the top, less its black level, relative to the brightest channel.
std::vector<double> EstimateAutoNeutral(const std::vector<std::vector<std::int32_t>>& histograms,
                                        const std::vector<std::uint16_t>& blackLevels);

// The temperature and tint fields' rounding: half away from zero, held to 16 bits.
std::uint16_t roundTemperature(double kelvin);
std::int16_t roundTint(double tint);

} // namespace Orvik::Document::FileFormat
