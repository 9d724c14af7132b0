// Fax decoders against libtiff: G3 1D/2D (with and without fill bits), G4,
// RLE and RLEW, both fill orders; cut, ended and damaged strips.

#include "TiffPeerFiles.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/TiffCCITTCodec.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace Orvik::Document::FileFormat;
using TiffTest::MemoryTiff;

// Text-like bilevel content: blocks, thin lines and noisy patches, with a
// width that leaves pad bits in every row.
TiffPeer::Image faxPage(std::uint32_t width = 203, std::uint32_t height = 70)
{
    TiffPeer::Image image;
    image.width = width;
    image.height = height;
    image.bits = 1;
    image.photometric = PHOTOMETRIC_MINISWHITE;
    const std::size_t rowBytes = (width + 7) / 8;
    image.pixels.assign(rowBytes * height, 0);
    std::mt19937 rng(7);
    auto set = [&](std::uint32_t x, std::uint32_t y) { image.pixels[y * rowBytes + x / 8] |= std::uint8_t(0x80 >> (x % 8)); };
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool block = (x / 17 + y / 9) % 3 == 0 && x % 17 < 12;
            const bool line = y % 23 == 5 || x == 100 || x == width - 1;
            const bool noise = y > 40 && y < 52 && (rng() & 3) == 0;
            if (block || line || noise)
                set(x, y);
        }
    return image;
}

// Only the first width bits of each row are pixels.
void expectRowsEqual(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs,
                     std::size_t rows, std::size_t rowBytes, std::uint32_t width, const std::string& what)
{
    const auto tailMask = std::uint8_t(width % 8 ? 0xFF << (8 - width % 8) : 0xFF);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::uint8_t mask = i + 1 == rowBytes ? tailMask : 0xFF;
            ASSERT_EQ(ours[r * rowBytes + i] & mask, theirs[r * rowBytes + i] & mask)
                << what << ": row " << r << " byte " << i;
        }
}

TiffPeer::File peerFile(const std::string& name, const std::string& options, const TiffPeer::Image& page = faxPage())
{
    const std::string raw = TiffPeer::tempPath(name + "_raw.tif");
    const std::string coded = TiffPeer::tempPath(name + ".tif");
    EXPECT_TRUE(TiffPeer::writeTiff(raw, page, COMPRESSION_NONE));
    EXPECT_TRUE(TiffPeer::tiffcp(options, raw, coded)) << options;
    return TiffPeer::readFile(coded);
}

void expectDecodesLikeLibtiff(const TiffPeer::File& f, const std::string& what)
{
    ASSERT_FALSE(f.strips.empty()) << what;
    MemoryTiff t;
    TiffPeer::applyFields(t, f);
    t->createCodec();
    ASSERT_NE(dynamic_cast<Codecs::TiffCCITTCodec*>(t->getCodec().get()), nullptr) << what;
    for (std::size_t s = 0; s < f.strips.size(); ++s) {
        const std::size_t bytes = f.strips[s].size();
        int got = 0;
        const auto ours = TiffPeer::decodeStrip(t, f, s, bytes, &got);
        ASSERT_EQ(std::size_t(got), bytes) << what << " strip " << s;
        expectRowsEqual(ours, f.strips[s], bytes / std::size_t(f.rowBytes), std::size_t(f.rowBytes), f.width,
                        what + " strip " + std::to_string(s));
    }
}

TEST(TiffCCITTCodec, DecodesTiffcpFilesLikeLibtiff)
{
    const struct {
        const char* name;
        const char* options;
        std::uint16_t compression;
        std::uint16_t fillOrder;
    } cases[] = {
        {"g3", "-c g3 -r 16", 3, 1},
        {"g3fill", "-c g3:fill -r 16", 3, 1},
        {"g32d", "-c g3:2d -r 16", 3, 1},
        {"g32dfill", "-c g3:2d:fill", 3, 1},
        {"g4", "-c g4 -r 16", 4, 1},
        {"g4whole", "-c g4", 4, 1},
        {"g4lsb", "-c g4 -f lsb2msb", 4, 2},
        {"g32dlsb", "-c g3:2d -f lsb2msb -r 16", 3, 2},
    };
    for (const auto& c : cases) {
        const TiffPeer::File f = peerFile(c.name, c.options);
        EXPECT_EQ(f.compression, c.compression) << c.name;
        EXPECT_EQ(f.fillOrder, c.fillOrder) << c.name;
        expectDecodesLikeLibtiff(f, c.name);
    }
}

