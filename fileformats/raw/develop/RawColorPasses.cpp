// The three matrix passes after demosaicing: the highlight roll-off (in
// ProPhoto, written back in camera space), camera to ProPhoto and ProPhoto
// to sRGB. Each walks the plane tile by tile, a whole tile as one run of
// 64 x 64 floats, and stops between tiles when the job is cancelled.

#include "color/raw/RawColorSpaces.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <array>

namespace Orvik::Document::FileFormat {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Tile numbers and the row stride inside a tile are both derived from this, so it has to equal the
// tile side used by the plane.
constexpr int kTile = 64;

using Coefficients = std::array<float, 12>;

// Stores three rows of four. Entries the matrix lacks stay 0, so a three-column matrix has an
// empty fourth column, and anything beyond 3 x 4 is dropped.
Coefficients toFloats(const MatrixDynamic<double>& m)
{
    Coefficients c{};
    for (int r = 0; r < m.rows && r < 3; ++r)
        for (int k = 0; k < m.cols && k < 4; ++k)
            c[std::size_t(r * 4 + k)] = float(m[r][k]);
    return c;
}

// Only ids 1 to 12 count, and the passes choose their three or four colour path by this number.
int colourChannelCount(const PixelPlane& plane)
{
    int n = 0;
    for (int id = 1; id <= 12; ++id)
        n += plane.hasChannel(id) ? 1 : 0;
    return n;
}

// walkTiles reinterprets tile data as float without checking, so a pass has to make sure of
// presence and type here first.
bool allFloat(const PixelPlane& plane, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (!plane.hasChannel(id) || plane.getChannelType(id) != -3)
            return false;
    return true;
}

// Runs kernel(in, out, count) over every tile of source's rectangle:
// inputs from the source ids of source, outputs to the target ids of
// target (the same plane for in-place passes). An id in both lists of one
// plane is attached once, for writing.
template <class Kernel>
void walkTiles(const PixelPlane& source, std::initializer_list<int> sourceIds, PixelPlane& target,
               std::initializer_list<int> targetIds, ProgressData* progress, Kernel&& kernel)
{
    const bool inPlace = &source == &target;
    std::vector<DataChannel*> outs;
    for (int id : targetIds)
        outs.push_back(target.getWritableChannel(id));
    std::vector<const DataChannel*> ins;
    for (int id : sourceIds)
        ins.push_back(source.getChannel(id));
    const int w = source.width(), h = source.height();
    // Rounded up so that partial tiles at the right and bottom are visited: a width of 100 gives
    // two tiles, the second 36 pixels wide.
    const int tilesX = (w + kTile - 1) / kTile, tilesY = (h + kTile - 1) / kTile;
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(tilesX * tilesY);
    std::vector<DataChannel::TileReadWrite> writers;
    for (DataChannel* c : outs)
        writers.emplace_back(c, -1);
    std::vector<DataChannel::TileReadOnly> readers;
    for (const DataChannel* c : ins)
        readers.emplace_back(c, -1);
    // Room for four inputs and four outputs, the limit for both id lists. Entries without a
    // channel stay null and are passed on as null.
    const float* in[4] = {};
    float* out[4] = {};
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            if (progress)
                progress->step();
            const int tile = ty * tilesX + tx;
            // Writers move to the tile before the inputs are resolved, because a shared input
            // takes its pointer from the writer.
            for (auto& writer : writers)
                writer.switchTo(tile);
            for (std::size_t k = 0; k < ins.size(); ++k) {
                const int* ids = std::data(targetIds);
                int shared = -1;
                if (inPlace)
                    for (std::size_t j = 0; j < targetIds.size(); ++j)
                        if (ids[j] == std::data(sourceIds)[k])
                            shared = int(j);
                // Here input and output are the same memory. A kernel must therefore load all
                // components of a pixel before it stores the first result.
                if (shared >= 0) {
                    in[k] = reinterpret_cast<const float*>(writers[std::size_t(shared)].data());
                } else {
                    readers[k].switchTo(tile);
                    in[k] = reinterpret_cast<const float*>(readers[k].data());
                }
            }
            for (std::size_t k = 0; k < outs.size(); ++k)
                out[k] = reinterpret_cast<float*>(writers[k].data());
            const int cw = std::min(kTile, w - tx * kTile), ch = std::min(kTile, h - ty * kTile);
            // A full tile is contiguous and runs as 4096 values. In an edge tile the rows still
            // lie 64 floats apart, so each is passed separately and the kernel never sees the
            // padding.
            if (cw == kTile && ch == kTile) {
                kernel(in, out, kTile * kTile);
            } else {
                for (int r = 0; r < ch; ++r) {
                    const float* rowIn[4];
                    float* rowOut[4];
                    for (int k = 0; k < 4; ++k) {
                        rowIn[k] = in[k] ? in[k] + r * kTile : nullptr;
                        rowOut[k] = out[k] ? out[k] + r * kTile : nullptr;
                    }
                    kernel(rowIn, rowOut, cw);
                }
            }
            // Tested after the kernel, so a tile is always finished once begun. An in-place pass
            // that is cancelled leaves the earlier tiles converted and the later ones as they
            // were.
            if (progress && progress->isCancelled())
                return;
        }
}

