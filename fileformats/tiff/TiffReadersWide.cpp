// Readers of integer samples of 9 to 16 bits (16-bit elements).
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

ORVIK_TIFF_INT_READERS(9)
ORVIK_TIFF_INT_READERS(10)
ORVIK_TIFF_INT_READERS(11)
ORVIK_TIFF_INT_READERS(12)
ORVIK_TIFF_INT_READERS(13)
ORVIK_TIFF_INT_READERS(14)
ORVIK_TIFF_INT_READERS(15)
ORVIK_TIFF_INT_READERS(16)

} // namespace Orvik::Document::FileFormat
