#pragma once
// The interface of every per-tile pixel operation, the argument records its
// drivers take, and the pointer that holds an operation.
//
// An operation computes a destination from one to five sources, element by
// element, on blocks inside one 64x64 tile: element (c, r) of a block lies
// r * 64 + c elements after its first element in every argument. A block
// 64 elements wide arrives as one row of 64 * height elements. Regions,
// uniform tiles and tile sharing are the drivers' business.

#include "storage/Geometry.h"
#include "storage/RefCounted.h"
#include "storage/Region.h"

#include <cstdint>
#include <utility>

namespace Orvik::DataStorage {

class DataChannel;

// Answers of checkConstantN; k from 1 to N-1 means "take argument k".
enum CheckResult : int {
    kCheckKeep = -2,    // leave the destination elements as they are
    kCheckFill = -1,    // compute one element and fill the piece with it
    kCheckProcess = 0,  // processN computes the piece
};

class BaseDataProcessing : public RefCounted<MultiThreadedLocks> {
public:
    BaseDataProcessing(const BaseDataProcessing&) = delete;
    BaseDataProcessing& operator=(const BaseDataProcessing&) = delete;
    ~BaseDataProcessing() override;

    virtual void setOpacity(float value);
    // The element type code expected for argument i (0 = destination); 0 outside.
    virtual int getArgType(int i) const = 0;
    // True when the constant check pays off even without a uniform source tile.
    virtual bool hasShortcut() const;

    // u_k addresses source k's value when its tile is uniform, else null.
    // Defaults: fill when every source is uniform, else process.
    virtual int checkConstant6(const void* u1, const void* u2, const void* u3, const void* u4, const void* u5);
    virtual int checkConstant5(const void* u1, const void* u2, const void* u3, const void* u4);
    virtual int checkConstant4(const void* u1, const void* u2, const void* u3);
    virtual int checkConstant3(const void* u1, const void* u2);
    virtual int checkConstant2(const void* u1);

    // Computes the block; the defaults do nothing. tile is the destination tile's number.
    virtual void process6(void* dst, const void* s1, const void* s2, const void* s3, const void* s4,
                          const void* s5, const ISize& size, int tile);
    virtual void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4,
                          const ISize& size, int tile);
    virtual void process4(void* dst, const void* s1, const void* s2, const void* s3, const ISize& size,
                          int tile);
    virtual void process3(void* dst, const void* s1, const void* s2, const ISize& size, int tile);
    virtual void process2(void* dst, const void* s1, const ISize& size, int tile);

    float opacity() const { return opacity_; }
    bool isComplemented() const { return complemented_; }

protected:
    explicit BaseDataProcessing(float opacity = 0.0f) : opacity_(opacity) {}

    float opacity_;
    // Read by the blend-mode families: channel values are stored as complements.
    bool complemented_ = false;
};

// Holds one reference of an operation; copies share it.
class ProcessingPtr {
public:
    ProcessingPtr() noexcept = default;
    explicit ProcessingPtr(BaseDataProcessing* p) noexcept : p_(p)
    {
        if (p_)
            p_->addRef();
    }
    ProcessingPtr(const ProcessingPtr& o) noexcept : ProcessingPtr(o.p_) {}
    ProcessingPtr(ProcessingPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ProcessingPtr() { reset(); }
    ProcessingPtr& operator=(ProcessingPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() noexcept
    {
        if (BaseDataProcessing* p = std::exchange(p_, nullptr))
            p->release();
    }
    BaseDataProcessing* get() const noexcept { return p_; }
    BaseDataProcessing* operator->() const noexcept { return p_; }
    BaseDataProcessing& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    BaseDataProcessing* p_ = nullptr;
};

// The destination of a driver call. The caller keeps the channel alive and
// unshared. Elements of region that some argument does not cover are left
// alone, or set to fillValue (an 8-bit value converted to the channel's
// type) when fillOutside is set.
struct DstArg {
    DataChannel* channel = nullptr;
    Region region;
    bool fillOutside = false;
    std::uint8_t fillValue = 0;
};

// A source placed with its element (0, 0) at (x, y) of the destination.
// It may be the destination channel itself.
struct SrcArg {
    const DataChannel* channel = nullptr;
    int x = 0;
    int y = 0;
};

} // namespace Orvik::DataStorage
