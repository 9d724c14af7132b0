#include "storage/Tile.h"
#include "storage/TileChunks.h"

#include "platform/Sanitizers.h"
#include "processing/simd/TileAhead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace Orvik::DataStorage {

namespace {

constexpr std::align_val_t kTileAlign{64};

bool equalWords(const std::uint8_t* data, std::size_t words, std::uint32_t first)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // 64 bytes a step: a uniform tile is read whole on every probe.
    const __m128i f = _mm_set1_epi32(int(first));
    // A run of candidates is tested in turn: the next one's lines come in
    // meanwhile (Simd::TileAhead).
    const Simd::TileAhead& ahead = Simd::tileAhead();
    for (; i + 16 <= words; i += 16) {
        Simd::fetchAhead(ahead, long(4 * i));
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


// Fresh tile memory of the kept sizes is carved from 2 MiB mappings that
// ask for transparent huge pages, so a channel's tiles share a few pages:
// one 4 KiB page per tile cost an address translation and a restart of the
// processor's prefetching for every tile a pass reads. A thread carves
// from a chunk of its own without the lock. A block that is not kept goes
// back to its chunk; a chunk whose blocks are all back is unmapped.
class TileChunks {
public:
#if ORVIK_ASAN
    static constexpr bool kEnabled = false;  // AddressSanitizer sees every tile
#else
    static constexpr bool kEnabled = true;
#endif
    static constexpr std::size_t kChunk = std::size_t(2) << 20;

    struct Carve {
        std::uint8_t* next;
        std::uint8_t* end;
    };

    // A fresh block of `bytes`; carve is the calling thread's (or null).
    void* take(Carve* carve, std::size_t bytes)
    {
        if (carve && carve->next && carve->next + bytes <= carve->end) {
            void* p = carve->next;
            carve->next += bytes;
            return p;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        auto& partial = partial_[bytes];
        if (!partial.empty()) {
            Chunk& c = chunks_[*partial.begin()];
            void* p = c.free.back();
            c.free.pop_back();
            ++c.used;
            if (c.free.empty())
                partial.erase(partial.begin());
            return p;
        }
        auto* base = static_cast<std::uint8_t*>(mapChunk());
        if (!base)
            throw std::bad_alloc();
        Chunk& c = chunks_[reinterpret_cast<std::uintptr_t>(base)];
        c.bytes = bytes;
        const int blocks = int(kChunk / bytes);
        if (carve) {
            // What the thread has not carved yet counts as in use until it
            // gives the rest back.
            returnCarveLocked(*carve);
            c.used = blocks;
            carve->next = base + bytes;
            carve->end = base + std::size_t(blocks) * bytes;
        } else {
            c.used = 1;
            for (int k = blocks - 1; k >= 1; --k)
                c.free.push_back(base + std::size_t(k) * bytes);
            if (!c.free.empty())
                partial.insert(reinterpret_cast<std::uintptr_t>(base));
        }
        return base;
    }

    void give(void* p)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        giveLocked(p);
    }

    // The blocks a thread has not carved, back to their chunk (at its end).
    void returnCarve(Carve& carve)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        returnCarveLocked(carve);
    }

    TileChunkCounts counts()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        TileChunkCounts n;
        n.mappedBytes = chunks_.size() * kChunk;
        n.chunkBytes = kEnabled ? kChunk : 0;
        return n;
    }

    static TileChunks& instance()
    {
        static TileChunks* chunks = new TileChunks;
        return *chunks;
    }

private:
    struct Chunk {
        std::size_t bytes = 0;
        int used = 0;
        std::vector<void*> free;
    };

    static std::uintptr_t baseOf(const void* p)
    {
        return reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(kChunk - 1);
    }

    static void* mapChunk()
    {
        // Twice the size, trimmed to an aligned chunk: huge pages need the alignment.
        void* m = ::mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            return nullptr;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(m);
        const std::uintptr_t base = (at + kChunk - 1) & ~std::uintptr_t(kChunk - 1);
        if (base > at)
            ::munmap(m, base - at);
        if (base + kChunk < at + 2 * kChunk)
            ::munmap(reinterpret_cast<void*>(base + kChunk), at + 2 * kChunk - base - kChunk);
#ifdef MADV_HUGEPAGE
        ::madvise(reinterpret_cast<void*>(base), kChunk, MADV_HUGEPAGE);
#endif
        return reinterpret_cast<void*>(base);
    }

