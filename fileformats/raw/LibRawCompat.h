#pragma once
// Everything that depends on the LibRaw version in use (Debian 12 ships
// 0.20, later releases 0.21 and up): the thumbnail list, the names of the
// thumbnail formats, open_buffer's pointer and what it must not be given,
// and the view of imgdata the development reads. No other file tests the version.

#include "fileformats/raw/LibRawView.h"
#include "fileformats/raw/RawTiffCheck.h"

#include <libraw/libraw.h>

#include <QByteArray>
#include <QSize>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat::LibRawCompat {

// The sizes of the embedded thumbnails, in LibRaw's order. Before 0.21
// LibRaw knows one thumbnail: its size once both sides are known.
inline std::vector<QSize> thumbnailSizes(const LibRaw& raw)
{
    std::vector<QSize> sizes;
#if LIBRAW_COMPILE_CHECK_VERSION_NOTLESS(0, 21)
    const auto& list = raw.imgdata.thumbs_list;
    const int count = std::clamp(list.thumbcount, 0, int(sizeof list.thumblist / sizeof list.thumblist[0]));
    for (int i = 0; i < count; ++i)
        sizes.emplace_back(int(list.thumblist[i].twidth), int(list.thumblist[i].theight));
#else
    const auto& t = raw.imgdata.thumbnail;
    if (t.twidth > 0 && t.theight > 0)
        sizes.emplace_back(int(t.twidth), int(t.theight));
#endif
    return sizes;
}

// The names of LibRaw's thumbnail formats 0 to 7, whichever of them this
// version defines.
inline const char* thumbnailFormatName(int format)
{
    static const char* const kNames[8] = {"LIBRAW_THUMBNAIL_UNKNOWN", "LIBRAW_THUMBNAIL_JPEG",
                                          "LIBRAW_THUMBNAIL_BITMAP",  "LIBRAW_THUMBNAIL_BITMAP16",
                                          "LIBRAW_THUMBNAIL_LAYER",   "LIBRAW_THUMBNAIL_ROLLEI",
                                          "LIBRAW_THUMBNAIL_H265",    "LIBRAW_THUMBNAIL_JPEGXL"};
    return format >= 0 && format < 8 ? kNames[format] : "";
}

// The bytes stay the caller's and outlive the object; 0.20 takes a
// non-const pointer but does not write through it. A layout that crashes
// 0.20 is refused before LibRaw sees it.
inline int openBuffer(LibRaw& raw, const QByteArray& bytes)
{
    if (cfaPatternWithoutItsDimensions(bytes))
        return LIBRAW_FILE_UNSUPPORTED;
    return raw.open_buffer(const_cast<char*>(bytes.constData()), std::size_t(bytes.size()));
}

inline std::string textOf(const char* field, std::size_t capacity)
{
    return std::string(field, strnlen(field, capacity));
}

inline LibRawView viewOf(const LibRaw& raw)
{
    const libraw_data_t& d = raw.imgdata;
    LibRawView v;
    v.rawWidth = d.sizes.raw_width;
    v.rawHeight = d.sizes.raw_height;
    v.width = d.sizes.width;
    v.height = d.sizes.height;
    v.topMargin = d.sizes.top_margin;
    v.leftMargin = d.sizes.left_margin;
    v.flip = d.sizes.flip;
    v.pixelAspect = d.sizes.pixel_aspect;
    v.dataRawWidth = d.rawdata.sizes.raw_width;
    v.dataRawHeight = d.rawdata.sizes.raw_height;
    v.dataWidth = d.rawdata.sizes.width;
    v.dataHeight = d.rawdata.sizes.height;
    v.rawImage = d.rawdata.raw_image;
    v.color4Image = d.rawdata.color4_image;
    v.color3Image = d.rawdata.color3_image;
    v.fujiWidth = d.rawdata.ioparams.fuji_width;
    v.make = textOf(d.idata.make, sizeof d.idata.make);
    v.model = textOf(d.idata.model, sizeof d.idata.model);
    v.normalizedModel = textOf(d.idata.normalized_model, sizeof d.idata.normalized_model);
    v.filters = d.idata.filters;
    v.colors = d.idata.colors;
    std::memcpy(v.cdesc, d.idata.cdesc, 4);
    v.cdesc[4] = 0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            v.xtrans[std::size_t(r)][std::size_t(c)] = d.idata.xtrans[r][c];
    v.dngVersion = d.idata.dng_version;
    v.rawCount = d.idata.raw_count;
    v.rawBits = d.color.raw_bps;
    v.maximum = d.color.maximum;
    v.black = d.color.black;
    std::copy(std::begin(d.color.cblack), std::begin(d.color.cblack) + std::min<std::size_t>(v.cblack.size(), LIBRAW_CBLACK_SIZE),
              v.cblack.begin());
    for (int k = 0; k < 4; ++k) {
        v.camMul[std::size_t(k)] = d.color.cam_mul[k];
        for (int c = 0; c < 3; ++c)
            v.camXyz[std::size_t(k)][std::size_t(c)] = d.color.cam_xyz[k][c];
        v.defaultCrop[std::size_t(k)] = d.color.dng_levels.default_crop[k];
    }
    for (int i = 0; i < 2; ++i) {
        v.dngIlluminant[std::size_t(i)] = d.color.dng_color[i].illuminant;
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                v.dngColorMatrix[std::size_t(i)][std::size_t(k)][std::size_t(c)] = d.color.dng_color[i].colormatrix[k][c];
    }
    v.shutter = d.other.shutter;
    v.isoSpeed = d.other.iso_speed;
    v.focalLength = d.other.focal_len;
    v.aperture = d.other.aperture;
    v.camId = d.lens.makernotes.CamID;
    return v;
}

} // namespace Orvik::Document::FileFormat::LibRawCompat
