#pragma once
// Baseline JPEG strips and tiles of TIFF Compression 6 and 7, decoding
// side: tables from JPEGTables, from the three TIFF 6.0 table lists, or
// from each strip's own header; 8- and 12-bit samples of 1, 3 or 4
// components into interleaved rows, YCbCr to RGB and YCCK to CMYK where
// the data says so (JFIF, an Adobe segment's transform), and without a
// marker three components to RGB only for a YCbCr photometric, as libtiff
// reads them. Decoded band by band (one MCU row at a time).

#include "fileformats/codecs/tiff/TiffByteSource.h"
#include "fileformats/codecs/tiff/TiffCodec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::Document::FileFormat {
class HuffmanTreeData;
}

namespace Orvik::Document::FileFormat::Codecs {

class TiffJpegCodec : public TiffCodec {
public:
    // Without tables: every strip brings its own.
    explicit TiffJpegCodec(TiffFileStruct* tiff);
    // From the JPEGTables bytes (an abbreviated stream of DQT and DHT).
    TiffJpegCodec(TiffFileStruct* tiff, const std::vector<std::uint8_t>& jpegTables);
    // From the file offsets of JPEGQTables, JPEGDCTables and JPEGACTables;
    // component i uses table i.
    TiffJpegCodec(TiffFileStruct* tiff, const std::vector<std::uint32_t>& qTables,
                  const std::vector<std::uint32_t>& dcTables, const std::vector<std::uint32_t>& acTables);
    ~TiffJpegCodec() override;

    // Reads the strip header; a frame the decoder cannot lay out, or a
    // component without its quantisation table, is "Damaged file!".
    void reset() override;
    int readBytes(void* buffer, int length) override;

    // The table bytes as a byte reader; past the end it gives zeros.
    struct ByteReader;

private:
    using Table = std::shared_ptr<const HuffmanTreeData>;
    template <class Reader> void parseDht(Reader& in, int n);
    template <class Reader> void parseDqt(Reader& in, int n);
    void readTablesFromBytes(const std::vector<std::uint8_t>& bytes);
    void initGeometry();
    void readStripHeader();
    void checkFrame() const;
    void sizeBuffers();

    std::uint8_t entropyByte();
    std::uint32_t receive(int k);
    int decodeSymbol(const HuffmanTreeData& table);
    void decodeBlock(int component, float* out);
    void decodeBand();
    void decodeMcu(std::uint8_t* const* rows, std::size_t column);
    void storeSamples(std::uint8_t* const* rows, std::size_t column, const std::uint16_t* values);

    int m_MaxValue = 255;
    float m_LevelOffset = 128.5f;
    std::uint32_t m_RestartInterval = 0;
    int m_AdobeTransform = 0;
    std::uint32_t m_BitBuffer = 0;
    int m_BitCount = 0;
    std::uint32_t m_VMax = 1;
    std::uint32_t m_HMax = 1;
    int m_McuCount = 0;
    std::int64_t m_LastBandRow = -1;
    bool m_SawJfif = false;
    bool m_SawAdobe = false;
    bool m_RgbIds = false;
    // Components 1, 2, 3: libjpeg's ids for YCbCr (its unconverted ones
    // are 0, 1, 2).
    bool m_YccIds = false;
    bool m_Cmyk = false;
    bool m_EndOfImage = false;
    // Zero bytes read past the end of a strip without EOI.
    int m_PaddingBytes = 0;
    static constexpr int kMaxPaddingBytes = 4;
    std::array<std::uint8_t, 4> m_HSampling{{1, 1, 1, 1}};
    std::array<std::uint8_t, 4> m_VSampling{{1, 1, 1, 1}};
    std::int64_t m_RowsDone = 0;
    int m_Photometric = 0;
    std::array<std::int16_t, 4> m_DcPredictors{};
    std::array<int, 4> m_QuantIndex{};
    std::array<int, 4> m_DcIndex{};
    std::array<int, 4> m_AcIndex{};
    std::vector<std::uint8_t> m_BandBuffer;
    std::size_t m_BandRowBytes = 0;
    std::size_t m_McuBytes = 0;
    std::size_t m_McusAcross = 0;
    std::vector<std::uint8_t*> m_BandRows;
    std::array<std::vector<float>, 4> m_BlockBuffers;
    std::vector<std::uint16_t> m_McuValues;
    // Per pixel of an MCU: its sample in component 0's blocks and in the
    // single chroma block.
    std::vector<int> m_LumaAt;
    std::vector<int> m_ChromaAt;
    std::array<Table, 16> m_DcTables;
    std::array<Table, 16> m_AcTables;
    std::array<std::array<std::int16_t, 64>, 16> m_QuantTables{};
    std::array<bool, 16> m_QuantDefined{};
    TiffByteSource m_Input;
};

} // namespace Orvik::Document::FileFormat::Codecs
