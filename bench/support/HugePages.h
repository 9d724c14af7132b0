#pragma once
// Peers' buffers on the pages our tile storage takes (2 MiB, asked for with
// madvise): on 4 KiB pages pixman's OVER of 4096² ran 1.6x slower, and a
// figure beside ours measured the pages, not the code.

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace Orvik::Bench {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

inline void* hugeAlloc(std::size_t bytes)
{
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded ? rounded : kHugePage);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

struct HugeFree {
    void operator()(void* p) const { std::free(p); }
};

// n values of T, each set to fill.
template <class T>
class HugeArray {
public:
    explicit HugeArray(std::size_t n, T fill = T()) : n_(n), p_(static_cast<T*>(hugeAlloc(n * sizeof(T))))
    {
        for (std::size_t i = 0; i < n; ++i)
            p_.get()[i] = fill;
    }
    T* data() { return p_.get(); }
    const T* data() const { return p_.get(); }
    std::size_t size() const { return n_; }
    T& operator[](std::size_t i) { return p_.get()[i]; }

private:
    std::size_t n_;
    std::unique_ptr<T, HugeFree> p_;
};

} // namespace Orvik::Bench
