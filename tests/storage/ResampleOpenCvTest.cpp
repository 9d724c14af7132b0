// Channel scaling, block averages and halving against OpenCV's resize on the
// same data: pixel centres at +0.5, replicated edges, the same cubic kernel.
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

template <class T> constexpr int cvDepth()
{
    return std::is_same_v<T, std::uint8_t> ? CV_8U : std::is_same_v<T, std::uint16_t> ? CV_16U : CV_32F;
}

template <class T> constexpr int channelCode()
{
    return std::is_same_v<T, std::uint8_t> ? kTypeUInt8 : std::is_same_v<T, std::uint16_t> ? kTypeUInt16 : kTypeFloat;
}

// Random samples with a few hard edges, so a shifted or mirrored tap shows.
template <class T> cv::Mat randomMat(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    cv::Mat m(h, w, cvDepth<T>());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            T& e = m.at<T>(y, x);
            if constexpr (std::is_floating_point_v<T>)
                e = T(rng() % 10001) / T(10000);
            else
                e = T(rng() % (unsigned(std::numeric_limits<T>::max()) + 1u));
        }
    return m;
}

template <class T> DataChannel channelOf(const cv::Mat& m)
{
    DataChannel c(ISize{m.cols, m.rows}, channelCode<T>());
    setData(c, c.rect(), m.ptr<T>(0), unsigned(m.step));
    return c;
}

template <class T> cv::Mat matOf(const DataChannel& c)
{
    cv::Mat m(c.rect().height(), c.rect().width(), cvDepth<T>());
    getData(c, c.rect(), m.ptr<T>(0), unsigned(m.step));
    return m;
}

enum class Op { Nearest, Bilinear, Bicubic, Reduce };

int cvFlag(Op op)
{
    switch (op) {
    case Op::Nearest: return cv::INTER_NEAREST_EXACT;
    case Op::Bilinear: return cv::INTER_LINEAR;
    case Op::Bicubic: return cv::INTER_CUBIC;
    case Op::Reduce: break;
    }
    return cv::INTER_AREA;
}

// An enlargement by cubic convolution starts its first elements on the first
// source element instead of reaching before it; OpenCV reaches out to the
// replicated border there.
bool leadingCubicElement(int i, int srcSize, int dstSize)
{
    return (float(i) + 0.5f) * (float(srcSize) / float(dstSize)) - 0.5f < 0.0f;
}

// A nearest position halfway between two source elements takes the later
// one; OpenCV takes the earlier. Neither is nearer.
bool nearestTie(int i, int srcSize, int dstSize)
{
    const double s = (i + 0.5) * srcSize / dstSize - 0.5;
    return s - std::floor(s) == 0.5;
}

struct Case {
    Op op;
    ISize from, to;
};

template <class T> void compareWithOpenCv(const Case& c)
{
    const cv::Mat src = randomMat<T>(c.from.width, c.from.height, unsigned(c.from.width * 131 + c.to.height));
    const DataChannel s = channelOf<T>(src);
    DataChannel d(c.to, channelCode<T>());
    bool ok = false;
    switch (c.op) {
    case Op::Nearest: ok = d.resampleNearest(s, d.rect(), s.rect()); break;
    case Op::Bilinear: ok = d.resampleBilinear(s, d.rect(), s.rect()); break;
    case Op::Bicubic: ok = d.resampleBicubic(s, d.rect(), s.rect()); break;
    case Op::Reduce: ok = d.reduceAverage(s, d.rect(), s.rect()); break;
    }
    ASSERT_TRUE(ok);
    const cv::Mat got = matOf<T>(d);
    cv::Mat want;
    cv::resize(src, want, cv::Size(c.to.width, c.to.height), 0, 0, cvFlag(c.op));
    // OpenCV filters 8-bit data in fixed point and rounds halves to even;
    // its cubic floats are not limited to the unit range, and its positions
    // are in double precision where ours are single (a few 1e-5 of a step
    // at positions in the hundreds).
    const double tolerance = c.op == Op::Nearest                ? 0.0
                             : std::is_floating_point_v<T>      ? 5e-5
                             : std::is_same_v<T, std::uint16_t> ? 4.0
                                                                : 1.0;
    for (int y = 0; y < c.to.height; ++y)
        for (int x = 0; x < c.to.width; ++x) {
            if (c.op == Op::Bicubic && (leadingCubicElement(x, c.from.width, c.to.width) ||
                                        leadingCubicElement(y, c.from.height, c.to.height)))
                continue;
            if (c.op == Op::Nearest &&
                (nearestTie(x, c.from.width, c.to.width) || nearestTie(y, c.from.height, c.to.height)))
                continue;
            double w = double(want.at<T>(y, x));
            if constexpr (std::is_floating_point_v<T>)
                w = std::clamp(w, 0.0, 1.0);
            ASSERT_NEAR(double(got.at<T>(y, x)), w, tolerance)
                << "op " << int(c.op) << " " << c.from.width << "x" << c.from.height << " -> " << c.to.width << "x"
                << c.to.height << " at " << x << "," << y;
        }
}

