#pragma once
// The scratch-buffer manager handed to every layer transform and renderer.
// Besides reusable memory it carries per-call options by name ("DirectXForm",
// "ResizeFont", "DPI"): the caller sets them before a transform and the layer
// code looks them up without creating them. A manager belongs to the one
// thread that runs the transform, so the lookups take no lock.

#include "storage/PixelPlane.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

class PixelPlane;

template <class Plane> class tBufferMgr {
public:
    // Shared by reference count, freed with its last reference.
    struct sBuffer {
        std::uint64_t capacity = 0; // bytes
        std::unique_ptr<std::uint64_t[]> data;
    };

    // At least count 32-bit integers under name, or null when the name is
    // absent and create is false (nothing is inserted then). A buffer that
    // is too small grows to exactly count elements, keeping its content.
    std::int32_t* GetBuffer(const std::string& name, std::int64_t count, bool create)
    {
        return static_cast<std::int32_t*>(lookup(name, count * 4, create));
    }
    // The same lookup with doubles.
    double* GetDoubles(const std::string& name, std::int64_t count, bool create)
    {
        return static_cast<double*>(lookup(name, count * 8, create));
    }
    // The same lookup for any element type (8-bit, 16-bit, float, ...): one
    // block per name whatever the type, grown to the largest byte size ever
    // asked for. Its content is whatever the last user left.
    template <class T> T* getBuffer(const std::string& name, std::uint64_t count, bool create)
    {
        const std::uint64_t limit = std::uint64_t(INT64_MAX) / sizeof(T);
        if (count > limit)
            throw std::length_error("scratch buffer too large");
        return static_cast<T*>(lookup(name, std::int64_t(count * sizeof(T)), create));
    }

    bool contains(const std::string& name) const { return buffers_.count(name) != 0; }
    void remove(const std::string& name) { buffers_.erase(name); }
    std::shared_ptr<sBuffer> buffer(const std::string& name) const
    {
        auto it = buffers_.find(name);
        return it == buffers_.end() ? nullptr : it->second;
    }

    // The scratch plane cached under name plus "_8bit", "_16bit" or "_Float"
    // (by type; another type adds nothing), created on first use, holding
    // exactly the channels of set, each of the type. exact resizes to size
    // whenever it differs, otherwise the plane only grows; a resize drops the
    // content, while channels that stay keep theirs. The cache keeps the
    // plane; use it only while the cache lives and until the next request
    // under the same key.
    Plane* GetPlane(const std::string& name, int type, const ISize& size, ChannelSet set, bool exact)
    {
        std::string key = name;
        key += type == -3 ? "_Float" : type == -2 ? "_16bit" : type == -1 ? "_8bit" : "";
        auto it = planes_.find(key);
        if (it == planes_.end())
            it = planes_.emplace(key, SharedPtr<Plane>::make(set, type, size)).first;
        Plane& plane = *it->second.data();
        const ISize now = plane.size();
        ISize wanted = size;
        if (!exact)
            wanted = {std::max(now.width, size.width), std::max(now.height, size.height)};
        if (wanted.width != now.width || wanted.height != now.height)
            plane.resize(wanted, false);
        for (int id : plane.getChannels(ChannelSet(kAllChannelsMask)))
            if (!set.contains(id))
                plane.removeChannel(id);
        for (int id : set)
            if (id >= 1 && id <= 30 && !plane.hasChannel(id))
                plane.addChannel(id, type);
        return &plane;
    }
    bool hasPlane(const std::string& key) const { return planes_.count(key) != 0; }

    // The precalculated record of type R under name (adjustments keep their
    // tables here between renders). Looking up inserts an empty entry; create
    // makes a fresh record when the entry holds none of R, otherwise none is
    // returned. The manager keeps the record until it is destroyed.
    template <class R> SharedPtr<R> getPrecalcParams(const std::string& name, bool create)
    {
        SharedPtr<PrecalcRecord>& slot = precalc_[name];
        if (R* r = dynamic_cast<R*>(slot.data()))
            return SharedPtr<R>(r);
        if (!create)
            return {};
        R* fresh = new R();
        slot.reset(fresh);
        return SharedPtr<R>(fresh);
    }
    bool hasPrecalcEntry(const std::string& name) const { return precalc_.count(name) != 0; }

private:
    void* lookup(const std::string& name, std::int64_t bytes, bool create)
    {
        auto it = buffers_.find(name);
        if (it == buffers_.end()) {
            if (!create)
                return nullptr;
            it = buffers_.emplace(name, std::make_shared<sBuffer>()).first;
        }
        sBuffer& b = *it->second;
        if (bytes > 0 && b.capacity < std::uint64_t(bytes)) {
            const std::size_t words = (std::size_t(bytes) + 7) / 8;
            std::unique_ptr<std::uint64_t[]> grown(new std::uint64_t[words]());
            if (b.data)
                std::copy(b.data.get(), b.data.get() + (b.capacity + 7) / 8, grown.get());
            b.data = std::move(grown);
            b.capacity = std::uint64_t(bytes);
        }
        return b.data.get();
    }

    std::map<std::string, std::shared_ptr<sBuffer>> buffers_;
    std::map<std::string, SharedPtr<Plane>> planes_;
    using PrecalcRecord = RefCounted<MultiThreadedLocks>;
    std::map<std::string, SharedPtr<PrecalcRecord>> precalc_;
};

using BufferMgr = tBufferMgr<PixelPlane>;

} // namespace Orvik::DataStorage
