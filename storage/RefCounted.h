#pragma once
// Intrusive reference counting, the copy-on-write pointer built on it, and
// the process-wide object tag.
//
// RefCounted<MultiThreadedLocks> keeps an atomic count inside the object; a
// SharedPtr holds one count. SharedPtr::detach() clones the object through
// the policy (by default its copy constructor) when another pointer shares
// it, so a writer never changes what other holders see.

#include <atomic>
#include <cstdint>
#include <utility>

namespace Orvik {

struct MultiThreadedLocks {
    using Counter = std::atomic<std::int32_t>;
    static void increment(Counter& c) noexcept { c.fetch_add(1, std::memory_order_relaxed); }
    // True when the count reached zero; acquire/release so the deleter sees every write.
    static bool decrement(Counter& c) noexcept { return c.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    static std::int32_t load(const Counter& c) noexcept { return c.load(std::memory_order_acquire); }
};

template <class Locks> class RefCounted {
public:
    RefCounted() noexcept : refs_(0) {}
    // A copy is a new object: it starts unreferenced.
    RefCounted(const RefCounted&) noexcept : refs_(0) {}
    RefCounted& operator=(const RefCounted&) noexcept { return *this; }
    virtual ~RefCounted() = default;

    void addRef() const noexcept { Locks::increment(refs_); }
    // Deletes the object when this was the last reference.
    void release() const noexcept
    {
        if (Locks::decrement(refs_))
            delete this;
    }
    std::int32_t refCount() const noexcept { return Locks::load(refs_); }
    bool isShared() const noexcept { return refCount() > 1; }

private:
    mutable typename Locks::Counter refs_;
};

template <class T> struct CloneViaCopyConstructor {
    static T* clone(const T& src) { return new T(src); }
};

template <class T, class ClonePolicy = CloneViaCopyConstructor<T>> class SharedPtr {
public:
    SharedPtr() noexcept = default;
    // Takes a reference to p (which may already be held elsewhere).
    explicit SharedPtr(T* p) noexcept : p_(p)
    {
        if (p_)
            p_->addRef();
    }
    SharedPtr(const SharedPtr& o) noexcept : SharedPtr(o.p_) {}
    SharedPtr(SharedPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~SharedPtr() { reset(); }

    SharedPtr& operator=(const SharedPtr& o) noexcept
    {
        SharedPtr(o).swap(*this);
        return *this;
    }
    SharedPtr& operator=(SharedPtr&& o) noexcept
    {
        SharedPtr(std::move(o)).swap(*this);
        return *this;
    }

    template <class... Args> static SharedPtr make(Args&&... args)
    {
        return SharedPtr(new T(std::forward<Args>(args)...));
    }

    void reset() noexcept
    {
        if (T* p = std::exchange(p_, nullptr))
            p->release();
    }
    void reset(T* p) noexcept { SharedPtr(p).swap(*this); }
    void swap(SharedPtr& o) noexcept { std::swap(p_, o.p_); }

    const T* get() const noexcept { return p_; }
    const T* operator->() const noexcept { return p_; }
    const T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool isShared() const noexcept { return p_ && p_->isShared(); }

    // The object for writing: cloned first when another pointer shares it.
    T* detach()
    {
        if (p_ && p_->isShared()) {
            SharedPtr copy(ClonePolicy::clone(*p_));
            swap(copy);
        }
        return p_;
    }
    // Write access without un-sharing; for callers that know they hold the only reference.
    T* data() const noexcept { return p_; }

    friend bool operator==(const SharedPtr& a, const SharedPtr& b) { return a.p_ == b.p_; }
    friend bool operator!=(const SharedPtr& a, const SharedPtr& b) { return a.p_ != b.p_; }

private:
    T* p_ = nullptr;
};

// A 32-bit tag from one process-wide counter: every construction, copies
// included, takes the next value. Assignment keeps the tag.
class Tagged {
public:
    Tagged() noexcept : tag_(nextTag()) {}
    Tagged(const Tagged&) noexcept : tag_(nextTag()) {}
    Tagged& operator=(const Tagged&) noexcept { return *this; }
    ~Tagged() = default;

    std::uint32_t tag() const noexcept { return tag_; }
    static std::uint32_t nextTag() noexcept;

private:
    std::uint32_t tag_;
};

} // namespace Orvik
