// The two read operations: the codec for the directory, the colour model,
// the reader of the depth, and the orientation after a successful read.
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

#define ORVIK_TIFF_EXTERN_READERS(N)                                                                           \
    extern template void TiffFileStruct::readReduced<TiffIntDepth<N>>(int, DataStorage::PixelPlane&,            \
                                                                      std::uint32_t, DataStorage::ProgressData*); \
    extern template void TiffFileStruct::readWithPreview<TiffIntDepth<N>>(                                      \
        int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, std::uint32_t, DataStorage::ProgressData*);
ORVIK_TIFF_EXTERN_READERS(1)
ORVIK_TIFF_EXTERN_READERS(2)
ORVIK_TIFF_EXTERN_READERS(3)
ORVIK_TIFF_EXTERN_READERS(4)
ORVIK_TIFF_EXTERN_READERS(5)
ORVIK_TIFF_EXTERN_READERS(6)
ORVIK_TIFF_EXTERN_READERS(7)
ORVIK_TIFF_EXTERN_READERS(8)
ORVIK_TIFF_EXTERN_READERS(9)
ORVIK_TIFF_EXTERN_READERS(10)
ORVIK_TIFF_EXTERN_READERS(11)
ORVIK_TIFF_EXTERN_READERS(12)
ORVIK_TIFF_EXTERN_READERS(13)
ORVIK_TIFF_EXTERN_READERS(14)
ORVIK_TIFF_EXTERN_READERS(15)
ORVIK_TIFF_EXTERN_READERS(16)
#undef ORVIK_TIFF_EXTERN_READERS

namespace {

using Reduced = void (TiffFileStruct::*)(int, DataStorage::PixelPlane&, std::uint32_t, DataStorage::ProgressData*);
using Preview = void (TiffFileStruct::*)(int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, std::uint32_t,
                                         DataStorage::ProgressData*);

struct Member {
    Reduced reduced;
    Preview preview;
};

template <unsigned N>
constexpr Member integerMember()
{
    return {&TiffFileStruct::readReduced<TiffIntDepth<N>>, &TiffFileStruct::readWithPreview<TiffIntDepth<N>>};
}

// Index: BitsPerSample 1 to 16. The wide and floating-point members are
// not here yet and refuse as unsupported depths.
constexpr Member kIntegerMembers[] = {
    {nullptr, nullptr},  integerMember<1>(),  integerMember<2>(),  integerMember<3>(),  integerMember<4>(),
    integerMember<5>(),  integerMember<6>(),  integerMember<7>(),  integerMember<8>(),  integerMember<9>(),
    integerMember<10>(), integerMember<11>(), integerMember<12>(), integerMember<13>(), integerMember<14>(),
    integerMember<15>(), integerMember<16>(),
};

Member memberFor(std::uint32_t bits, std::uint32_t sampleFormat)
{
    if (bits >= 1 && bits <= 15)
        return kIntegerMembers[bits];
    if (bits == 16 && sampleFormat != 3)
        return kIntegerMembers[16];
    throwFileFormatError("Unsupported bit depth!");
}

} // namespace

void TiffFileStruct::readImage(DataStorage::PixelPlane& plane, std::uint32_t factor,
                               DataStorage::ProgressData* progress)
{
    createCodec();
    const int model = colorModel();
    if (model == 0)
        throwFileFormatError("Unsupported color space!");
    const Member member = memberFor(bitsPerSample, sampleFormat);
    (this->*member.reduced)(model, plane, factor, progress);
    plane.applyOrientation(int(orientation));
}

void TiffFileStruct::readImageWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                                          std::uint32_t previewSize, DataStorage::ProgressData* progress)
{
    createCodec();
    const int model = colorModel();
    if (model == 0)
        throwFileFormatError("Unsupported color space!");
    const Member member = memberFor(bitsPerSample, sampleFormat);
    (this->*member.preview)(model, plane, preview, previewSize, progress);
    plane.applyOrientation(int(orientation));
    preview.applyOrientation(int(orientation));
}

} // namespace Orvik::Document::FileFormat
