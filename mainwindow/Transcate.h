#pragma once
// The Lab copy's edge-preserving smoothing, run block by block on the plane
// form of the block driver (algorithms/MegatileProcessing.h).

#include "algorithms/MegatileProcessing.h"

#include <cstdint>
#include <vector>

namespace Orvik {

// Edge-preserving mean: a row pass then a column pass over a window of
// radius 6; a neighbour joins the mean only while its offset and colour
// difference together stay below Threshold (squared), so areas whose colours
// differ by Threshold or more never mix across their edge.
template <class T, int Threshold> class Transcate_PP : public MegatileProcessing<T, T> {
public:
    Transcate_PP(const DataStorage::PixelPlane* source, DataStorage::PixelPlane* destination,
                 DataStorage::ChannelSet channels, int channelCount);

    bool processMegatile(const Detail::RectT<int>& outer, const T* src, const Detail::RectT<int>& inner, T* dst,
                         DataStorage::ProgressData* progress) override;

    int radius() const { return m_radius; }

private:
    // Three 8-bit channels (the Lab and RGB copies): the same arithmetic on
    // planar rows, one window offset at a time, so the loops vectorise.
    bool processThree(const Detail::RectT<int>& outer, const T* src, const Detail::RectT<int>& inner, T* dst,
                      DataStorage::ProgressData* progress);
    void reserveWork(std::size_t elements);

    int m_radius;
    std::vector<std::int32_t> m_work; // the row-filtered block
    std::vector<std::int16_t> m_planes; // the source block, one plane per channel
};

// (sum + k / 2) / k for a window count k of 1..13 and a sum of at most 13
// samples of 0..255, as a multiply and shift; exact in that range (the
// tests check every case).
namespace Detail {
constexpr int kWindowMeanShift = 20;
constexpr std::int32_t windowReciprocal(int k)
{
    return k == 0 ? 0 : std::int32_t(((1 << kWindowMeanShift) + k - 1) / k);
}
inline constexpr std::int32_t kWindowReciprocals[14] = {
    windowReciprocal(0), windowReciprocal(1), windowReciprocal(2),  windowReciprocal(3),  windowReciprocal(4),
    windowReciprocal(5), windowReciprocal(6), windowReciprocal(7),  windowReciprocal(8),  windowReciprocal(9),
    windowReciprocal(10), windowReciprocal(11), windowReciprocal(12), windowReciprocal(13)};
} // namespace Detail

inline std::int32_t roundedWindowMean(std::int32_t sum, std::int32_t k)
{
    return std::int32_t((std::int64_t(sum + k / 2) * Detail::kWindowReciprocals[k]) >> Detail::kWindowMeanShift);
}

extern template class Transcate_PP<unsigned char, 75>;

} // namespace Orvik
