// The separable modes still compositing as Normal until their own blend
// values land (each wraps a Normal blend of the same types), and the
// backdrop type check of every separable entry.

#include "processing/CombinerFrame.h"

#include "processing/BlendOperation.h"

#include <QtGlobal>

#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

namespace {

class NormalCombiner final : public CombinerOperation {
public:
    explicit NormalCombiner(ProcessingPtr normal) : normal_(std::move(normal)) {}

    void setOpacity(float x) override
    {
        keepOpacity(x);
        normal_->setOpacity(x);
    }
    int getArgType(int i) const override { return normal_->getArgType(i); }
    bool hasShortcut() const override { return normal_->hasShortcut(); }
    int checkConstant5(const void* c1, const void* c2, const void* c3, const void* c4) override
    {
        return normal_->checkConstant5(c1, c2, c3, c4);
    }
    void process5(void* d, const void* s1, const void* s2, const void* s3, const void* s4, const ISize& size,
                  int tile) override
    {
        normal_->process5(d, s1, s2, s3, s4, size, tile);
    }

private:
    ProcessingPtr normal_;
};

ProcessingPtr asNormal(int r, int b, int ba, int s, int sa)
{
    ProcessingPtr normal = createProcessing_blend(r, b, ba, s, sa);
    if (!normal)
        return {};
    return ProcessingPtr(new NormalCombiner(std::move(normal)));
}

} // namespace

void Detail::requireOneBackdropType(int colour, int alpha, const char* mode)
{
    if (colour == alpha)
        return;
    qCritical("Assert x1 channelType same as a1 channelType\n");
    throw std::logic_error(std::string(mode) + " blend: the backdrop colour and alpha types differ");
}

ProcessingPtr createProcessing_hard_light(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }
ProcessingPtr createProcessing_hard_mix(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }
ProcessingPtr createProcessing_linear_light(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }
ProcessingPtr createProcessing_overlay(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }
ProcessingPtr createProcessing_pin_light(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }
ProcessingPtr createProcessing_soft_light(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }
ProcessingPtr createProcessing_vivid_light(int r, int b, int ba, int s, int sa) { return asNormal(r, b, ba, s, sa); }

} // namespace Orvik::DataStorage
