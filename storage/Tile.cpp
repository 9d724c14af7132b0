#include "storage/Tile.h"

#include "platform/Sanitizers.h"

#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <vector>

namespace Orvik::DataStorage {

namespace {

constexpr std::align_val_t kTileAlign{64};

bool equalWords(const std::uint8_t* data, std::size_t words, std::uint32_t first)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // 64 bytes a step: a uniform tile is read whole on every probe.
    const __m128i f = _mm_set1_epi32(int(first));
    for (; i + 16 <= words; i += 16) {
        const auto* p = reinterpret_cast<const __m128i*>(data + 4 * i);
        const __m128i e = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p), f), _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), f)),
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p + 2), f), _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), f)));
        if (_mm_movemask_epi8(e) != 0xFFFF)
            return false;
    }
#endif
    for (; i < words; ++i) {
        std::uint32_t w;
        std::memcpy(&w, data + 4 * i, 4);
        if (w != first)
            return false;
    }
    return true;
}

// Tile memory freed recently, kept for the next tiles of the same size:
// operations that build whole channels (a blur's intermediate, pyramid
// levels) would otherwise spend most of their time in the allocator and
// faulting fresh pages in. Bounded; the rest goes back to the allocator.
class TileMemory {
public:
#if ORVIK_ASAN
    // AddressSanitizer must see every freed tile to catch late uses.
    static constexpr std::size_t kKeptBytes = 0;
#else
    static constexpr std::size_t kKeptBytes = std::size_t(128) << 20;
#endif

    void* take(std::size_t bytes)
    {
        if (std::vector<void*>* list = listFor(bytes)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!list->empty()) {
                void* p = list->back();
                list->pop_back();
                kept_ -= bytes;
                return p;
            }
        }
        return ::operator new(bytes, kTileAlign);
    }

    void give(void* p, std::size_t bytes)
    {
        if (std::vector<void*>* list = listFor(bytes)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (kept_ + bytes <= kKeptBytes) {
                list->push_back(p);
                kept_ += bytes;
                return;
            }
        }
        ::operator delete(p, kTileAlign);
    }

    // Never destroyed: tiles of static channels may be freed after exit began.
    static TileMemory& instance()
    {
        static TileMemory* memory = new TileMemory;
        return *memory;
    }

private:
    // Element sizes 1, 2, 4 and 8 are kept; others are rare.
    std::vector<void*>* listFor(std::size_t bytes)
    {
        switch (bytes / std::size_t(kTileElements)) {
        case 1: return &lists_[0];
        case 2: return &lists_[1];
        case 4: return &lists_[2];
        case 8: return &lists_[3];
        default: return nullptr;
        }
    }

    std::mutex mutex_;
    std::vector<void*> lists_[4];
    std::size_t kept_ = 0;
};

// Tile records, one cache line each, carved from blocks of 64 KiB and
// reused; the blocks are never given back.
class RecordPool {
public:
    static constexpr std::size_t kSlot = 64;
    static constexpr std::size_t kBlock = std::size_t(64) << 10;

    void* take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_) {
            auto* block = static_cast<std::uint8_t*>(::operator new(kBlock, std::align_val_t(kSlot)));
            for (std::size_t o = kBlock; o > 0; o -= kSlot)
                give(block + o - kSlot);
        }
        Free* p = free_;
        free_ = p->next;
        return p;
    }

    void put(void* p)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        give(p);
    }

    static RecordPool& instance()
    {
        static RecordPool* pool = new RecordPool;
        return *pool;
    }

private:
    struct Free {
        Free* next;
    };
    void give(void* p)
    {
        Free* f = static_cast<Free*>(p);
        f->next = free_;
        free_ = f;
    }

    std::mutex mutex_;
    Free* free_ = nullptr;
};

} // namespace

void* Tile::operator new(std::size_t bytes)
{
    static_assert(sizeof(Tile) <= RecordPool::kSlot, "a tile record fills one slot");
#if ORVIK_ASAN
    // AddressSanitizer must see every freed record.
    return ::operator new(bytes);
#else
    (void)bytes;
    return RecordPool::instance().take();
#endif
}

void Tile::operator delete(void* p)
{
#if ORVIK_ASAN
    ::operator delete(p);
#else
    RecordPool::instance().put(p);
#endif
}

