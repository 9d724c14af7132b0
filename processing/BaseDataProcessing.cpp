/*
 * Supplies the fallback behaviour of an operation, so that a derived class overrides just the
 * constant check and the process method for its own source count. The number in a method name
 * counts the destination too: an operation with four sources works through checkConstant5 and
 * process5.
 */
#include "processing/BaseDataProcessing.h"

namespace Orvik::DataStorage {

BaseDataProcessing::~BaseDataProcessing() = default;

void BaseDataProcessing::setOpacity(float value)
{
    // Kept as given, without clamping; an operation that needs a limited range overrides this, as
    // the Normal blend does.
    opacity_ = value;
}

bool BaseDataProcessing::hasShortcut() const
{
    return false;
}

int BaseDataProcessing::checkConstant6(const void* u1, const void* u2, const void* u3, const void* u4,
                                       const void* u5)
{
    // One null pointer means that source varies inside its tile, so a single computed element
    // could not stand for the piece.
    return u1 && u2 && u3 && u4 && u5 ? kCheckFill : kCheckProcess;
}

int BaseDataProcessing::checkConstant5(const void* u1, const void* u2, const void* u3, const void* u4)
{
    return u1 && u2 && u3 && u4 ? kCheckFill : kCheckProcess;
}

int BaseDataProcessing::checkConstant4(const void* u1, const void* u2, const void* u3)
{
    return u1 && u2 && u3 ? kCheckFill : kCheckProcess;
}

int BaseDataProcessing::checkConstant3(const void* u1, const void* u2)
{
    return u1 && u2 ? kCheckFill : kCheckProcess;
}

int BaseDataProcessing::checkConstant2(const void* u1)
{
    return u1 ? kCheckFill : kCheckProcess;
}

void BaseDataProcessing::process6(void*, const void*, const void*, const void*, const void*, const void*,
                                  const ISize&, int)
{
}

void BaseDataProcessing::process5(void*, const void*, const void*, const void*, const void*, const ISize&, int)
{
}

void BaseDataProcessing::process4(void*, const void*, const void*, const void*, const ISize&, int) {}

void BaseDataProcessing::process3(void*, const void*, const void*, const ISize&, int) {}

void BaseDataProcessing::process2(void*, const void*, const ISize&, int) {}

} // namespace Orvik::DataStorage
