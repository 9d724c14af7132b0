// The disc operations against OpenCV's dilate and erode with the polygon's
// exact offset set as kernel and repeated edges.
#include "MorphologyFixtures.h"

#include "platform/Sanitizers.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

using namespace MorphologyTest;

namespace {

// Turns the offset set into a square OpenCV kernel. Offsets run from -hw to hw, so adding hw makes
// them indices from 0, and offset (0, 0) lands on the middle cell, which cv::Point(-1, -1) selects
// as the anchor.
cv::Mat kernelOf(int radius)
{
    // The polygon can reach further than its radius: radius 20 has half width 21, so the kernel is
    // 43 cells wide. Sized by the radius, it would have no cell for offset -21.
    const int hw = polygonHalfWidth(discDecomposition(radius));
    cv::Mat k = cv::Mat::zeros(2 * hw + 1, 2 * hw + 1, CV_8U);
    for (const auto& [x, y] : polygonOffsets(radius))
        k.at<unsigned char>(y + hw, x + hw) = 1;
    return k;
}

// A mismatch ends this helper only, because ASSERT_EQ returns from the function it stands in. The
// calling loops go on to the next radius or image.
template <class T> void compare(int w, int h, const std::vector<T>& v, int radius, bool dilate)
{
    const DataChannel src = channelOf(w, h, v);
    DataChannel dst(ISize{w, h}, typeCode<T>());
    if (dilate)
        dilateCircle(radius, src, dst, Region(src.rect()), nullptr);
    else
        erodeCircle(radius, src, dst, Region(src.rect()), nullptr);
    const auto got = samplesOf<T>(dst);
    // The Mat uses v's memory without a copy. The const_cast is only for its constructor, as the
    // results go to ref. The sample size picks the depth, so a four-byte T has to be float.
    const cv::Mat in(h, w, sizeof(T) == 1 ? CV_8U : sizeof(T) == 2 ? CV_16U : CV_32F, const_cast<T*>(v.data()));
    cv::Mat ref;
    const cv::Mat k = kernelOf(radius);
    if (dilate)
        cv::dilate(in, ref, k, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    else
        cv::erode(in, ref, k, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    const int hw = polygonHalfWidth(discDecomposition(radius));
    // Only samples whose whole polygon lies inside the channel are compared, so the treatment of
    // edges plays no part. A channel no larger than 2 * hw either way would compare nothing.
    for (int y = hw; y < h - hw; ++y)
        for (int x = hw; x < w - hw; ++x)
            ASSERT_EQ(got[std::size_t(y) * w + x], ref.at<T>(y, x))
                << "at " << x << "," << y << " radius " << radius << (dilate ? " dilate" : " erode");
}

} // namespace

TEST(DiscMorphologyOpenCv, EqualsDilateAndErodeWithTheOffsetSet)
{
    const int w = 190, h = 170;
    const auto alpha = alphaLike(w, h, 7);
    std::mt19937 rng(9);
    std::vector<float> noise(alpha.size());
    for (float& s : noise)
        s = float(rng() % 1000) / 999.0f;
    // The cast truncates, so adding 0.5 rounds to the nearest value: 0.5 becomes 128, and 1.0
    // gives 255.5, which still fits as 255.
    const auto to8 = [](const std::vector<float>& f) {
        std::vector<unsigned char> b(f.size());
        for (std::size_t i = 0; i < f.size(); ++i)
            b[i] = static_cast<unsigned char>(f[i] * 255.0f + 0.5f);
        return b;
    };
    const auto alpha8 = to8(alpha), noise8 = to8(noise);
    std::vector<unsigned short> noise16(noise.size());
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise16[i] = static_cast<unsigned short>(noise[i] * 65535.0f + 0.5f);
    // Under the sanitizers every fifth radius; the optimised run takes them all.
    constexpr int kRadiusStep = ORVIK_ASAN || ORVIK_TSAN ? 5 : 1;
    for (int r = 1; r <= 60; r += kRadiusStep) {
        // Keeps more than ten rows and columns to compare. With height 170 the limit is 160, and
        // radius 60 needs 120.
        if (polygonHalfWidth(discDecomposition(r)) * 2 >= std::min(w, h) - 10)
            break;
        for (const bool dilate : {true, false}) {
            compare(w, h, alpha8, r, dilate);
            compare(w, h, noise8, r, dilate);
            compare(w, h, alpha, r, dilate);
            compare(w, h, noise, r, dilate);
            compare(w, h, noise16, r, dilate);
        }
    }
}

TEST(DiscMorphologyOpenCv, OneWideBlockOf1535)
{
    // 1535 is the widest extent that is still a single block; 1536 would split into two of 768.
    const int w = 1535, h = 60;
    const auto alpha = alphaLike(w, h, 4);
    for (const int r : {1, 7, 20})
        for (const bool dilate : {true, false})
            compare(w, h, alpha, r, dilate);
}

TEST(DiscMorphologyOpenCv, ARegionGetsTheWholeChannelsResultAndNothingBeyond)
{
    // Two rectangles far apart: the run's extent is two blocks across, each
    // holding one of them. Their samples get the result, the rest of the
    // destination keeps what it held.
    const int w = 1800, h = 48;
    std::vector<unsigned char> v = sparseSamples(w, h, 21, 12);
    // Together they span columns 20 to 1780, 1760 in all, hence two blocks of 880. The second
    // starts at row 5, so with a half width of 9 its polygons reach row -4, where the reference
    // repeats row 0.
    const IRect parts[] = {IRect(20, 12, 200, 30), IRect(1600, 5, 1780, 20)};
    Region area;
    for (const IRect& p : parts)
        area.add(p);
    const int r = 9;
    const DataChannel src = channelOf(w, h, v);
    DataChannel dst = channelOf(w, h, std::vector<unsigned char>(v.size(), 7));
    dilateCircle(r, src, dst, area, nullptr);
    const auto got = samplesOf<unsigned char>(dst);
    const cv::Mat in(h, w, CV_8U, v.data());
    cv::Mat ref;
    cv::dilate(in, ref, kernelOf(r), cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inside = false;
            for (const IRect& p : parts)
                inside = inside || (x >= p.left && x < p.right && y >= p.top && y < p.bottom);
            ASSERT_EQ(got[std::size_t(y) * w + x], inside ? ref.at<unsigned char>(y, x) : 7)
                << "at " << x << "," << y;
        }
}

namespace {

// In place, as the layer effects run it, over a channel two blocks wide.
template <class T> void compareInPlaceOverTwoBlocks(const std::vector<T>& v, int w, int h, int radius, bool dilate)
{
    // Source and destination are one channel, while the reference is computed from v, the samples
    // before the run. A block that read its neighbour's finished result instead of the original
    // samples could differ beside the seam.
    DataChannel ch = channelOf(w, h, v);
    if (dilate)
        dilateCircle(radius, ch, ch, Region(ch.rect()), nullptr);
    else
        erodeCircle(radius, ch, ch, Region(ch.rect()), nullptr);
    const auto got = samplesOf<T>(ch);
    // There is no 8-bit case here: T has to be a 16-bit type or float.
    const cv::Mat in(h, w, sizeof(T) == 2 ? CV_16U : CV_32F, const_cast<T*>(v.data()));
    cv::Mat ref;
    if (dilate)
        cv::dilate(in, ref, kernelOf(radius), cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    else
        cv::erode(in, ref, kernelOf(radius), cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    const int hw = polygonHalfWidth(discDecomposition(radius));
    for (int y = hw; y < h - hw; ++y)
        for (int x = hw; x < w - hw; ++x)
            ASSERT_EQ(got[std::size_t(y) * w + x], ref.at<T>(y, x))
                << "at " << x << "," << y << " radius " << radius << (dilate ? " dilate" : " erode");
}

} // namespace

TEST(DiscMorphologyOpenCv, FloatAndDeepChannelsInPlaceAcrossTheBlockSeam)
{
    // 1600 wide: blocks of 800. Noise on a uniform ground in columns
    // [from, to), ending or starting just out of the other block's reach
    // (that block is copied) or just inside it (computed).
    struct Layout {
        int from, to;
    };
    const int w = 1600, h = 64;
    std::mt19937 rng(12);
    std::vector<float> noise(std::size_t(w) * h);
    for (float& s : noise)
        s = float(rng() % 4096) / 4095.0f;
    // Under the sanitizers one radius whose polygon reaches past it.
    const std::vector<int> radii = ORVIK_ASAN || ORVIK_TSAN ? std::vector<int>{20} : std::vector<int>{9, 20, 26};
    for (const int r : radii) {
        const int hw = polygonHalfWidth(discDecomposition(r));
        // With hw 9, noise up to column 790 stays out of reach of column 800, which reads from 791
        // on; one column more and the right block must be computed. Likewise noise from 809 is out
        // of reach of column 799, and noise from 808 is not.
        for (const Layout& l :
             {Layout{0, 800 - hw}, Layout{0, 800 - hw + 1}, Layout{800 + hw, w}, Layout{800 + hw - 1, w}}) {
            std::vector<float> f(noise.size(), 0.375f);
            for (int y = 0; y < h; ++y)
                for (int x = l.from; x < l.to; ++x)
                    f[std::size_t(y) * w + x] = noise[std::size_t(y) * w + x];
            std::vector<unsigned short> deep(f.size());
            for (std::size_t i = 0; i < f.size(); ++i)
                deep[i] = static_cast<unsigned short>(f[i] * 65535.0f + 0.5f);
            for (const bool dilate : {true, false}) {
                compareInPlaceOverTwoBlocks(f, w, h, r, dilate);
                compareInPlaceOverTwoBlocks(deep, w, h, r, dilate);
            }
        }
    }
}