Tile::Tile(int elementSize)
    : data_(static_cast<std::uint8_t*>(TileMemory::instance().take(std::size_t(kTileElements) * elementSize))),
      elementSize_(static_cast<std::uint8_t>(elementSize))
{
}

Tile::~Tile()
{
    TileMemory::instance().give(data_, byteSize());
}

TileRef makeTile(int elementSize)
{
    return TileRef(new Tile(elementSize));
}

void Tile::dropHold() const
{
    if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void Tile::addOwner() const
{
    addHold();
    owners_.fetch_add(1, std::memory_order_relaxed);
}

void Tile::releaseOwner() const
{
    owners_.fetch_sub(1, std::memory_order_acq_rel);
    dropHold();
}

void Tile::addOwners(int count) const
{
    holds_.fetch_add(count, std::memory_order_relaxed);
    owners_.fetch_add(count, std::memory_order_relaxed);
}

void Tile::releaseOwners(int count) const
{
    owners_.fetch_sub(count, std::memory_order_acq_rel);
    if (holds_.fetch_sub(count, std::memory_order_acq_rel) == count)
        delete this;
}

void Tile::pin(int kind) const
{
    addHold();
    (kind == WritePin ? writePins_ : readPins_).fetch_add(1, std::memory_order_acq_rel);
}

void Tile::unpin(int kind) const
{
    (kind == WritePin ? writePins_ : readPins_).fetch_sub(1, std::memory_order_acq_rel);
    dropHold();
}

void Tile::getValue(void* out) const
{
    const std::uint32_t w = uniformWord();
    switch (elementSize_) {
    case 1:
    case 2:
    case 3:
    case 4:
        std::memcpy(out, &w, elementSize_);
        return;
    default:
        pin(ReadPin);
        std::memcpy(out, data_, elementSize_);
        unpin(ReadPin);
    }
}

void Tile::setState(int flag)
{
    if (flag != Written && elementSize_ <= 4) {
        std::uint32_t w;
        std::memcpy(&w, data_, 4);
        uniformWord_.store(w, std::memory_order_relaxed);
    }
    state_.store(flag, std::memory_order_release);
}

bool Tile::allElementsEqual() const
{
    const std::uint8_t* d = data_;
    std::uint32_t first;
    std::memcpy(&first, d, 4);
    switch (elementSize_) {
    case 1:
        if (d[0] != d[1] || d[0] != d[2] || d[0] != d[3])
            return false;
        return equalWords(d, kTileElements / 4, first);
    case 2:
        if ((first & 0xFFFF) != (first >> 16))
            return false;
        return equalWords(d, kTileElements / 2, first);
    case 4:
        return equalWords(d, kTileElements, first);
    default: {
        const std::size_t n = elementSize_;
        return std::memcmp(d, d + n, (std::size_t(kTileElements) - 1) * n) == 0;
    }
    }
}

int Tile::testCandidate()
{
    int s = state();
    if (s != Candidate)
        return s;
    // A writer still holds the tile: its data may yet change, so no verdict now.
    if (writePins() > 0)
        return Written;
    pin(ReadPin);
    s = state();
    if (s != Candidate) {
        unpin(ReadPin);
        return s;
    }
    if (!allElementsEqual()) {
        state_.store(Written, std::memory_order_release);
        unpin(ReadPin);
        return Written;
    }
    setState(Uniform);
    unpin(ReadPin);
    return JustUniform;
}

bool Tile::isUniform()
{
    const int s = state();
    if (s != Candidate)
        return s == Uniform;
    if (!allElementsEqual())
        return false;
    setState(Uniform);
    return true;
}

bool Tile::isUniformIn(const IRect& rect) const
{
    if (state() == Uniform)
        return true;
    const int x0 = rect.left & (kTileSize - 1);
    const int y0 = rect.top & (kTileSize - 1);
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0)
        return true;
    const std::size_t n = elementSize_;
    const std::size_t rowBytes = std::size_t(w) * n;
    const std::uint8_t* first = data_ + (std::size_t(y0) * kTileSize + x0) * n;
    // A row equal to itself shifted by one element holds one value; every
    // other row then has to match it byte for byte.
    if (w > 1 && std::memcmp(first, first + n, rowBytes - n) != 0)
        return false;
    for (int y = 1; y < h; ++y) {
        const std::uint8_t* row = data_ + (std::size_t(y0 + y) * kTileSize + x0) * n;
        if (std::memcmp(first, row, rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace Orvik::DataStorage
