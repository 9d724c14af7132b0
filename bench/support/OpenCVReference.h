#pragma once
// The outside reference of the pixel benchmarks: OpenCV on the same data,
// on one thread or on all. Only built where OpenCV was found
// (ORVIK_BENCH_OPENCV); the benchmarks of our own paths never need it.

#ifdef ORVIK_BENCH_OPENCV

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <opencv2/core.hpp>

namespace Orvik::Bench {

// OpenCV's own thread count for a scope: 1, or every processor.
class OpenCVThreads {
public:
    explicit OpenCVThreads(bool single) : saved_(cv::getNumThreads())
    {
        cv::setNumThreads(single ? 1 : cv::getNumberOfCPUs());
    }
    ~OpenCVThreads() { cv::setNumThreads(saved_); }

private:
    int saved_;
};

// The channel's samples as a matrix of one channel (8-bit or float).
inline cv::Mat matOf(const DataStorage::DataChannel& ch)
{
    cv::Mat m(ch.height(), ch.width(), ch.type() == -1 ? CV_8UC1 : CV_32FC1);
    DataStorage::getData(ch, ch.rect(), m.data, unsigned(m.step));
    return m;
}

} // namespace Orvik::Bench

#endif