    void giveLocked(void* p)
    {
        const std::uintptr_t base = baseOf(p);
        auto it = chunks_.find(base);
        Chunk& c = it->second;
        if (--c.used == 0) {
            partial_[c.bytes].erase(base);
            chunks_.erase(it);
            ::munmap(reinterpret_cast<void*>(base), kChunk);
            return;
        }
        if (c.free.empty())
            partial_[c.bytes].insert(base);
        c.free.push_back(p);
    }

    void returnCarveLocked(Carve& carve)
    {
        std::uint8_t* p = carve.next;
        const std::uint8_t* end = carve.end;
        carve.next = carve.end = nullptr;
        if (!p || p >= end)
            return;
        const std::size_t bytes = chunks_[baseOf(p)].bytes;
        for (; p + bytes <= end; p += bytes)
            giveLocked(p);
    }

    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, Chunk> chunks_;
    // Per block size, the chunks with blocks back in them.
    std::unordered_map<std::size_t, std::set<std::uintptr_t>> partial_;
};

// Blocks from first to last into falling address order, as std::sort with
// a higher-address-first test puts them (addresses are unique). A dropped
// pyramid gives back tens of thousands of blocks; sorting them by comparison
// under the shared lock held every pool thread of the next build waiting
// for most of a millisecond: by radix, a few passes over the addresses.
void sortHighestFirst(void** first, void** last, std::vector<std::uintptr_t>& a, std::vector<std::uintptr_t>& b)
{
    const std::size_t n = std::size_t(last - first);
    if (n < 1024) {
        std::sort(first, last, [](const void* x, const void* y) {
            return reinterpret_cast<std::uintptr_t>(x) > reinterpret_cast<std::uintptr_t>(y);
        });
        return;
    }
    a.resize(n);
    b.resize(n);
    std::uintptr_t lo = ~std::uintptr_t(0), hi = 0, differ = 0;
    const std::uintptr_t any = reinterpret_cast<std::uintptr_t>(first[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uintptr_t k = reinterpret_cast<std::uintptr_t>(first[i]);
        a[i] = k;
        lo = std::min(lo, k);
        hi = std::max(hi, k);
        differ |= k ^ any;
    }
    if (differ == 0)
        return;
    // Low bits every address shares carry no order; the key rises as the address falls.
    const int shift = __builtin_ctzll(differ);
    const int bits = 64 - __builtin_clzll((hi - lo) >> shift);
    constexpr int kDigit = 11;
    constexpr std::size_t kBuckets = std::size_t(1) << kDigit;
    std::size_t count[kBuckets];
    for (int at = 0; at < bits; at += kDigit) {
        auto digit = [&](std::uintptr_t k) { return std::size_t(((hi - k) >> shift) >> at) & (kBuckets - 1); };
        std::fill(count, count + kBuckets, std::size_t(0));
        for (std::size_t i = 0; i < n; ++i)
            ++count[digit(a[i])];
        std::size_t sum = 0;
        for (std::size_t d = 0; d < kBuckets; ++d)
            sum += std::exchange(count[d], sum);
        for (std::size_t i = 0; i < n; ++i)
            b[count[digit(a[i])]++] = a[i];
        a.swap(b);
    }
    for (std::size_t i = 0; i < n; ++i)
        first[i] = reinterpret_cast<void*>(a[i]);
}

// Tile memory freed recently, kept for the next tiles of the same size:
// operations that build whole channels (a blur's intermediate, pyramid
// levels) would otherwise spend most of their time in the allocator and
// faulting fresh pages in. Bounded; the rest goes back to the allocator.
//
// Each thread keeps a few blocks of its own in front of the shared lists,
// moved to and from them in batches: tiles made and dropped on the pool
// would otherwise meet at the shared lock once per tile. The bound counts
// the threads' blocks too: a thread reserves room for the blocks it keeps
// from the shared budget, in batches, and hands back what it does not use,
// so `kept_` never exceeds the bound and covers every block held.
//
// Blocks come back out of the shared lists lowest address first, so a
// channel made after one was dropped gets its tiles side by side in rising
// order, as fresh ones are carved. Taken last in first out, a dropped
// channel came back in reverse and the next one's tiles ran down through
// memory: passes over them (halving, every other pyramid build) ran 10-20%
// slower. A small recent tail is still taken as it came, while in cache.
class TileMemory {
public:
#if ORVIK_ASAN
    // AddressSanitizer must see every freed tile to catch late uses.
    static constexpr std::size_t kKeptBytes = 0;
#else
    static constexpr std::size_t kKeptBytes = std::size_t(128) << 20;
#endif
    static constexpr int kClasses = 4;
    // A thread's blocks and unused room per size, and the batch it moves at once.
    static constexpr int kLocalMax = 64;

    static int classOf(std::size_t bytes)
    {
        // Element sizes 1, 2, 4 and 8 are kept; others are rare.
        switch (bytes / std::size_t(kTileElements)) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
        }
    }
    static int localMax(int c) { return kLocalMax >> c; }
    static int batch(int c) { return localMax(c) / 2; }

    // Trivially destructible, so that tiles freed after the thread's
    // destructors ran (static channels at exit) still find it, marked gone.
    struct Local {
        void* blocks[kClasses][kLocalMax];
        int count[kClasses];
        int room[kClasses];  // blocks' worth reserved from the budget and not filled
        TileChunks::Carve carve[kClasses];
        bool active;
        bool gone;
    };

    void* take(std::size_t bytes)
    {
        const int c = classOf(bytes);
        if (c >= 0) {
            Local* l = local();
            if (!l)
                return takeShared(c, bytes);
            if (l->count[c] == 0)
                refill(*l, c, bytes);
            if (l->count[c] > 0) {
                void* p = l->blocks[c][--l->count[c]];
                if (++l->room[c] > 2 * batch(c))
                    returnRoom(*l, c, bytes, batch(c));
                return p;
            }
            if (TileChunks::kEnabled)
                return TileChunks::instance().take(&l->carve[c], bytes);
        }
        return ::operator new(bytes, kTileAlign);
    }

    void give(void* p, std::size_t bytes)
    {
        const int c = classOf(bytes);
        if (c >= 0) {
            Local* l = local();
            if (!l) {
                giveShared(p, c, bytes);
                return;
            }
            if (l->room[c] == 0)
                reserve(*l, c, bytes);
            if (l->room[c] > 0) {
                if (l->count[c] == localMax(c))
                    flush(*l, c, bytes, batch(c));
                --l->room[c];
                l->blocks[c][l->count[c]++] = p;
                return;
            }
            if (TileChunks::kEnabled) {
                TileChunks::instance().give(p);
                return;
            }
        }
        ::operator delete(p, kTileAlign);
    }

    // Everything the calling thread keeps back to the shared lists (at its end).
    void release(Local& l)
    {
        for (int c = 0; c < kClasses; ++c) {
            const std::size_t bytes = std::size_t(kTileElements) << c;
            flush(l, c, bytes, l.count[c]);
            returnRoom(l, c, bytes, l.room[c]);
            if (TileChunks::kEnabled)
                TileChunks::instance().returnCarve(l.carve[c]);
        }
    }

    // Blocks kept beyond a lowered bound stay until taken; none are kept past it.
    void setLimit(std::size_t bytes)
    {
        limit_.store(bytes, std::memory_order_relaxed);
    }

    TileMemoryCounts counts()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        TileMemoryCounts n;
        n.keptBytes = kept_.load(std::memory_order_relaxed);
        for (int c = 0; c < kClasses; ++c)
            n.listedBytes += lists_[c].size() * (std::size_t(kTileElements) << c);
        n.limitBytes = limit();
        return n;
    }

    // Never destroyed: tiles of static channels may be freed after exit began.
    static TileMemory& instance()
    {
        static TileMemory* memory = new TileMemory;
        return *memory;
    }

