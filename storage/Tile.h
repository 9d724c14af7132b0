#pragma once
// A 64x64 block of elements shared between channels, and the reference
// that holds it.
//
// Three counts keep a tile alive: owners (references from channel slots,
// the tile cache and temporary holders), readPins and writePins (accessors
// looking at or changing the data). They also feed one combined count that
// alone decides the end of the record, so the last owner and the last pin
// dropped on two threads at once free the tile exactly once. Write pins
// share that count's word and read pins are counted in it alone, so a pin
// or an unpin is one locked operation (walks over rows of tiles pin
// hundreds of them).

#include "storage/Geometry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Orvik::DataStorage {

constexpr int kTileSize = 64;
constexpr int kTileShift = 6;
constexpr int kTileElements = kTileSize * kTileSize;

class Tile {
public:
    enum State : std::int32_t { Written = 0, Uniform = 1, Candidate = 2 };
    enum PinKind : int { ReadPin = 0, WritePin = 1 };
    // Answer of testCandidate when the tile has just been found uniform.
    static constexpr int JustUniform = 3;

    explicit Tile(int elementSize);
    Tile(const Tile&) = delete;
    // Records come from pages of their own, packed: walks over many tiles
    // touch every record they pin, and records spread one to a page among
    // the tiles' data would cost an address translation each.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p);
    Tile& operator=(const Tile&) = delete;

    int elementSize() const { return elementSize_; }
    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t byteSize() const { return std::size_t(kTileElements) * elementSize_; }

    int owners() const { return owners_.load(std::memory_order_acquire); }
    // Exact while no other thread changes the counts.
    int readPins() const
    {
        const std::uint64_t h = holds_.load(std::memory_order_acquire);
        return int(std::uint32_t(h) - std::uint32_t(h >> 32)) - owners();
    }
    int writePins() const { return int(holds_.load(std::memory_order_acquire) >> 32); }
    int state() const { return state_.load(std::memory_order_acquire); }
    std::uint32_t uniformWord() const { return uniformWord_.load(std::memory_order_relaxed); }
    // Bumped each time a writer attaches; a releasing writer compares it to
    // know nobody attached while it tested the data.
    std::uint32_t writeGeneration() const { return writeGeneration_.load(std::memory_order_acquire); }
    void bumpWriteGeneration() { writeGeneration_.fetch_add(1, std::memory_order_acq_rel); }

    void addOwner() const;
    void releaseOwner() const;
    // count owners at once (a run of slots holding this tile).
    void addOwners(int count) const;
    void releaseOwners(int count) const;
    // Inline: runs of tiles pin and unpin one record after another.
    void pin(int kind) const { holds_.fetch_add(kind == WritePin ? kWritePin : 1, std::memory_order_acq_rel); }
    void unpin(int kind) const
    {
        const std::uint64_t pin = kind == WritePin ? kWritePin : 1;
        if (holds_.fetch_sub(pin, std::memory_order_acq_rel) == pin)
            delete this; // the last hold was this pin: no owner and no other pin is left
    }

    // One element of a uniform tile.
    void getValue(void* out) const;
    void setState(int flag);

    // Lazy uniformity test of a candidate: answers 0, 1 or JustUniform.
    int testCandidate();
    // Full test (no pinning): state 1 answers true; a candidate is compared whole.
    bool isUniform();
    // True when every element of rect (tile-relative after modulo 64) is equal.
    bool isUniformIn(const IRect& rect) const;
    // Every element of the whole tile equals the first.
    bool allElementsEqual() const;

private:
    ~Tile();
    // Low half of holds_: owners and pins of both kinds; high half: write pins.
    static constexpr std::uint64_t kWritePin = (std::uint64_t(1) << 32) + 1;
    void addHold() const { holds_.fetch_add(1, std::memory_order_relaxed); }
    void dropHold() const;

    mutable std::atomic<std::int32_t> owners_{0};
    mutable std::atomic<std::uint64_t> holds_{0};
    std::atomic<std::uint32_t> writeGeneration_{0};
    std::atomic<std::uint32_t> uniformWord_{0};
    std::uint8_t* data_;
    std::atomic<std::int32_t> state_{Written};
    std::uint8_t elementSize_;
};

// A pointer that holds one owner count of its tile.
class TileRef {
public:
    TileRef() noexcept = default;
    explicit TileRef(Tile* t) noexcept : t_(t)
    {
        if (t_)
            t_->addOwner();
    }
    TileRef(const TileRef& o) noexcept : TileRef(o.t_) {}
    TileRef(TileRef&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
    ~TileRef() { reset(); }
    TileRef& operator=(const TileRef& o) noexcept
    {
        TileRef(o).swap(*this);
        return *this;
    }
    TileRef& operator=(TileRef&& o) noexcept
    {
        TileRef(std::move(o)).swap(*this);
        return *this;
    }
    void reset() noexcept
    {
        if (Tile* t = std::exchange(t_, nullptr))
            t->releaseOwner();
    }
    void swap(TileRef& o) noexcept { std::swap(t_, o.t_); }
    // Takes over an owner count already added (addOwners) into an empty
    // reference; give hands its count back to the caller.
    void adopt(Tile* t) noexcept { t_ = t; }
    Tile* give() noexcept { return std::exchange(t_, nullptr); }
    Tile* get() const noexcept { return t_; }
    Tile* operator->() const noexcept { return t_; }
    explicit operator bool() const noexcept { return t_ != nullptr; }
    friend bool operator==(const TileRef& a, const TileRef& b) { return a.t_ == b.t_; }
    friend bool operator!=(const TileRef& a, const TileRef& b) { return a.t_ != b.t_; }

private:
    Tile* t_ = nullptr;
};

// A new tile held by one fresh reference.
TileRef makeTile(int elementSize);

// Freed tile memory kept for reuse: keptBytes counts the shared lists and
// what every thread holds or has reserved (never above limitBytes);
// listedBytes is the shared lists' part alone.
struct TileMemoryCounts {
    std::size_t keptBytes = 0;
    std::size_t listedBytes = 0;
    std::size_t limitBytes = 0;
};
TileMemoryCounts tileMemoryCounts();
// The bound on kept memory (for tests; 128 MiB, none under AddressSanitizer).
void setTileMemoryLimit(std::size_t bytes);

} // namespace Orvik::DataStorage
