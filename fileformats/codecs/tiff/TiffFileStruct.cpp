/*
 * Chooses and installs the codec for the directory a TIFF stream is on, one way for reading and
 * another for writing. Reading maps the compression and photometric fields to a codec and may find
 * none, in which case the installed one stays. Writing starts from a requested number, changes the
 * directory fields to match what will really be written, and ends with a codec in every case.
 */
#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/codecs/tiff/TiffCodec.h"
#include "fileformats/codecs/tiff/TiffCodecEntries.h"
#include "fileformats/codecs/tiff/TiffLZWCodec.h"
#include "fileformats/codecs/tiff/TiffPackBitsCodec.h"
#include "fileformats/codecs/tiff/TiffSGILogCodecs.h"
#include "fileformats/codecs/tiff/TiffZipCodec.h"

namespace Orvik::Document::FileFormat {

namespace {

using namespace Codecs;

constexpr std::uint32_t kPhotometricYCbCr = 6;
constexpr std::uint32_t kPhotometricLogL = 32844;

CodecPtr readCodecFor(TiffFileStruct* tiff)
{
    const std::uint32_t photometric = tiff->photometric;
    switch (tiff->compression) {
    case 1:
        if (photometric == kPhotometricYCbCr)
            return TiffEntries::makeYCbCrCodec(tiff, false);
        return std::make_shared<TiffCodec>(tiff);
    case 2:
    case 3:
    case 4:
    case 32771:
        return TiffEntries::makeCCITTCodec(tiff, tiff->compression);
    case 5:
        if (photometric == kPhotometricYCbCr)
            return TiffEntries::makeYCbCrCodec(tiff, true);
        return std::make_shared<TiffLZWCodec>(tiff);
    // Both numbers share one decoder; which tables the stream holds decides how it is built.
    case 6:
    case 7:
        return TiffEntries::makeJpegDecoder(tiff);
    case 8:
    case 32946:
        return std::make_shared<TiffZipCodec>(tiff);
    case 32773:
        return std::make_shared<TiffPackBitsCodec>(tiff);
    case 32809:
        return std::make_shared<TiffThunderScanCodec>(tiff);
    // The photometric value picks between two codecs here: 32844 takes the first, any other value
    // the second.
    case 34676:
        if (photometric == kPhotometricLogL)
            return std::make_shared<TiffSGILogCodec>(tiff);
        return std::make_shared<TiffSGILog32Codec>(tiff);
    case 34677:
        return std::make_shared<TiffSGILog24Codec>(tiff);
    default:
        return nullptr;
    }
}

} // namespace

void TiffFileStruct::createCodec()
{
    // The test keeps a null result from replacing the codec already installed.
    if (CodecPtr codec = readCodecFor(this))
        setCodec(std::move(codec));
}

void TiffFileStruct::createWriteCodec(std::uint32_t requested)
{
    CodecPtr codec;
    switch (requested) {
    case 5:
        compression = 5;
        codec = std::make_shared<Codecs::TiffLZWCodec>(this);
        break;
    // Either number is accepted, but the directory always gets 8.
    case 8:
    case 32946:
        compression = 8;
        codec = std::make_shared<Codecs::TiffZipCodec>(this);
        break;
    case 32773:
        compression = 32773;
        codec = std::make_shared<Codecs::TiffPackBitsCodec>(this);
        break;
    case 6:
    case 7:
        compression = 7;
        yCbCrSubSamplingH = yCbCrSubSamplingV = colorModelCode == 2 ? 2 : 1;
        if (colorModelCode == 2)
            photometric = 6;
        // Made after the fields above are set, because the encoder is built from this stream; the
        // call also fills jpegTables.
        codec = Codecs::TiffEntries::makeJpegEncoder(this);
        break;
    default:
        break;
    }
    // Reached by every request without a case above. A request for 4, for instance, is written
    // uncompressed with compression 1, so the directory never names a codec that was not used.
    if (!codec) {
        compression = 1;
        codec = std::make_shared<Codecs::TiffCodec>(this);
    }
    setCodec(std::move(codec));
}

} // namespace Orvik::Document::FileFormat
