#pragma once
// Room for a run of n value-initialised objects: on the stack up to N, on
// the heap beyond. Halving and tile-run calls come by the thousand in a
// pyramid, mostly over a few tiles each.

#include <cstddef>
#include <memory>

namespace Orvik::DataStorage {

template <class T, std::size_t N> class RunBuffer {
public:
    explicit RunBuffer(std::size_t n) : heap_(n > N ? new T[n]() : nullptr) {}
    RunBuffer(const RunBuffer&) = delete;
    RunBuffer& operator=(const RunBuffer&) = delete;
    T* data() { return heap_ ? heap_.get() : local_; }
    T& operator[](std::size_t i) { return data()[i]; }

private:
    T local_[N]{};
    std::unique_ptr<T[]> heap_;
};

} // namespace Orvik::DataStorage
