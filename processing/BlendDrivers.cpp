// The one- and four-source drivers: the blend operations and the per-channel
// adjustments run through these, on the same body as every other driver.

#include "processing/ApplyProcessing.h"

namespace Orvik::DataStorage {

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, BaseProgressData* progress)
{
    const SrcArg* srcs[] = {&src1};
    Detail::applyProcessingN(op, dst, srcs, 1, progress);
}

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     const SrcArg& src3, const SrcArg& src4, BaseProgressData* progress)
{
    const SrcArg* srcs[] = {&src1, &src2, &src3, &src4};
    Detail::applyProcessingN(op, dst, srcs, 4, progress);
}

} // namespace Orvik::DataStorage