// libtiff reads Compression 2 and 32771 but writes them wrongly, so the
// files are made from its G3 rows with byte-aligned EOLs: each row's codes
// start on a byte after an EOL, which is all a run-length row is once the
// EOL and its fill are taken out (11 zero bits never occur inside rows).
std::vector<std::vector<std::uint8_t>> runLengthRowList(const std::vector<std::uint8_t>& g3, std::size_t rows)
{
    std::vector<std::size_t> eolEnds;
    for (std::size_t i = 1; i < g3.size(); ++i)
        if (g3[i] == 0x01 && (g3[i - 1] & 0x0F) == 0)
            eolEnds.push_back(i + 1);
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t r = 0; r < rows && r < eolEnds.size(); ++r) {
        const std::size_t from = eolEnds[r];
        std::size_t to = r + 1 < eolEnds.size() ? eolEnds[r + 1] - 1 : g3.size();
        while (to > from && g3[to - 1] == 0)
            --to;
        out.emplace_back(g3.begin() + std::ptrdiff_t(from), g3.begin() + std::ptrdiff_t(to));
    }
    return out;
}

bool writeRunLengthFile(const std::string& path, const TiffPeer::Image& page, std::uint32_t height,
                        std::uint16_t compression, std::uint16_t fillOrder, const std::vector<std::uint8_t>& data)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_FILLORDER, fillOrder);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    const bool written = TIFFWriteRawStrip(tif, 0, const_cast<std::uint8_t*>(data.data()), tmsize_t(data.size())) > 0;
    TIFFClose(tif);
    return written;
}

bool samePixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t rows,
                std::size_t rowBytes, std::uint32_t width)
{
    if (a.size() < rows * rowBytes || b.size() < rows * rowBytes)
        return false;
    const auto tailMask = std::uint8_t(width % 8 ? 0xFF << (8 - width % 8) : 0xFF);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t i = 0; i < rowBytes; ++i)
            if ((a[r * rowBytes + i] ^ b[r * rowBytes + i]) & (i + 1 == rowBytes ? tailMask : 0xFF))
                return false;
    return true;
}

// Word-aligned rows as libtiff reads them: where a row ends decides, by the
// bits libtiff has read ahead, where it looks for the next one, so after
// each row the zero bytes (none to three) are those after which libtiff
// reads the next row as the page has it.
std::vector<std::uint8_t> wordAlignedRows(const std::vector<std::vector<std::uint8_t>>& rows,
                                          const TiffPeer::Image& page, int* oddRows)
{
    const std::string path = TiffPeer::tempPath("rlew_search.tif");
    const std::size_t rowBytes = (page.width + 7) / 8;
    std::vector<std::uint8_t> data;
    *oddRows = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        data.insert(data.end(), rows[r].begin(), rows[r].end());
        if (r + 1 == rows.size())
            break;
        bool found = false;
        for (std::size_t pad = 0; pad < 4 && !found; ++pad) {
            std::vector<std::uint8_t> trial = data;
            trial.insert(trial.end(), pad, 0);
            trial.insert(trial.end(), rows[r + 1].begin(), rows[r + 1].end());
            if (!writeRunLengthFile(path, page, std::uint32_t(r + 2), COMPRESSION_CCITTRLEW, 1, trial))
                break;
            found = samePixels(TiffPeer::readFile(path).strips[0], page.pixels, r + 2, rowBytes, page.width);
            if (found) {
                data.insert(data.end(), pad, 0);
                *oddRows += pad % 2;
            }
        }
        if (!found)
            return {};
    }
    return data;
}