const Case kCases[] = {
    // Shrinking, enlarging, the same size, whole factors, one-element images.
    {Op::Nearest, {100, 90}, {37, 41}},  {Op::Nearest, {31, 17}, {70, 50}},   {Op::Nearest, {64, 64}, {24, 40}},
    {Op::Nearest, {1, 1}, {5, 3}},       {Op::Bilinear, {100, 90}, {37, 41}}, {Op::Bilinear, {31, 17}, {70, 50}},
    {Op::Bilinear, {33, 33}, {33, 33}},  {Op::Bilinear, {80, 40}, {20, 10}},  {Op::Bilinear, {20, 10}, {80, 40}},
    {Op::Bilinear, {1, 1}, {5, 3}},      {Op::Bilinear, {7, 1}, {3, 4}},      {Op::Bilinear, {130, 70}, {129, 71}},
    {Op::Bicubic, {100, 90}, {37, 41}},  {Op::Bicubic, {31, 17}, {70, 50}},   {Op::Bicubic, {33, 33}, {33, 33}},
    {Op::Bicubic, {80, 40}, {20, 10}},   {Op::Bicubic, {20, 10}, {80, 40}},   {Op::Bicubic, {130, 70}, {129, 71}},
    {Op::Bicubic, {7, 1}, {3, 4}},       {Op::Bicubic, {2, 3}, {9, 1}},       {Op::Nearest, {7, 1}, {3, 4}},
    {Op::Reduce, {50, 1}, {1, 1}},       {Op::Bilinear, {10, 9}, {150, 140}}, {Op::Bicubic, {10, 9}, {150, 140}},
    {Op::Bicubic, {300, 260}, {70, 130}},
    {Op::Reduce, {90, 60}, {30, 20}},    {Op::Reduce, {128, 128}, {32, 64}},  {Op::Reduce, {200, 70}, {40, 70}},
};

} // namespace

TEST(ResampleOpenCv, ScalingMatchesResize)
{
    for (const Case& c : kCases) {
        compareWithOpenCv<std::uint8_t>(c);
        compareWithOpenCv<std::uint16_t>(c);
        compareWithOpenCv<float>(c);
    }
}

// Halving is OpenCV's area reduction by two; an odd last column or row
// averages its pairs and the odd corner is kept.
template <class T> void compareHalving(int w, int h)
{
    const cv::Mat src = randomMat<T>(w, h, unsigned(w * 7 + h));
    const DataChannel s = channelOf<T>(src);
    const ISize half{(w + 1) / 2, (h + 1) / 2};
    DataChannel d(half, channelCode<T>());
    ASSERT_TRUE(d.halveAverage(s, d.rect(), s.rect()));
    const cv::Mat got = matOf<T>(d);
    cv::Mat even;
    if (w > 1 && h > 1)
        cv::resize(src(cv::Rect(0, 0, w & ~1, h & ~1)), even, cv::Size(w / 2, h / 2), 0, 0, cv::INTER_AREA);
    // OpenCV's float mean of two is formed as a sum times a half, ours too.
    auto pair = [](double a, double b) {
        return std::is_floating_point_v<T> ? (a + b) * 0.5 : std::floor((a + b + 1) / 2);
    };
    const double tolerance = std::is_floating_point_v<T> ? 1e-6 : 0.0;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            double want;
            const bool lastX = 2 * x + 1 == w, lastY = 2 * y + 1 == h;
            if (!lastX && !lastY)
                want = double(even.at<T>(y, x));
            else if (lastX && lastY)
                want = double(src.at<T>(2 * y, 2 * x));
            else if (lastX)
                want = pair(src.at<T>(2 * y, 2 * x), src.at<T>(2 * y + 1, 2 * x));
            else
                want = pair(src.at<T>(2 * y, 2 * x), src.at<T>(2 * y, 2 * x + 1));
            ASSERT_NEAR(double(got.at<T>(y, x)), want, tolerance) << w << "x" << h << " at " << x << "," << y;
        }
}

TEST(ResampleOpenCv, HalvingMatchesAreaReduction)
{
    for (const ISize sz : {ISize{128, 64}, ISize{130, 66}, ISize{129, 65}, ISize{65, 130}, ISize{1, 1}, ISize{3, 200}}) {
        compareHalving<std::uint8_t>(sz.width, sz.height);
        compareHalving<std::uint16_t>(sz.width, sz.height);
        compareHalving<float>(sz.width, sz.height);
    }
}
