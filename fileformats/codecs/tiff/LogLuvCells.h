#pragma once
// The LogLuv chroma cell table (see LogLuvCells.cpp for its origin).

#include <cstdint>

namespace Orvik::Document::FileFormat::Codecs::SGILog {

struct CellRow {
    float uStart;
    std::int16_t cells;
    std::int16_t before;
};

constexpr int kCellRowCount = 163;
constexpr int kCellCount = 16289;
extern const CellRow kCellRows[kCellRowCount];

} // namespace Orvik::Document::FileFormat::Codecs::SGILog
