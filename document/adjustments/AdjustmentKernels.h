#pragma once
// The per-tile operations of the levels, curves and brightness-contrast
// adjustments, one class template each over the element type; each type's
// source instantiates them.

#include "document/adjustments/AdjustmentSupport.h"
#include "processing/BaseDataProcessing.h"
#include "processing/CurvesLUT.h"
#include "processing/LevelsLUT.h"

namespace Orvik::Document {

// Maps every element through a levels table the caller keeps alive.
template <class T> class LevelsProcessing final : public DataStorage::BaseDataProcessing {
public:
    explicit LevelsProcessing(const DataStorage::LevelsLUT<T>& lut);
    int getArgType(int i) const override { return i < 2 ? AdjustmentSupport::typeCode<T>() : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

private:
    const DataStorage::LevelsLUT<T>* lut_;
    // 16-bit: the lookup of every sample value, built once per channel.
    std::vector<T> full_;
};

// Maps every element through a curve table the caller keeps alive.
template <class T> class CurvesProcessing final : public DataStorage::BaseDataProcessing {
public:
    explicit CurvesProcessing(const DataStorage::CurvesLUT<T>& lut);
    int getArgType(int i) const override { return i < 2 ? AdjustmentSupport::typeCode<T>() : 0; }
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

private:
    const DataStorage::CurvesLUT<T>* lut_;
    // 16-bit: the lookup of every sample value, built once per channel.
    std::vector<T> full_;
};

// gain × x + offset, saturated to the sample range.
template <class T> class ProcessingBrightnessContrast final : public DataStorage::BaseDataProcessing {
public:
    ProcessingBrightnessContrast(float gain, float offset);
    int getArgType(int) const override { return AdjustmentSupport::typeCode<T>(); }
    bool hasShortcut() const override { return true; }
    int checkConstant2(const void* u1) override;
    void process2(void* dst, const void* s1, const ISize& size, int tile) override;

private:
    float gain_;
    float offset_;
    // Integer samples: the result of every input value.
    std::vector<T> table_;
};

// The brightness-contrast operation for an element type; null for types without one.
DataStorage::ProcessingPtr createBrightnessContrast(int type, float gain, float offset);

} // namespace Orvik::Document
