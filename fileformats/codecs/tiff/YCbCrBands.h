/*
 * Delivers rows one band of m_SubV at a time: once the last band is used up, fill fetches the next
 * coded units, convertBand turns them into rows, and read copies these out until length is met or
 * the data ends.
 */
#pragma once
// The band loop of the YCbCr codecs, a template over the source of the
// coded units (raw or LZW).

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/TiffYCbCrCodec.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

template <class Fill> int YCbCrBands::read(std::uint8_t* out, int length, std::uint32_t rowBytes, Fill fill)
{
    const std::size_t rowSize = std::min<std::size_t>(rowBytes, m_RowLength);
    if (rowSize == 0 || length <= 0 || m_Ended || m_BandRows.empty())
        return 0;
    int done = 0;
    while (done < length) {
        if (m_LastBandRow < m_RowsDone) {
            bool filled = false;
            try {
                filled = fill(m_UnitBuffer.data(), int(m_UnitBuffer.size()));
            } catch (const FileFormatError&) {
            }
            if (!filled) {
                m_Ended = true;
                return done;
            }
            convertBand();
            m_LastBandRow += m_SubV;
        }
        // Index inside the current band: with m_SubV 2, m_LastBandRow is 1 after the first band,
        // so rows 0 and 1 give 0 and 1.
        const std::size_t row = std::size_t(m_RowsDone + m_SubV - m_LastBandRow - 1);
        const std::size_t n = std::min(rowSize, std::size_t(length - done));
        std::memcpy(out + done, m_BandRows[row], n);
        done += int(n);
        ++m_RowsDone;
    }
    return done;
}

} // namespace Orvik::Document::FileFormat::Codecs
