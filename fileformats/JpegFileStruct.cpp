/*
 * Decodes a JPEG from a stream into an 8-bit plane by giving libjpeg its own input and error
 * callbacks. The constructor sets up the decoder, readHeader parses up to the image data, and
 * decode reads the header itself if that has not happened yet. Fatal libjpeg errors jump back into
 * the running method, which then throws; each method that parses or decodes arms the jump anew,
 * because jumping into a frame that has returned is undefined.
 */
#include "fileformats/JpegFileStruct.h"

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatError.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::size_t kSourceBuffer = 4096;

// pub must stay the first member: libjpeg keeps a pointer to it, which the callbacks cast back to
// the whole struct. ErrorMgr depends on the same layout.
struct ExternalJpegSourceMgr {
    jpeg_source_mgr pub;
    BaseReadWrite* stream;
    JOCTET buffer[kSourceBuffer];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<ExternalJpegSourceMgr*>(cinfo->src);
    int n = src->stream->readBytes(src->buffer, int(kSourceBuffer));
    if (n <= 0) {
        // An end of image marker ends what is cut short.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

// With 1000 bytes buffered and full refills of 4096, a skip of 10000 refills three times and ends
// 808 bytes into the last buffer. Past the end of the stream a refill still yields two bytes, so
// the loop ends.
void skipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<ExternalJpegSourceMgr*>(cinfo->src);
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    if (count > 0) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= std::size_t(count);
    }
}

void termSource(j_decompress_ptr) {}

struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return to it.
void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1);
}

void outputMessage(j_common_ptr) {}

} // namespace

struct JpegFileStruct::Decoder {
    jpeg_decompress_struct info{};
    ErrorMgr error{};
    ExternalJpegSourceMgr source{};
    bool header = false;
};

JpegFileStruct::JpegFileStruct(BaseReadWrite& stream, qint64 offset) : d(std::make_unique<Decoder>())
{
    stream.seek(offset);
    // jpeg_std_error fills in the whole handler, so the overrides follow it; err must be set
    // before the create call, which can already report an error.
    d->info.err = jpeg_std_error(&d->error.pub);
    d->error.pub.error_exit = errorExit;
    d->error.pub.output_message = outputMessage;
    if (setjmp(d->error.jump)) {
        // A constructor that throws gets no destructor call, so the libjpeg state is released
        // here.
        jpeg_destroy_decompress(&d->info);
        throwFileFormatError("Damaged file!");
    }
    jpeg_create_decompress(&d->info);
    d->source.stream = &stream;
    d->source.pub.init_source = initSource;
    d->source.pub.fill_input_buffer = fillInputBuffer;
    d->source.pub.skip_input_data = skipInputData;
    d->source.pub.resync_to_restart = jpeg_resync_to_restart;
    d->source.pub.term_source = termSource;
    d->info.src = &d->source.pub;
}

JpegFileStruct::~JpegFileStruct()
{
    jpeg_destroy_decompress(&d->info);
}

void JpegFileStruct::readHeader(bool, bool)
{
    if (setjmp(d->error.jump))
        throwFileFormatError("Damaged file!");
    jpeg_read_header(&d->info, TRUE);
    d->header = true;
}

std::uint32_t JpegFileStruct::imageWidth() const
{
    return d->header ? std::uint32_t(d->info.image_width) : 0;
}

std::uint32_t JpegFileStruct::imageHeight() const
{
    return d->header ? std::uint32_t(d->info.image_height) : 0;
}

void JpegFileStruct::decode(DataStorage::PixelPlane& plane)
{
    using namespace DataStorage;
    if (!d->header)
        readHeader();
    // Checked before the rows are allocated. 8192 x 8192 is exactly 2^26 and passes; 8193 x 8192
    // is refused.
    const std::uint64_t pixels = std::uint64_t(d->info.image_width) * d->info.image_height;
    if (pixels == 0 || pixels > (std::uint64_t(1) << 26))
        throwFileFormatError("Damaged file!");
    const bool gray = d->info.jpeg_color_space == JCS_GRAYSCALE;
    std::vector<JSAMPLE> rows;
    // Volatile across the jump: the decoder's output so far is dropped.
    if (setjmp(d->error.jump))
        throwFileFormatError("Damaged file!");
    // Set after the header, which chooses a default output space, and before the start, which
    // fixes it. A colour space libjpeg cannot convert to RGB, such as CMYK, ends in errorExit.
    d->info.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d->info);
    const int w = int(d->info.output_width);
    const int h = int(d->info.output_height);
    const int n = int(d->info.output_components);
    rows.resize(std::size_t(w) * std::size_t(h) * std::size_t(n));
    while (d->info.output_scanline < d->info.output_height) {
        JSAMPROW row = rows.data() + std::size_t(d->info.output_scanline) * std::size_t(w) * std::size_t(n);
        jpeg_read_scanlines(&d->info, &row, 1);
    }
    jpeg_finish_decompress(&d->info);
    const ChannelSet set = gray ? ChannelSet(1u << kChGray) : ChannelSet(0x1C);
    PixelPlane out(set, kTypeUInt8, ISize{w, h});
    tSetData(out, out.rect(), rows.data(), unsigned(w * n), PixelFormat(set, kTypeUInt8));
    // Swapped in last, so a failed decode leaves the caller's plane as it was.
    plane.swap(out);
}

} // namespace Orvik::Document::FileFormat
