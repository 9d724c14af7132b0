// Readers of integer samples of 1 to 8 bits (8-bit elements).
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

ORVIK_TIFF_INT_READERS(1)
ORVIK_TIFF_INT_READERS(2)
ORVIK_TIFF_INT_READERS(3)
ORVIK_TIFF_INT_READERS(4)
ORVIK_TIFF_INT_READERS(5)
ORVIK_TIFF_INT_READERS(6)
ORVIK_TIFF_INT_READERS(7)
ORVIK_TIFF_INT_READERS(8)

} // namespace Orvik::Document::FileFormat
