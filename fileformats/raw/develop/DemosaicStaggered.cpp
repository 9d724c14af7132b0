#include "fileformats/raw/develop/DemosaicKernels.h"

#include <stdexcept>

namespace Orvik::Document::FileFormat {

void demosaicStaggeredRows(RowStream&, int, int, const std::uint8_t*)
{
    throw std::runtime_error("demosaic not available yet");
}

} // namespace Orvik::Document::FileFormat
