#pragma once
// PNG image data: writing filters each row with the PNG filter type of
// lowest entropy, prepends the type byte and deflates all rows of an image
// into one zlib stream; reading only inflates (the reader undoes the
// filters). One image: reset, one write per row, finish.

#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/codecs/ZlibPump.h"

#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

class PngZipCodec : public BaseCodec {
public:
    // unit: samples per pixel (an 8-bit row's left distance; 16-bit rows use
    // twice it). rawDeflate: reading expects deflate data without the zlib
    // header. level: the writing level, -1 zlib's default.
    PngZipCodec(BaseReadWrite* stream, int unit, bool rawDeflate, int level);
    ~PngZipCodec() override;

    using BaseCodec::writeArray;

    // The next row is the first of an image.
    void reset() override;
    int finish() override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;

    // The filter type of lowest entropy for row x after previous (empty: the
    // first row), u bytes to the left; out gets the type byte and the row.
    static int chooseFilter(const std::uint8_t* x, int length, int u, const std::vector<std::uint8_t>& previous,
                            std::vector<std::uint8_t> (&filtered)[5]);

private:
    int filterAndDeflate(const std::uint8_t* row, int length, int u);

    int m_Unit;
    bool m_RawDeflate;
    int m_Level;
    ZlibPump m_Zlib;
    std::vector<std::uint8_t> m_ByteScratch;
    std::vector<std::uint8_t> m_PreviousRow;
    std::vector<std::uint8_t> m_Filtered[5];
};

} // namespace Orvik::Document::FileFormat::Codecs
