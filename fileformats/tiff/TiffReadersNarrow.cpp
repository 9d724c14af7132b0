// Readers of integer samples of 1 to 8 bits (8-bit elements), and of
// signed 8-bit samples.
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

ORVIK_TIFF_READERS(TiffIntDepth<1>)
ORVIK_TIFF_READERS(TiffIntDepth<2>)
ORVIK_TIFF_READERS(TiffIntDepth<3>)
ORVIK_TIFF_READERS(TiffIntDepth<4>)
ORVIK_TIFF_READERS(TiffIntDepth<5>)
ORVIK_TIFF_READERS(TiffIntDepth<6>)
ORVIK_TIFF_READERS(TiffIntDepth<7>)
ORVIK_TIFF_READERS(TiffIntDepth<8>)
ORVIK_TIFF_READERS(TiffSignedDepth<TiffIntDepth<8>>)

} // namespace Orvik::Document::FileFormat
