// The two read operations: the codec for the directory, the colour model,
// the reader of the depth, and the orientation after a successful read.
#include "fileformats/tiff/TiffSampleReaders.h"

namespace Orvik::Document::FileFormat {

// Chooses at run time among sample readers that are templates over a depth policy, and runs the
// chosen one on the image described by the object's members. Both entry points take the same path:
// make the codec, get the colour model, pick a pair of member functions by bit depth, sample
// format and signedness, call one of the pair, then turn the result. Unsupported colour models and
// depths throw before a sample reader runs. The flag for reversed coded bits is shared with later
// reads and is cleared on every way out.
#define ORVIK_TIFF_EXTERN_READERS(Depth)                                                                       \
    extern template void TiffFileStruct::readReduced<Depth>(int, DataStorage::PixelPlane&, std::uint32_t,       \
                                                            DataStorage::ProgressData*);                       \
    extern template void TiffFileStruct::readWithPreview<Depth>(                                                \
        int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, std::uint32_t, DataStorage::ProgressData*);
// The extern declarations keep these templates from being instantiated implicitly here. The list
// matches the depths named in the three TiffReaders files, so a new depth needs a line in both
// places as well as a case in memberFor.
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<1>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<2>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<3>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<4>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<5>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<6>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<7>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<8>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<9>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<10>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<11>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<12>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<13>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<14>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<15>)
ORVIK_TIFF_EXTERN_READERS(TiffIntDepth<16>)
ORVIK_TIFF_EXTERN_READERS(TiffWideDepth<24>)
ORVIK_TIFF_EXTERN_READERS(TiffWideDepth<32>)
ORVIK_TIFF_EXTERN_READERS(TiffWideDepth<64>)
ORVIK_TIFF_EXTERN_READERS(TiffFloatDepth<16>)
ORVIK_TIFF_EXTERN_READERS(TiffFloatDepth<24>)
ORVIK_TIFF_EXTERN_READERS(TiffFloatDepth<32>)
ORVIK_TIFF_EXTERN_READERS(TiffFloatDepth<64>)
ORVIK_TIFF_EXTERN_READERS(TiffSignedDepth<TiffIntDepth<8>>)
ORVIK_TIFF_EXTERN_READERS(TiffSignedDepth<TiffIntDepth<16>>)
ORVIK_TIFF_EXTERN_READERS(TiffSignedDepth<TiffWideDepth<24>>)
ORVIK_TIFF_EXTERN_READERS(TiffSignedDepth<TiffWideDepth<32>>)
ORVIK_TIFF_EXTERN_READERS(TiffSignedDepth<TiffWideDepth<64>>)
#undef ORVIK_TIFF_EXTERN_READERS

