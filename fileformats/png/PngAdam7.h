#pragma once
// The seven Adam7 passes: start column and row, column and row steps.

namespace Orvik::Document::FileFormat::PngAdam7 {

constexpr int kX0[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kDx[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kY0[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kDy[7] = {8, 8, 8, 4, 4, 2, 2};
// Rows per bulk copy between a plane and the row buffers.
constexpr int kBand = 64;

} // namespace Orvik::Document::FileFormat::PngAdam7
