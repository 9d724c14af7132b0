// Channel histograms against OpenCV's calcHist on the same planes, the
// alpha as mask.
#include "storage/DataChannel.h"
#include "storage/HistogramData.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kW = 300, kH = 200;

// T and code are given separately and must describe the same sample type, since the stride comes
// from T and the storage from code.
template <class T> DataChannel channelOf(const std::vector<T>& v, int code)
{
    DataChannel c(ISize{kW, kH}, code);
    setData(c, IRect(0, 0, kW, kH), v.data(), unsigned(kW * sizeof(T)));
    return c;
}

std::vector<unsigned char> alphaMask(std::mt19937& rng)
{
    std::vector<unsigned char> a(std::size_t(kW) * kH);
    // Three vertical bands: fully masked, random alpha 0 to 2, and opaque. The middle one shows
    // that an alpha of 1 counts as a whole pixel, as any nonzero mask value does in OpenCV.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            a[std::size_t(y) * kW + x] = x < 100 ? 0 : x < 200 ? static_cast<unsigned char>(rng() % 3) : 255;
    return a;
}

// OpenCV's counts of a channel into 256 bins of the given edges, masked.
std::vector<std::int32_t> calcHist(const cv::Mat& data, const cv::Mat& mask, float lo, float hi)
{
    cv::Mat hist;
    const int size = 256;
    const float range[] = {lo, hi};
    const float* ranges[] = {range};
    const int channel = 0;
    // The upper limit is exclusive in calcHist and samples outside the range are dropped, so hi
    // must lie above the largest sample.
    cv::calcHist(&data, 1, &channel, mask, hist, 1, &size, ranges, true, false);
    std::vector<std::int32_t> out(256);
    // The counts come back as floats; at most 60000 pixels stay far below 2^24, so each is exact.
    for (int i = 0; i < 256; ++i)
        out[std::size_t(i)] = std::int32_t(std::lround(hist.at<float>(i)));
    return out;
}

template <class T>
void compareRgb(const std::vector<std::vector<T>>& rgb, int code, const std::vector<unsigned char>& alpha, int cvType,
                float hi)
{
    PixelPlane plane;
    for (int c = 0; c < 3; ++c)
        plane.setChannel(2 + c, channelOf(rgb[std::size_t(c)], code));
    plane.setChannel(13, channelOf(alpha, kTypeUInt8));
    HistogramData h;
    h.setChannels(ChannelSet((1u << 2) | (1u << 3) | (1u << 4)));
    h.compute(plane, nullptr);
    // The Mat wraps the vector's memory without copying, so the vector must outlive it. The cast
    // is needed because the constructor takes a non-const pointer; calcHist only reads.
    const cv::Mat mask(kH, kW, CV_8U, const_cast<unsigned char*>(alpha.data()));
    for (int c = 0; c < 3; ++c) {
        const cv::Mat data(kH, kW, cvType, const_cast<T*>(rgb[std::size_t(c)].data()));
        EXPECT_EQ(h.channel(c).bins, calcHist(data, mask, 0.0f, hi)) << "channel " << c;
    }
}

} // namespace

TEST(HistogramOpenCv, EightBitEqualsCalcHist)
{
    std::mt19937 rng(1);
    std::vector<std::vector<unsigned char>> rgb(3, std::vector<unsigned char>(std::size_t(kW) * kH));
    for (auto& ch : rgb)
        for (auto& s : ch)
            s = static_cast<unsigned char>(rng());
    // An upper limit of 256 makes each bin one value wide and keeps 255 inside.
    compareRgb(rgb, kTypeUInt8, alphaMask(rng), CV_8U, 256.0f);
}

TEST(HistogramOpenCv, SixteenBitEqualsCalcHistWithEdgesOf257)
{
    std::mt19937 rng(2);
    std::vector<std::vector<unsigned short>> rgb(3, std::vector<unsigned short>(std::size_t(kW) * kH));
    for (auto& ch : rgb)
        for (auto& s : ch)
            s = static_cast<unsigned short>(rng());
    // Bin k holds 257·k .. 257·k + 256; 65535 alone reaches 255.
    compareRgb(rgb, kTypeUInt16, alphaMask(rng), CV_16U, 257.0f * 256.0f);
}

TEST(HistogramOpenCv, FloatAwayFromBinEdgesEqualsCalcHist)
{
    std::mt19937 rng(3);
    std::vector<std::vector<float>> rgb(3, std::vector<float>(std::size_t(kW) * kH));
    for (auto& ch : rgb)
        for (auto& s : ch) {
            // Draws again when a sample lies within 0.0255 of a bin edge, on the scale of 255,
            // because the two sides may round differently there. This also rejects 0.
            do
                s = float(rng() % 1000000) / 1000000.0f;
            while (std::abs(s * 255.0f - std::round(s * 255.0f)) < 1e-4f * 255.0f);
        }
    // The limit 256/255 makes each bin 1/255 wide, matching a scale by 255 with truncation.
    compareRgb(rgb, kTypeFloat, alphaMask(rng), CV_32F, 256.0f / 255.0f);
}