namespace {

using Reduced = void (TiffFileStruct::*)(int, DataStorage::PixelPlane&, std::uint32_t, DataStorage::ProgressData*);
using Preview = void (TiffFileStruct::*)(int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, std::uint32_t,
                                         DataStorage::ProgressData*);

// The two readers of one depth, held together so that a single choice serves both entry points.
struct Member {
    Reduced reduced;
    Preview preview;
};

// Takes both pointers from the same Depth, so a pair can't mix two depths.
template <class Depth>
constexpr Member member()
{
    return {&TiffFileStruct::readReduced<Depth>, &TiffFileStruct::readWithPreview<Depth>};
}

// Index: BitsPerSample 1 to 16.
constexpr Member kIntegerMembers[] = {
    {nullptr, nullptr},
    member<TiffIntDepth<1>>(),  member<TiffIntDepth<2>>(),  member<TiffIntDepth<3>>(),  member<TiffIntDepth<4>>(),
    member<TiffIntDepth<5>>(),  member<TiffIntDepth<6>>(),  member<TiffIntDepth<7>>(),  member<TiffIntDepth<8>>(),
    member<TiffIntDepth<9>>(),  member<TiffIntDepth<10>>(), member<TiffIntDepth<11>>(), member<TiffIntDepth<12>>(),
    member<TiffIntDepth<13>>(), member<TiffIntDepth<14>>(), member<TiffIntDepth<15>>(), member<TiffIntDepth<16>>(),
};

// Whether the codec hands on two's-complement samples as stored: SampleFormat
// 2 through a codec that does not make samples of its own (JPEG, YCbCr and
// the log codecs deliver unsigned levels), except in Lab, whose a and b are
// signed by the photometric rule and whose L is not.
bool storedTwosComplement(const TiffFileStruct& t, int model)
{
    // Needs the model from colorModel, so callers must get that first. Model 4 is the Lab
    // exception.
    if (t.sampleFormat != 2 || model == 4 || t.photometric == 6)
        return false;
    // A compression code that is not listed counts as unsigned, even when SampleFormat is 2.
    switch (t.compression) {
    case 1:
    case 5:
    case 8:
    case 32773:
    case 32946: return true;
    default: return false;
    }
}

// SampleFormat 3 is floating point at 16, 24, 32 and 64 bits; signed
// samples are two's complement at 8, 16, 24, 32 and 64 bits. Other depths
// and formats are read as unsigned.
Member memberFor(std::uint32_t bits, std::uint32_t sampleFormat, bool signedInts)
{
    const bool floating = sampleFormat == 3;
    // Has to come before the range test, which would return the unsigned 8-bit entry. The signed
    // reader flips the top bit: stored 255, which is -1, becomes 127, and stored 0 becomes 128.
    if (bits == 8 && signedInts)
        return member<TiffSignedDepth<TiffIntDepth<8>>>();
    // The lower bound keeps the null entry at index 0 from being returned; 0 bits falls through to
    // the throw. SampleFormat 3 has no effect at these depths.
    if (bits >= 1 && bits <= 15)
        return kIntegerMembers[bits];
    switch (bits) {
    // Floating point is tested first. Signed samples keep their order here too: stored 65535,
    // which is -1, becomes 32767, just below the 32768 given by stored 0.
    case 16:
        return floating ? member<TiffFloatDepth<16>>()
                        : signedInts ? member<TiffSignedDepth<TiffIntDepth<16>>>() : kIntegerMembers[16];
    // From 24 bits up the output is a float plane for integers as well, with unsigned 16777215
    // giving 1.0.
    case 24:
        return floating ? member<TiffFloatDepth<24>>()
                        : signedInts ? member<TiffSignedDepth<TiffWideDepth<24>>>() : member<TiffWideDepth<24>>();
    case 32:
        return floating ? member<TiffFloatDepth<32>>()
                        : signedInts ? member<TiffSignedDepth<TiffWideDepth<32>>>() : member<TiffWideDepth<32>>();
    // The unsigned form multiplies by 2 to the power -64. The largest sample rounds up to 2 to the
    // power 64 as a double, so it gives exactly 1.0.
    case 64:
        return floating ? member<TiffFloatDepth<64>>()
                        : signedInts ? member<TiffSignedDepth<TiffWideDepth<64>>>() : member<TiffWideDepth<64>>();
    default: break;
    }
    // Reached by 0 and by depths above 16 other than 24, 32 and 64.
    throwFileFormatError("Unsupported bit depth!");
}

} // namespace

// Whatever is read after the image (profile, metadata) is not coded data.
struct CodedBitsScope {
    // A reference only, so the scope must end before the object does.
    TiffFileStruct& tiff;
    // Being a destructor, this also runs when a read throws. loadThumbnailImage depends on the
    // reset, since it reads the profile right after readImage.
    ~CodedBitsScope() { tiff.reverseCodedBits = false; }
};

void TiffFileStruct::readImage(DataStorage::PixelPlane& plane, std::uint32_t factor,
                               DataStorage::ProgressData* progress)
{
    // Declared before createCodec so that the flag is cleared even if that call throws.
    const CodedBitsScope scope{*this};
    createCodec();
    const int model = colorModel();
    if (model == 0)
        throwFileFormatError("Unsupported color space!");
    const Member member = memberFor(bitsPerSample, sampleFormat, storedTwosComplement(*this, model));
    (this->*member.reduced)(model, plane, factor, progress);
    // Comes last because the reader has to finish the plane first; if it throws, the plane is left
    // unturned.
    plane.applyOrientation(int(orientation));
}

void TiffFileStruct::readImageWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                                          std::uint32_t previewSize, DataStorage::ProgressData* progress)
{
    const CodedBitsScope scope{*this};
    createCodec();
    const int model = colorModel();
    if (model == 0)
        throwFileFormatError("Unsupported color space!");
    const Member member = memberFor(bitsPerSample, sampleFormat, storedTwosComplement(*this, model));
    (this->*member.preview)(model, plane, preview, previewSize, progress);
    // Both planes get the same turn, so the preview keeps matching the picture.
    plane.applyOrientation(int(orientation));
    preview.applyOrientation(int(orientation));
}

} // namespace Orvik::Document::FileFormat