private:
    static Local* local();

    std::size_t limit() const
    {
        return limit_.load(std::memory_order_relaxed);
    }

    void* takeShared(int c, std::size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::vector<void*>& list = lists_[c];
            if (!list.empty()) {
                order(c);
                void* p = list.back();
                list.pop_back();
                ordered_[c] = std::min(ordered_[c], list.size());
                listed_[c].store(list.size(), std::memory_order_relaxed);
                kept_.fetch_sub(bytes, std::memory_order_relaxed);
                return p;
            }
        }
        if (TileChunks::kEnabled)
            return TileChunks::instance().take(nullptr, bytes);
        return ::operator new(bytes, kTileAlign);
    }

    void giveShared(void* p, int c, std::size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (kept_.load(std::memory_order_relaxed) + bytes <= limit()) {
                lists_[c].push_back(p);
                listed_[c].store(lists_[c].size(), std::memory_order_relaxed);
                kept_.fetch_add(bytes, std::memory_order_relaxed);
                return;
            }
        }
        if (TileChunks::kEnabled) {
            TileChunks::instance().give(p);
            return;
        }
        ::operator delete(p, kTileAlign);
    }

    // Moves up to a batch of shared blocks into the thread's (already counted).
    void refill(Local& l, int c, std::size_t bytes)
    {
        (void)bytes;
        // A look without the lock: a fresh channel's tiles find the lists empty.
        if (listed_[c].load(std::memory_order_relaxed) == 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<void*>& list = lists_[c];
        order(c);
        const int n = int(std::min<std::size_t>(list.size(), std::size_t(batch(c))));
        // The thread takes its blocks from the end of its own: the lowest first.
        std::copy(list.end() - n, list.end(), l.blocks[c] + l.count[c]);
        list.resize(list.size() - std::size_t(n));
        ordered_[c] = std::min(ordered_[c], list.size());
        listed_[c].store(list.size(), std::memory_order_relaxed);
        l.count[c] += n;
    }

    void flush(Local& l, int c, std::size_t bytes, int n)
    {
        (void)bytes;
        if (n <= 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        void** from = l.blocks[c] + l.count[c] - n;
        lists_[c].insert(lists_[c].end(), from, from + n);
        listed_[c].store(lists_[c].size(), std::memory_order_relaxed);
        l.count[c] -= n;
    }

    // Sorts the blocks given back since the last sort into the list, highest
    // address first, once they are more than an eighth of the sorted part:
    // each block is sorted and merged in a few times over at most.
    void order(int c)
    {
        std::vector<void*>& list = lists_[c];
        const std::size_t sorted = ordered_[c];
        const std::size_t added = list.size() - sorted;
        if (added == 0 || added <= sorted / 8)
            return;
        const auto higher = [](const void* a, const void* b) {
            return reinterpret_cast<std::uintptr_t>(a) > reinterpret_cast<std::uintptr_t>(b);
        };
        const auto mid = list.begin() + std::ptrdiff_t(sorted);
        sortHighestFirst(list.data() + sorted, list.data() + list.size(), sortKeys_, sortSpare_);
        std::inplace_merge(list.begin(), mid, list.end(), higher);
        ordered_[c] = list.size();
    }

    void reserve(Local& l, int c, std::size_t bytes)
    {
        // Without the lock first: past the bound every freed tile would take it.
        if (kept_.load(std::memory_order_relaxed) + bytes > limit())
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        // The bound may have been lowered meanwhile.
        const std::size_t kept = kept_.load(std::memory_order_relaxed);
        const std::size_t free = limit() > kept ? limit() - kept : 0;
        const int n = int(std::min<std::size_t>(free / bytes, std::size_t(batch(c))));
        kept_.fetch_add(std::size_t(n) * bytes, std::memory_order_relaxed);
        l.room[c] += n;
    }

    void returnRoom(Local& l, int c, std::size_t bytes, int n)
    {
        if (n <= 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        kept_.fetch_sub(std::size_t(n) * bytes, std::memory_order_relaxed);
        l.room[c] -= n;
    }

    std::mutex mutex_;
    std::vector<void*> lists_[kClasses];
    // How many of each list's first blocks are in falling address order.
    std::size_t ordered_[kClasses] = {};
    // Room order() sorts in, kept between calls.
    std::vector<std::uintptr_t> sortKeys_, sortSpare_;
    // Bytes in the lists and in every thread's blocks and reserved room;
    // changed under the lock, atomic for the looks without it.
    std::atomic<std::size_t> kept_{0};
    std::atomic<std::size_t> listed_[kClasses] = {};
    std::atomic<std::size_t> limit_{kKeptBytes};
};

// Tile records, one cache line each, carved from blocks of 64 KiB and
// reused; the blocks are never given back. Each thread keeps a few free
// records in front of the shared list, moved in batches.
class RecordPool {
public:
    static constexpr std::size_t kSlot = 64;
    static constexpr std::size_t kBlock = std::size_t(64) << 10;
    static constexpr int kLocalMax = 128;
    static constexpr int kBatch = kLocalMax / 2;

    struct Local {
        void* records[kLocalMax];
        int count;
    };

    void* take(Local* l)
    {
        if (!l)
            return takeShared();
        if (l->count == 0)
            refill(*l);
        void* p = l->records[--l->count];
        // The next record's line is mostly in another core's cache or out in
        // memory (freed elsewhere): ask for it now, it is written next time.
        if (l->count > 0)
            __builtin_prefetch(l->records[l->count - 1], 1);
        return p;
    }

    void put(Local* l, void* p)
    {
        if (!l) {
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(p);
            return;
        }
        if (l->count == kLocalMax)
            flush(*l, kBatch);
        l->records[l->count++] = p;
    }

    void flush(Local& l, int n)
    {
        if (n <= 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        free_.insert(free_.end(), l.records + l.count - n, l.records + l.count);
        l.count -= n;
    }

    static RecordPool& instance()
    {
        static RecordPool* pool = new RecordPool;
        return *pool;
    }

private:
    // Carves a new block into the shared list; under the lock.
    void carve()
    {
        auto* block = static_cast<std::uint8_t*>(::operator new(kBlock, std::align_val_t(kSlot)));
        for (std::size_t o = kBlock; o > 0; o -= kSlot)
            free_.push_back(block + o - kSlot);
    }

    void* takeShared()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty())
            carve();
        void* p = free_.back();
        free_.pop_back();
        return p;
    }

    void refill(Local& l)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.size() < std::size_t(kBatch))
            carve();
        std::copy(free_.end() - kBatch, free_.end(), l.records);
        free_.resize(free_.size() - std::size_t(kBatch));
        l.count = kBatch;
    }

    std::mutex mutex_;
    std::vector<void*> free_;
};

