#pragma once
// Run converters: unpack each pixel of a run into the 16-bit working
// pixel, convert it through a transform's per-pixel function and pack it.
// cProcessing is what the rest of the system holds; cInternalProcessing
// picks its formats at run time and is what the engine uses while it
// samples other objects.

#include "color/ColorFormat.h"
#include "storage/RefCounted.h"
#include "storage/ColorHandles.h"

#include <cstdint>

namespace Orvik::CMM {

class cXForm;

class cProcessing : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SharedPtr<cProcessing, DataStorage::NoClone<cProcessing>>;
    using xform_ptr = SharedPtr<cXForm, DataStorage::NoClone<cXForm>>;

    // Borrows the transform; `owned` (may be null) is kept alive.
    explicit cProcessing(const cXForm* transform, xform_ptr owned = xform_ptr());
    // Holds the transform and borrows none: what the colour services build.
    explicit cProcessing(xform_ptr owned);
    ~cProcessing() override;
    // count pixels from src to dst; a count of 0 or less does nothing.
    virtual void process(const void* src, void* dst, std::int32_t count) const = 0;
    const cXForm* transform() const { return transform_; }
    const xform_ptr& ownedTransform() const { return owned_; }

protected:
    const cXForm* transform_;
    xform_ptr owned_;
};

class cInternalProcessing : public cProcessing {
public:
    // Throws std::invalid_argument for formats that cannot be packed or
    // whose working pixel exceeds a half of the working area.
    cInternalProcessing(const cXForm* transform, std::uint32_t sourceFormat, std::uint32_t destinationFormat,
                        xform_ptr owned = xform_ptr());
    void process(const void* src, void* dst, std::int32_t count) const override;

    std::uint32_t sourceFormat() const { return source_.code(); }
    std::uint32_t destinationFormat() const { return destination_.code(); }

private:
    cColorFormat source_;
    Unpacker unpack_ = nullptr;
    cColorFormat destination_;
    Packer pack_ = nullptr;
};

} // namespace Orvik::CMM
