#pragma once
// The per-sample steps of raw development as pixel operations (linearise,
// white balance, tone curve, output gamma) and the plane-wide passes that
// run them over every colour channel. Tables replace every power or curve
// evaluation per sample.

#include "color/raw/RawColorSpaces.h"
#include "processing/BaseDataProcessing.h"

#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class CameraSensor;

// d = max(table[clamped s] - black, 0); N is the source's element type.
template <int N> class ProcessingLinearize : public DataStorage::BaseDataProcessing {
public:
    ProcessingLinearize(const std::vector<float>* table, float black, float gain = 1.0f)
        : table(table), black(black), gain(gain)
    {
    }
    int getArgType(int i) const override { return i == 0 ? -3 : i == 1 ? N : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

    const std::vector<float>* table;
    float black;
    // 1 / (1 - black): the white level lands on 1 above any black.
    float gain;
};

class ProcessingWhiteBalance : public DataStorage::BaseDataProcessing {
public:
    explicit ProcessingWhiteBalance(float factor) : factor(factor) {}
    int getArgType(int i) const override { return i < 2 ? -3 : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

    float factor;
};

class ProcessingToneCurve : public DataStorage::BaseDataProcessing {
public:
    explicit ProcessingToneCurve(const DataStorage::raw_1d_table* table) : table(table) {}
    int getArgType(int i) const override { return i < 2 ? -3 : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

    const DataStorage::raw_1d_table* table;
};

// 16-bit from float through a 4096-step table of the encoding.
class ProcessingGamma : public DataStorage::BaseDataProcessing {
public:
    explicit ProcessingGamma(const DataStorage::raw_1d_function& f) { table.Fill(f); }
    int getArgType(int i) const override { return i == 0 ? -2 : i == 1 ? -3 : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

    DataStorage::raw_1d_table table{4096};
};

void SetToneCurve(DataStorage::PixelPlane& plane, const DataStorage::raw_1d_table& table,
                  DataStorage::ProgressData* progress);
// Multiply (divide) colour channel k by multipliers[k]; planes of more than
// four colour channels are left alone.
void ApplyWhiteBalance(DataStorage::PixelPlane& plane, const float* multipliers, DataStorage::ProgressData* progress);
void RemoveWhiteBalance(DataStorage::PixelPlane& plane, const float* multipliers, DataStorage::ProgressData* progress);

// The sensor's samples to linear float with the black levels removed; the
// j-th colour channel takes the j-th black level (0 when there is none).
void LinearizeRawPlane(const CameraSensor& sensor, DataStorage::PixelPlane& plane,
                       DataStorage::ProgressData* progress);
// The developed float plane to 16 bits through the encoding curve; alpha opaque.
void SetRawGamma(DataStorage::PixelPlane& plane, const DataStorage::raw_1d_function& function,
                 DataStorage::ProgressData* progress);

} // namespace Orvik::Document::FileFormat
