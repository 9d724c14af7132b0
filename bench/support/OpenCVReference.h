#pragma once
// The outside reference of the pixel benchmarks: OpenCV on the same data,
// on one thread or on all. Only built where OpenCV was found
// (ORVIK_BENCH_OPENCV); the benchmarks of our own paths never need it.

#ifdef ORVIK_BENCH_OPENCV

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "support/HugePages.h"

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

// Matrices made in a scope (by the benchmark or inside OpenCV) on huge
// pages, as our planes' tiles are; only where the figure beside is ours on
// tile storage.
class HugeMats : public cv::MatAllocator {
public:
    HugeMats() : saved_(cv::Mat::getDefaultAllocator()) { cv::Mat::setDefaultAllocator(this); }
    ~HugeMats() override { cv::Mat::setDefaultAllocator(saved_); }
    HugeMats(const HugeMats&) = delete;
    HugeMats& operator=(const HugeMats&) = delete;

    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP)
                    total = step[i];
                else
                    step[i] = total;
            }
            total *= size_t(sizes[i]);
        }
        auto* u = new cv::UMatData(this);
        u->data = u->origdata = data0 ? static_cast<uchar*>(data0) : static_cast<uchar*>(hugeAlloc(total));
        u->size = total;
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }
    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }
    void deallocate(cv::UMatData* u) const override
    {
        if (!u)
            return;
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            HugeFree()(u->origdata);
        delete u;
    }

private:
    cv::MatAllocator* saved_;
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