TEST(TiffCCITTCodec, DecodesRunLengthFilesLikeLibtiff)
{
    // Rows above the noisy band, whose G3 rows do not carry over into
    // run-length rows by this simple cut; at this width some rows end on an
    // odd byte.
    const TiffPeer::Image page = faxPage(211, 40);
    const TiffPeer::File g3 = peerFile("rlesource", "-c g3:fill", page);
    const QByteArray strip = g3.bytes.mid(int(g3.offsets[0]), int(g3.counts[0]));
    const std::vector<std::uint8_t> g3Bytes(strip.begin(), strip.end());
    const std::vector<std::vector<std::uint8_t>> rows = runLengthRowList(g3Bytes, page.height);
    ASSERT_EQ(rows.size(), page.height);
    std::vector<std::uint8_t> byteAligned;
    for (const auto& row : rows)
        byteAligned.insert(byteAligned.end(), row.begin(), row.end());
    int oddRows = 0;
    const std::vector<std::uint8_t> wordAligned = wordAlignedRows(rows, page, &oddRows);
    ASSERT_FALSE(wordAligned.empty());
    // Some rows end on an odd byte, where libtiff skips one.
    EXPECT_GT(oddRows, 0);
    for (std::uint16_t compression : {std::uint16_t(COMPRESSION_CCITTRLE), std::uint16_t(COMPRESSION_CCITTRLEW)}) {
        for (std::uint16_t fillOrder : {std::uint16_t(1), std::uint16_t(2)}) {
            std::vector<std::uint8_t> data = compression == COMPRESSION_CCITTRLEW ? wordAligned : byteAligned;
            if (fillOrder == 2)
                for (auto& b : data)
                    b = Codecs::TiffCodec::reversedBitsTable()[b];
            const std::string name = "rle" + std::to_string(compression) + "_" + std::to_string(fillOrder) + ".tif";
            const std::string path = TiffPeer::tempPath(name);
            ASSERT_TRUE(writeRunLengthFile(path, page, page.height, compression, fillOrder, data));
            const TiffPeer::File f = TiffPeer::readFile(path);
            ASSERT_EQ(f.compression, compression);
            // The peer reads the source page back, so the file is sound.
            ASSERT_EQ(f.strips[0].size(), page.pixels.size()) << name;
            expectRowsEqual(f.strips[0], page.pixels, page.height, f.rowBytes, page.width, name + " (libtiff)");
            expectDecodesLikeLibtiff(f, name);
        }
    }
}

TEST(TiffCCITTCodec, EndOfFacsimileBlockEndsTheStrip)
{
    const TiffPeer::File f = peerFile("g4eofb", "-c g4");
    MemoryTiff t;
    TiffPeer::applyFields(t, f);
    t->createCodec();
    const std::size_t rowBytes = std::size_t(f.rowBytes);
    int got = 0;
    const auto ours = TiffPeer::decodeStrip(t, f, 0, (f.height + 5) * rowBytes, &got);
    EXPECT_EQ(std::size_t(got), f.height * rowBytes);
    expectRowsEqual(ours, f.strips[0], f.height, rowBytes, f.width, "eofb");
    // Nothing further after the end.
    std::vector<std::uint8_t> more(rowBytes);
    EXPECT_EQ(t->codecReadBytes(more.data(), int(rowBytes)), 0);
}

// The directory claims more rows than the G4 data holds: the end of the
// block ends the strip there, and what follows it is no row.
TEST(TiffCCITTCodec, EndOfBlockBeforeTheLastRowEndsTheStripShort)
{
    TiffPeer::File f = peerFile("g4short", "-c g4");
    const std::size_t rowBytes = std::size_t(f.rowBytes);
    const int end = int(f.offsets[0] + f.counts[0]);
    f.bytes.insert(end, QByteArray("\x00\x12\x34\x56\x78\x9a\xbc\xde\xf0\x0f\x55\xaa", 12).repeated(8));
    MemoryTiff t;
    TiffPeer::applyFields(t, f);
    t->imageLength = t->rowsPerStrip = f.height + 20;
    t->createCodec();
    int got = 0;
    const auto ours = TiffPeer::decodeStrip(t, f, 0, (f.height + 20) * rowBytes, &got);
    EXPECT_EQ(std::size_t(got), f.height * rowBytes);
    expectRowsEqual(ours, f.strips[0], f.height, rowBytes, f.width, "short strip");
    std::vector<std::uint8_t> more(rowBytes);
    EXPECT_EQ(t->codecReadBytes(more.data(), int(rowBytes)), 0);
}

