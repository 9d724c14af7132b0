#pragma once
// The demosaic and staggered-resampling kernels on rows of interleaved
// floats, free of planes and Qt: the plane passes (Demosaic.h) feed them
// through a RowStream, the tests and benchmarks feed them arrays. Each
// kernel streams over the image with a few rows of the width in memory and
// writes row y only after every row it still reads has been fetched, so
// reading and writing one plane in place is safe.

#include <cstdint>

namespace Orvik::Document::FileFormat {

// Rows of `channels` floats per pixel. rowDone is called once per written
// output row and may throw (cancellation).
class RowStream {
public:
    virtual ~RowStream() = default;
    virtual void read(int y, float* pixels) = 0;
    virtual void write(int y, const float* pixels) = 0;
    virtual void rowDone() {}
};

// The smallest planes each kernel develops; anything narrower or lower is
// left as it is.
constexpr int kBayerMinWidth = 4, kBayerMinHeight = 8;
constexpr int kXTransMinWidth = 8, kXTransMinHeight = 8;
constexpr int kStaggeredMinWidth = 4, kStaggeredMinHeight = 6;
constexpr int kGmcyMinSide = 2;

// Red, green, blue triples; pattern: 16 colour indices (0 red, 1 green,
// 2 blue) as 8 rows x 2 columns.
void demosaicBayerRows(RowStream& rows, int width, int height, const std::uint8_t* pattern);
// Red, green, blue triples; pattern: 36 colour indices as 6 x 6.
void demosaicXTransRows(RowStream& rows, int width, int height, const std::uint8_t* pattern);
// Red, green, blue triples of a staggered plane; pattern: 16 indices as 4 x 4.
void demosaicStaggeredRows(RowStream& rows, int width, int height, const std::uint8_t* pattern);
// Green, cyan, magenta, yellow quadruples; pattern: 16 indices as 8 x 2.
void demosaicGmcyRows(RowStream& rows, int width, int height, const std::uint8_t* pattern);

// The square grid of a demosaiced staggered plane.
struct StaggeredSize {
    int width = 0, height = 0;
};
StaggeredSize staggeredOutputSize(int width, int height);
// Reads `height` source rows of `width` triples from `source` and writes
// the output rows (staggeredOutputSize) of triples to `target`.
void resampleStaggeredRows(RowStream& source, RowStream& target, int width, int height);

} // namespace Orvik::Document::FileFormat
