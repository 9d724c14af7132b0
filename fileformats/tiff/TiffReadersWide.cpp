// Readers of integer samples of 9 to 16 bits (16-bit elements), and of
// signed 16-bit samples.
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

ORVIK_TIFF_READERS(TiffIntDepth<9>)
ORVIK_TIFF_READERS(TiffIntDepth<10>)
ORVIK_TIFF_READERS(TiffIntDepth<11>)
ORVIK_TIFF_READERS(TiffIntDepth<12>)
ORVIK_TIFF_READERS(TiffIntDepth<13>)
ORVIK_TIFF_READERS(TiffIntDepth<14>)
ORVIK_TIFF_READERS(TiffIntDepth<15>)
ORVIK_TIFF_READERS(TiffIntDepth<16>)
ORVIK_TIFF_READERS(TiffSignedDepth<TiffIntDepth<16>>)

} // namespace Orvik::Document::FileFormat