// The calling thread's fronts of both pools. Constant-initialised and
// trivially destructible; a second thread_local with a destructor hands
// their contents back when the thread ends and marks them gone.
struct ThreadFronts {
    TileMemory::Local memory;
    RecordPool::Local records;
};
thread_local ThreadFronts t_fronts{};

struct FrontsRelease {
    ~FrontsRelease()
    {
        TileMemory::instance().release(t_fronts.memory);
        RecordPool::instance().flush(t_fronts.records, t_fronts.records.count);
        t_fronts.memory.gone = true;
    }
};

ThreadFronts* fronts()
{
    ThreadFronts& f = t_fronts;
    if (__builtin_expect(f.memory.active, true))
        return f.memory.gone ? nullptr : &f;
    if (f.memory.gone)
        return nullptr;
    thread_local FrontsRelease release;  // registers the hand-back at the thread's end
    (void)release;
    f.memory.active = true;
    return &f;
}

TileMemory::Local* TileMemory::local()
{
    ThreadFronts* f = fronts();
    return f ? &f->memory : nullptr;
}

} // namespace

void* Tile::operator new(std::size_t bytes)
{
    static_assert(sizeof(Tile) <= RecordPool::kSlot, "a tile record fills one slot");
#if ORVIK_ASAN
    // AddressSanitizer must see every freed record.
    return ::operator new(bytes);
#else
    (void)bytes;
    ThreadFronts* f = fronts();
    return RecordPool::instance().take(f ? &f->records : nullptr);
#endif
}

void Tile::operator delete(void* p)
{
#if ORVIK_ASAN
    ::operator delete(p);
#else
    ThreadFronts* f = fronts();
    RecordPool::instance().put(f ? &f->records : nullptr, p);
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

TileMemoryCounts tileMemoryCounts()
{
    return TileMemory::instance().counts();
}

void setTileMemoryLimit(std::size_t bytes)
{
    TileMemory::instance().setLimit(bytes);
}

TileChunkCounts tileChunkCounts()
{
    return TileChunks::instance().counts();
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
    holds_.fetch_add(std::uint64_t(count), std::memory_order_relaxed);
    owners_.fetch_add(count, std::memory_order_relaxed);
}

void Tile::releaseOwners(int count) const
{
    owners_.fetch_sub(count, std::memory_order_acq_rel);
    if (holds_.fetch_sub(std::uint64_t(count), std::memory_order_acq_rel) == std::uint64_t(count))
        delete this;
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