template <class Kernel>
void walkInPlace(PixelPlane& plane, std::initializer_list<int> ids, ProgressData* progress, Kernel&& kernel)
{
    walkTiles(plane, ids, plane, ids, progress, std::forward<Kernel>(kernel));
}

} // namespace

// Planes without exactly three colour channels, or with one of them not float, are left unchanged.
void HighlightPass(const CameraSensor& sensor, PixelPlane& plane, ProgressData* progress)
{
    if (colourChannelCount(plane) != 3 || !allFloat(plane, {2, 3, 4}))
        return;
    // Camera to ProPhoto by way of XYZ; the inverse brings the adjusted colour back, so the plane
    // stays in camera space for the next pass.
    const MatrixDynamic<double> c = DataStorage::ColorSpace_ProPhoto::Instance().fromXYZ * sensor.cameraToPCS;
    const Coefficients m = toFloats(c);
    const Coefficients inv = toFloats(Invert(c));
    walkInPlace(plane, {2, 3, 4}, progress, [&](const float* const* in, float* const* out, int n) {
        for (int i = 0; i < n; ++i) {
            const float r = in[0][i], g = in[1][i], b = in[2][i];
            const float s = g * g + r * r + b * b;
            // Written as a negated test so that NaN is skipped too. Skipping leaves the pixel as
            // it is only because the pass works in place.
            if (!(s > 1.5f))
                continue;
            // At the threshold t is 0, green is unchanged and k is 1, so there is no visible step.
            // For r = g = b = 1, s is 3, t is 1.5, green becomes 2 and k about 0.47.
            const float t = s - 1.5f;
            const float g2 = g * (1.0f + t / 1.5f);
            const float k = 1.0f / (1.0f + 0.5f * t * t);
            float p[3];
            // Shrinks the distance of each component from 4 by k: a component of 3 with k = 0.47
            // becomes 3.53. As t grows k nears 0 and all three approach 4, which makes the colour
            // neutral.
            for (int j = 0; j < 3; ++j)
                p[j] = 4.0f - (4.0f - (m[j * 4] * r + m[j * 4 + 1] * g2 + m[j * 4 + 2] * b)) * k;
            for (int j = 0; j < 3; ++j)
                out[j][i] = inv[j * 4] * p[0] + inv[j * 4 + 1] * p[1] + inv[j * 4 + 2] * p[2];
        }
    });
}

// The number of colour channels selects the path; with any count other than three or four the
// plane is not touched.
void ToProPhoto(PixelPlane& plane, const MatrixDynamic<double>& cameraToPCS, ProgressData* progress)
{
    const MatrixDynamic<double> c = DataStorage::ColorSpace_ProPhoto::Instance().fromXYZ * cameraToPCS;
    const Coefficients m = toFloats(c);
    const int colours = colourChannelCount(plane);
    if (colours == 3) {
        if (!allFloat(plane, {2, 3, 4}))
            return;
        walkInPlace(plane, {2, 3, 4}, progress, [&](const float* const* in, float* const* out, int n) {
            for (int i = 0; i < n; ++i) {
                const float r = in[0][i], g = in[1][i], b = in[2][i];
                for (int j = 0; j < 3; ++j)
                    out[j][i] = m[j * 4] * r + m[j * 4 + 1] * g + m[j * 4 + 2] * b;
            }
        });
    } else if (colours == 4) {
        if (!allFloat(plane, {3, 5, 6, 7}))
            return;
        PixelPlane target(DataStorage::ChannelSet(0x201Cu), -3, plane.size());
        // The order of the source ids is the column order of the matrix: channel 3 meets the first
        // column, channel 7 the fourth.
        walkTiles(plane, {3, 5, 6, 7}, target, {2, 3, 4}, progress,
                  [&](const float* const* in, float* const* out, int n) {
                      for (int i = 0; i < n; ++i) {
                          const float v[4] = {in[0][i], in[1][i], in[2][i], in[3][i]};
                          for (int j = 0; j < 3; ++j)
                              out[j][i] = m[j * 4] * v[0] + m[j * 4 + 1] * v[1] + m[j * 4 + 2] * v[2] +
                                          m[j * 4 + 3] * v[3];
                      }
                  });
        // The caller's plane takes over the new channels, and the old ones go with the local plane
        // at the end of the block.
        plane.swap(target);
    }
}

void FromProPhoto(PixelPlane& plane, ProgressData* progress)
{
    if (!allFloat(plane, {2, 3, 4}))
        return;
    // Both spaces are joined through XYZ into one matrix, so each pixel needs a single
    // multiplication.
    const MatrixDynamic<double> s =
        DataStorage::ColorSpace_sRGB::Instance().fromXYZ * DataStorage::ColorSpace_ProPhoto::Instance().toXYZ;
    const Coefficients m = toFloats(s);
    walkInPlace(plane, {2, 3, 4}, progress, [&](const float* const* in, float* const* out, int n) {
        for (int i = 0; i < n; ++i) {
            const float r = in[0][i], g = in[1][i], b = in[2][i];
            for (int j = 0; j < 3; ++j) {
                // Values outside the range are cut per component: 1.2 becomes 1 and -0.1 becomes
                // 0.
                const float v = m[j * 4] * r + m[j * 4 + 1] * g + m[j * 4 + 2] * b;
                // NaN compares false both ways and gives 0.
                out[j][i] = v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f;
            }
        }
    });
}

} // namespace Orvik::Document::FileFormat