TEST(TiffCCITTCodec, CutStripKeepsItsCompleteRows)
{
    for (const char* options : {"-c g4", "-c g3", "-c g3:2d"}) {
        TiffPeer::File f = peerFile("cut" + std::to_string(std::strlen(options)) + options[4], options);
        // The file ends in the middle of the (only) strip.
        f.bytes.truncate(int(f.offsets[0] + f.counts[0] / 2));
        MemoryTiff t;
        TiffPeer::applyFields(t, f);
        t->createCodec();
        const std::size_t rowBytes = std::size_t(f.rowBytes);
        int got = 0;
        const auto ours = TiffPeer::decodeStrip(t, f, 0, f.height * rowBytes, &got);
        EXPECT_EQ(got % int(rowBytes), 0) << options;
        EXPECT_GT(got, 0) << options;
        EXPECT_LT(std::size_t(got), f.height * rowBytes) << options;
        expectRowsEqual(ours, f.strips[0], std::size_t(got) / rowBytes, rowBytes, f.width, options);
    }
}

TEST(TiffCCITTCodec, RowByRowEqualsOneRead)
{
    const TiffPeer::File f = peerFile("g32drows", "-c g3:2d");
    MemoryTiff t;
    TiffPeer::applyFields(t, f);
    t->createCodec();
    const std::size_t rowBytes = std::size_t(f.rowBytes);
    std::vector<std::uint8_t> rows(f.height * rowBytes);
    t->seek(qint64(f.offsets[0]));
    t->getCodec()->reset();
    for (std::uint32_t y = 0; y < f.height; ++y)
        ASSERT_EQ(t->codecReadBytes(rows.data() + y * rowBytes, int(rowBytes)), int(rowBytes)) << y;
    expectRowsEqual(rows, f.strips[0], f.height, rowBytes, f.width, "row by row");
}

// Damaged data gives rows of the right width, never more than asked, and a
// claimed width of billions of pixels allocates nothing of that size.
TEST(TiffCCITTCodec, DamagedAndHugeInputGiveWholeRowsOrNothing)
{
    std::mt19937 rng(11);
    for (std::uint32_t compression : {2u, 3u, 4u, 32771u}) {
        for (std::uint32_t t4 : {0u, 1u, 4u, 5u}) {
            for (int trial = 0; trial < 20; ++trial) {
                QByteArray data(int(rng() % 300), '\0');
                for (auto& b : data)
                    b = char(trial % 3 == 0 ? (rng() % 4 == 0 ? rng() : 0) : rng());
                MemoryTiff t(data);
                t->imageWidth = trial % 5 == 0 ? 0xFFFFFFF0u : 1 + rng() % 2000;
                t->rowsPerStrip = 40;
                t->compression = compression;
                t->t4Options = t4;
                t->fillOrder = 1 + trial % 2;
                t->createCodec();
                const std::size_t rowBytes = (std::size_t(t->imageWidth) + 7) / 8;
                const int ask = rowBytes > 4096 ? 100 : int(rowBytes * 40);
                std::vector<std::uint8_t> out(static_cast<std::size_t>(ask));
                t->getCodec()->reset();
                const int got = t->codecReadBytes(out.data(), ask);
                EXPECT_GE(got, 0);
                EXPECT_LE(got, ask);
                if (rowBytes <= 4096)
                    EXPECT_EQ(got % int(rowBytes), 0) << compression << " width " << t->imageWidth;
            }
        }
    }
}

} // namespace
