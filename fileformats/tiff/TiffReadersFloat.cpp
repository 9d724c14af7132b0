// Readers into float planes: integer samples of 24, 32 and 64 bits (also
// signed) and floating-point samples of 16, 24, 32 and 64 bits.
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

ORVIK_TIFF_READERS(TiffWideDepth<24>)
ORVIK_TIFF_READERS(TiffWideDepth<32>)
ORVIK_TIFF_READERS(TiffWideDepth<64>)
ORVIK_TIFF_READERS(TiffFloatDepth<16>)
ORVIK_TIFF_READERS(TiffFloatDepth<24>)
ORVIK_TIFF_READERS(TiffFloatDepth<32>)
ORVIK_TIFF_READERS(TiffFloatDepth<64>)
ORVIK_TIFF_READERS(TiffSignedDepth<TiffWideDepth<24>>)
ORVIK_TIFF_READERS(TiffSignedDepth<TiffWideDepth<32>>)
ORVIK_TIFF_READERS(TiffSignedDepth<TiffWideDepth<64>>)

} // namespace Orvik::Document::FileFormat
