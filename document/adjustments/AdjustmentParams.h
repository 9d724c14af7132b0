#pragma once
// The per-channel parameters of the levels and curves adjustments, and the
// tests that tell whether they change anything. Plain values: the
// adjustments themselves keep one record per channel.

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvik::Document {

struct LevelsParams {
    float SrcDark = 0.f;
    float SrcLight = 1.f;
    float Gamma = 1.f;
    float DstDark = 0.f;
    float DstLight = 1.f;

    // 0, 1, 1, 0, 1 within 1e-6: the channel passes unchanged.
    bool isDefault() const;
};

struct CurvesParams {
    // 0: the sampled table is the curve; otherwise the control points are.
    std::int32_t mode = 1;
    std::vector<std::pair<float, float>> points;
    std::vector<float> table;

    // The curve maps every value to itself.
    bool isIdentity() const;
};

} // namespace Orvik::Document
