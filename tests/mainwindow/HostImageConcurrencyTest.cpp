// The host image exchange against the stand-in host, from inside a run.
#include "EndToEndSupport.h"

#include "app/oxb/RunRecord.h"
#include "color/ColorFormatCodes.h"
#include "color/ProfileManager.h"
#include "mainwindow/HostImage.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace EndToEnd;
using HostSim::HostImage;

namespace {

// Gray is one plane of width * height samples, and alpha, when wanted, is a second plane of the
// same byte count. The gray bytes repeat i * 7 every 256 bytes, and the slow i / 4093 term shifts
// that pattern further down the image: byte 4093 is 28651 + 1, stored as 236. The pattern is laid
// over bytes, not samples, so deeper samples hold whatever the bytes happen to form and are best
// compared bytewise.
HostImage grayImage(int width, int height, int sampleSize, bool alpha)
{
    HostImage image;
    image.width = width;
    image.height = height;
    image.mode = HostSim::HostMode::Gray;
    image.sampleSize = sampleSize;
    std::vector<std::uint8_t>& gray = image.channels[HostSim::kHostGray];
    gray.resize(std::size_t(width) * height * sampleSize);
    for (std::size_t i = 0; i < gray.size(); ++i)
        gray[i] = std::uint8_t(i * 7 + i / 4093);
    if (alpha)
        image.channels[HostSim::kHostAlpha].assign(gray.size(), 0x40);
    return image;
}

// Runs probe inside a run's window, which then applies.
HostSim::HostReport probeRun(HostSim::HostOptions options, std::function<void()> probe)
{
    // The plug-in's own hooks are kept except for the window, so the probe runs on the worker's
    // side, where the OXB calls find the current run.
    OXB::WorkerHooks hooks = MainWindow::pluginHooks();
    hooks.createWindow = [probe](std::uint16_t* code) -> std::unique_ptr<QWidget> {
        *code = OXB::kRunCancelled;
        // The probe runs before the window exists. An ASSERT that fails inside it returns from the
        // probe alone; the window is still made and the run still applies, so results needed later
        // go into variables outside the lambda.
        probe();
        auto window = std::make_unique<QWidget>();
        QWidget* w = window.get();
        // The timer fires once the event loop runs, after createWindow has returned. Until then
        // the code stays at kRunCancelled. The pointer code is kept by the lambda, so it must
        // still be valid then; with w as context, the timer is dropped if the window goes first.
        QTimer::singleShot(0, w, [w, code] {
            *code = 0;
            w->close();
        });
        return window;
    };
    return run(std::move(options), hooks);
}

HostSim::HostOptions withImage(HostImage image)
{
    HostSim::HostOptions o;
    o.image = std::move(image);
    return o;
}

// The warning records of "lib.cmm" that contain text.
int cmmWarnings(const Orvik::Test::WarningLogCapture& log, const QString& text)
{
    // Text is looked for behind the prefix alone, so a search word that also occurs in the
    // category name does not count by itself.
    const QLatin1String prefix("lib.cmm: ");
    return int(std::count_if(log.records().begin(), log.records().end(), [&](const QString& r) {
        return r.startsWith(prefix) && r.mid(prefix.size()).contains(text);
    }));
}

// T has to be the channel's element type, since getData is given bare memory and a stride but no
// type. The coordinates are those of the channel, which differ from the image's when a part was
// read.
template <class T> T sampleAt(const DataChannel& channel, int x, int y)
{
    T value{};
    getData(channel, IRect{x, y, x + 1, y + 1}, &value, sizeof value);
    return value;
}

} // namespace

TEST(HostImage, BandsOfAboutOneDataAreaInWholeTileRows)
{
    // The arguments are bytes per row and rows in all. 0x4000C00 / 1000 gives 67111 rows, which
    // rounds up to 1049 tile rows of 64, or 67136.
    EXPECT_EQ(OXB::bandRows(1000, 70000), 67136);
    EXPECT_EQ(OXB::bandRows(160000, 100000), 448); // 40,000 floats a row
    // A row longer than the data area would give zero rows, so the minimum of one tile row
    // applies.
    EXPECT_EQ(OXB::bandRows(std::size_t(1) << 30, 100), 64);
    // The image's height caps the result even below one tile row.
    EXPECT_EQ(OXB::bandRows(10, 5), 5);
    // 0x4000C00 / 166 is 404,288 rows, a whole number of tile rows already.
    EXPECT_EQ(OXB::bandRows(166, 1000000), 404288);
    // One row more than a full band leaves that row to a second band.
    EXPECT_EQ(OXB::bandRows(166, 404289), 404288);
    // 241,409 rows fill the area: one past a tile row still rounds up.
    EXPECT_EQ(OXB::bandRows(278, 1000000), 241472);

    // At one byte a sample, 70000 rows split into bands of 67136 and 2864, so both the read and
    // the put have to cross a band edge.
    const HostImage tall = grayImage(1000, 70000, 1, false);
    bool read = false;
    const HostSim::HostReport report = probeRun(withImage(tall), [&] {
        DataChannel channel;
        read = OXB::getChannel(channel, kChGray, OXB::hostImageRect());
        // The samples looked at next are the first one, the last of the first band, one in the
        // first row of the second band, and the last of all. A wrong band offset shows up in the
        // last two.
        ASSERT_EQ(channel.size(), (ISize{1000, 70000}));
        for (auto [x, y] : {std::pair{0, 0}, {999, 67135}, {3, 67136}, {999, 69999}})
            EXPECT_EQ(sampleAt<std::uint8_t>(channel, x, y),
                      tall.channels.at(HostSim::kHostGray)[std::size_t(y) * 1000 + x]);
        // Back with one sample of the second band changed: each band carries its own rows.
        const std::uint8_t changed = std::uint8_t(~sampleAt<std::uint8_t>(channel, 3, 67136));
        setData(channel, IRect{3, 67136, 4, 67137}, &changed, 1);
        EXPECT_TRUE(OXB::putChannel(channel, kChGray, OXB::hostImageRect()));
    });
    // Set inside the probe and checked out here, so a probe that never ran fails the test too.
    EXPECT_TRUE(read);
    // These are the bands of the read; the put that follows it adds none to this list.
    EXPECT_EQ(report.bandRows, (std::vector<int>{67136, 2864}));
    std::vector<std::uint8_t> expected = tall.channels.at(HostSim::kHostGray);
    // The one changed sample is inverted in a copy of what was sent, at row 67136, column 3; the
    // remaining samples must return as they went.
    expected[std::size_t(67136) * 1000 + 3] = std::uint8_t(~expected[std::size_t(67136) * 1000 + 3]);
    ASSERT_TRUE(report.image);
    EXPECT_TRUE(report.image->channels.at(HostSim::kHostGray) == expected);
}

TEST(HostImage, ChannelsOutsideTheImageOrWithoutAlpha)
{
    for (int sampleSize : {1, 2, 4}) {
        SCOPED_TRACE(sampleSize);
        // Without alpha in the image, a request for alpha has to be answered on the worker's side.
        // The width of 70 leaves a part tile of 6 columns.
        const HostImage source = grayImage(70, 5, sampleSize, false);
        const HostSim::HostReport report = probeRun(withImage(source), [&] {
            // The channel starts with another size, and for two of the depths another type, to
            // show that the opaque answer replaces both. A gray read further down instead keeps
            // the type of its destination.
            DataChannel alpha(ISize{3, 3}, kTypeUInt8);
            EXPECT_TRUE(OXB::getChannel(alpha, kChAlpha, {10, 0, 30, 5}));
            EXPECT_EQ(alpha.type(), OXB::dsChannelType());
            EXPECT_EQ(alpha.size(), (ISize{20, 5}));
            // Opaque is the top value of the host's depth: 255, 65535 or 1.0. The sample checked
            // is the last one of the 20 x 5 part.
            if (sampleSize == 1)
                EXPECT_EQ(sampleAt<std::uint8_t>(alpha, 19, 4), 255);
            else if (sampleSize == 2)
                EXPECT_EQ(sampleAt<std::uint16_t>(alpha, 19, 4), 65535);
            else
                EXPECT_EQ(sampleAt<float>(alpha, 19, 4), 1.0f);
            DataChannel none;
            // The left edge at 70 is the image's width, so nothing is left after clipping and the
            // read fails.
            EXPECT_FALSE(OXB::getChannel(none, kChGray, {70, 0, 90, 5}));
            // Right and bottom lie before left and top here; such a rectangle counts as empty.
            EXPECT_FALSE(OXB::getChannel(none, kChGray, {5, 5, 4, 4}));
            // Clipped to the image, converted to the destination's type.
            DataChannel eight(ISize{1, 1}, kTypeUInt8);
            // {-5, -5, 3, 2} is cut to {0, 0, 3, 2}, hence 3 x 2 samples.
            EXPECT_TRUE(OXB::getChannel(eight, kChGray, {-5, -5, 3, 2}));
            EXPECT_EQ(eight.size(), (ISize{3, 2}));
            EXPECT_EQ(eight.type(), kTypeUInt8);
            // The host's mask without alpha is opaque too, and never asked for.
            DataChannel mask;
            EXPECT_TRUE(OXB::getChannel(mask, kChMask, {0, 0, 70, 5}));
            EXPECT_EQ(mask.size(), (ISize{70, 5}));
            // Room for one sample of the largest depth; isUniform fills in the value shared by the
            // whole channel.
            std::uint8_t opaque[4] = {};
            EXPECT_TRUE(mask.isUniform(opaque));
            // The last byte of a little-endian sample is its highest: 0xff for full integers, and
            // 0x3f for 1.0f, whose bits are 0x3f800000.
            EXPECT_EQ(opaque[sampleSize - 1], sampleSize == 4 ? 0x3f : 0xff);
            // A rectangle below row 0 and right of column 0 reads its own samples.
            DataChannel part(ISize{1, 1}, OXB::dsChannelType());
            // The destination already has the host's type, so the samples arrive without
            // conversion and can be compared byte for byte.
            EXPECT_TRUE(OXB::getChannel(part, kChGray, {5, 3, 60, 5}));
            ASSERT_EQ(part.size(), (ISize{55, 2}));
            const std::vector<std::uint8_t>& gray = source.channels.at(HostSim::kHostGray);
            for (auto [x, y] : {std::pair{0, 0}, {54, 1}, {7, 1}}) {
                std::uint8_t got[4] = {};
                getData(part, IRect{x, y, x + 1, y + 1}, got, unsigned(sampleSize));
                // Sample (x, y) of the part is (x + 5, y + 3) of the image: (7, 1) is column 12 of
                // row 4, sample 4 * 70 + 12 = 292. Comparing bytes also works for float patterns
                // that are NaN, which a float comparison would call unequal.
                EXPECT_EQ(std::memcmp(got, &gray[(std::size_t(y + 3) * 70 + x + 5) * sampleSize], std::size_t(sampleSize)), 0)
                    << x << ',' << y;
            }
        });
        EXPECT_EQ(report.channelsSent, 2); // the clipped and the offset gray reads; alpha and mask never travel
    }
}

TEST(HostImage, ReadingAndWritingPlanesAndLockedAlpha)
{
    // 130 x 70 reaches past two tiles across and one down, and alpha is filled with 0x4040, so a
    // white alpha that slipped through would be seen.
    HostImage image = grayImage(130, 70, 2, true);
    image.alphaLocked = true;
    HostSim::HostOptions o = withImage(image);
    const HostSim::HostReport report = probeRun(o, [&] {
        PixelPlane plane;
        ASSERT_TRUE(OXB::readHostImage(plane, true));
        EXPECT_EQ(plane.getChannels(), ChannelSet((1u << kChGray) | (1u << kChAlpha)));
        // The put works from a separate channel that is all white, which makes it easy to tell
        // written samples from untouched ones.
        DataChannel changed(*plane.getChannel(kChGray));
        const std::uint16_t white = 65535;
        changed.fillRect({0, 0, 130, 70}, &white);
        EXPECT_TRUE(OXB::putChannel(changed, kChGray, {100, 60, 200, 200})); // clipped to 30 x 10
        // A put held back by the lock still reports success. That differs from a put whose
        // rectangle misses the image, which returns false.
        EXPECT_TRUE(OXB::putChannel(changed, kChMask, OXB::hostImageRect())); // locked: nothing sent
        EXPECT_TRUE(OXB::putChannel(changed, kChAlpha, OXB::hostImageRect())); // the same alpha
        // Column 130 is one past the last, so no sample of the rectangle lies inside the image.
        EXPECT_FALSE(OXB::putChannel(changed, kChGray, {130, 0, 140, 10}));
    });
    // Of the four puts only the clipped gray one reaches the host, as a single band.
    EXPECT_EQ(report.channelsReceived, 1);
    const auto& gray = report.image->channels.at(HostSim::kHostGray);
    auto at = [&](int x, int y) {
        std::uint16_t v;
        std::memcpy(&v, &gray[(std::size_t(y) * 130 + x) * 2], 2);
        return v;
    };
    // The first and last samples of the clipped 30 x 10 block are white, and the sample just left
    // of it is not. That one started as bytes 250 and 1, or 506, so it cannot be white by chance.
    EXPECT_EQ(at(100, 60), 65535);
    EXPECT_EQ(at(129, 69), 65535);
    EXPECT_NE(at(99, 69), 65535);
    // Compared with the alpha that was sent: neither the mask nor the alpha put may change it.
    EXPECT_TRUE(report.image->channels.at(HostSim::kHostAlpha) == image.channels.at(HostSim::kHostAlpha));
}

// A channel of another depth reaches the host in the host's depth:
// 8 to 16 bits is v * 257, 8 bits to float v / 255, 16 to 8 bits v / 257.
TEST(HostImage, APutOfAnotherDepthIsConvertedToTheHosts)
{
    struct Case {
        int sourceType;
        int hostSampleSize;
    };
    // The pairs go up from 8 bits to both deeper formats and down from 16 bits. The source type is
    // chosen apart from the host's depth, so each put has to convert.
    for (const Case& c : {Case{kTypeUInt8, 2}, Case{kTypeUInt8, 4}, Case{kTypeUInt16, 1}}) {
        SCOPED_TRACE(c.hostSampleSize);
        const HostImage image = grayImage(9, 3, c.hostSampleSize, false);
        const HostSim::HostReport report = probeRun(withImage(image), [&] {
            DataChannel source(ISize{9, 3}, c.sourceType);
            for (int x = 0; x < 9; ++x) {
                // Columns hold the levels 0, 31, 62 up to 248, all within a byte. The 16-bit
                // source uses exact multiples of 257, so 248 is sent as 63736 and comes back as
                // 248 whichever way the division rounds.
                const std::uint8_t v8 = std::uint8_t(x * 31);
                const std::uint16_t v16 = std::uint16_t(v8 * 257);
                // The stride equals one sample because one sample is written at a time. The cast
                // to const void* gives the two pointer types in the conditional a common type.
                for (int y = 0; y < 3; ++y)
                    setData(source, IRect{x, y, x + 1, y + 1},
                            c.sourceType == kTypeUInt8 ? static_cast<const void*>(&v8) : &v16,
                            c.sourceType == kTypeUInt8 ? 1u : 2u);
            }
            EXPECT_TRUE(OXB::putChannel(source, kChGray, OXB::hostImageRect()));
        });
        ASSERT_TRUE(report.image);
        const std::vector<std::uint8_t>& gray = report.image->channels.at(HostSim::kHostGray);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 9; ++x) {
                const std::uint8_t* at = &gray[(std::size_t(y) * 9 + x) * c.hostSampleSize];
                const int v8 = x * 31;
                if (c.hostSampleSize == 1) {
                    EXPECT_EQ(at[0], v8) << x;
                } else if (c.hostSampleSize == 2) {
                    std::uint16_t v;
                    std::memcpy(&v, at, 2);
                    EXPECT_EQ(v, v8 * 257) << x;
                } else {
                    float v;
                    std::memcpy(&v, at, 4);
                    // The tolerance leaves room for the last bit, where multiplying by a rounded
                    // 1/255 and dividing by 255 can differ.
                    EXPECT_NEAR(v, v8 / 255.0f, 1e-6f) << x;
                }
            }
    }
}

// Every colour mode reads its own channels under the host's numbers and
// puts them back there; a put writes only the samples its source holds and
// the image has room for.
TEST(HostImage, EveryModeReadsAndPutsItsOwnChannels)
{
    // The two numbers of a channel differ between worker and host, so the pairs here serve as the
    // expected mapping for both directions.
    struct Case {
        HostSim::HostMode mode;
        int sampleSize;
        std::vector<std::pair<int, int>> channels; // worker id, host number
    };
    const Case cases[] = {
        {HostSim::HostMode::RGB, 1, {{kChRed, 4}, {kChGreen, 5}, {kChBlue, 6}, {kChAlpha, 1}}},
        {HostSim::HostMode::Lab, 2, {{kChL, 7}, {kChA, 8}, {kChB, 9}, {kChAlpha, 1}}},
        {HostSim::HostMode::Gray, 4, {{kChGray, 10}, {kChAlpha, 1}}},
        {HostSim::HostMode::CMYK, 2, {{kChCyan, 11}, {kChMagenta, 12}, {kChYellow, 13}, {kChBlack, 14}, {kChAlpha, 1}}},
    };
    constexpr int w = 70, h = 66; // part tiles on the right and at the bottom
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const int ss = c.sampleSize;
        const unsigned stride = unsigned(w * ss);
        HostImage image;
        image.width = w;
        image.height = h;
        image.mode = c.mode;
        image.sampleSize = ss;
        for (auto [id, number] : c.channels) {
            std::vector<std::uint8_t>& bytes = image.channels[number];
            bytes.resize(std::size_t(w) * h * ss);
            // The number * 41 term sets the channels of a mode apart: byte 0 is 164 for host
            // channel 4 and 205 for channel 5. Two channels mixed up would therefore not compare
            // equal.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = std::uint8_t(i * 13 + number * 41 + i / 251);
        }
        // What the host should hold afterwards: every channel inverted; the
        // first one then also a 7 x 5 block at (3, 2) and the 6 x 4 corner of
        // a wider source at the bottom right.
        std::map<int, std::vector<std::uint8_t>> expected;
        // Worked out on plain byte vectors before the run, without the exchange code, and compared
        // with the host's image afterwards.
        for (const auto& [number, bytes] : image.channels) {
            expected[number] = bytes;
            for (std::uint8_t& b : expected[number])
                b = std::uint8_t(~b);
        }
        const int firstNumber = c.channels.front().second;
        const std::uint8_t block[4] = {0x5a, 0x5a, 0x5a, 0x5a};
        // A source of 20 x 9 samples, of which only its top left 6 x 4 will fit in the image.
        std::vector<std::uint8_t> wide(std::size_t(20) * 9 * ss);
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = std::uint8_t(i * 7 + 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < ss; ++k) {
                    // The block covers columns 3 to 9 and rows 2 to 6, the corner columns 64 to 69
                    // and rows 62 to 65. They do not overlap, so the order of the two tests is
                    // free.
                    std::uint8_t& b = expected[firstNumber][(std::size_t(y) * w + x) * ss + k];
                    if (x >= 3 && x < 10 && y >= 2 && y < 7)
                        b = 0x5a;
                    // The corner of the image takes the start of the wide source: pixel (65, 63)
                    // is its row 1, column 1, which is sample 21.
                    if (x >= w - 6 && y >= h - 4)
                        b = wide[(std::size_t(y - (h - 4)) * 20 + x - (w - 6)) * ss + k];
                }
        const HostSim::HostReport report = probeRun(withImage(image), [&] {
            PixelPlane plane;
            ASSERT_TRUE(OXB::readHostImage(plane, false));
            // One bit for each worker channel id, to check that the plane holds the mode's
            // channels and no others.
            std::uint32_t set = 0;
            for (auto [id, number] : c.channels)
                set |= 1u << id;
            EXPECT_EQ(plane.getChannels(), ChannelSet(set));
            for (auto [id, number] : c.channels) {
                SCOPED_TRACE(id);
                const DataChannel* channel = plane.getChannel(id);
                ASSERT_TRUE(channel);
                ASSERT_EQ(channel->size(), (ISize{w, h}));
                // Read as raw bytes with rows of w * ss, the layout of the host's own vectors, so
                // the two compare directly even where a float is NaN.
                std::vector<std::uint8_t> got(image.channels.at(number).size());
                getData(*channel, channel->rect(), got.data(), stride);
                EXPECT_TRUE(got == image.channels.at(number));
                for (std::uint8_t& b : got)
                    b = std::uint8_t(~b);
                // The type is taken from the channel that was read, so the inverted bytes go back
                // without conversion.
                DataChannel inverted(ISize{w, h}, channel->type());
                setData(inverted, inverted.rect(), got.data(), stride);
                EXPECT_TRUE(OXB::putChannel(inverted, id, OXB::hostImageRect()));
            }
            const int first = c.channels.front().first;
            // The two smaller puts have to follow the loop: it writes the whole first channel and
            // would otherwise wipe them out.
            DataChannel narrow(ISize{7, 5}, OXB::dsChannelType());
            narrow.fillRect(narrow.rect(), block);
            // The rectangle runs to the image's corner but the source has 7 x 5 samples, so just
            // those 35 are written and the rest of the channel stays.
            EXPECT_TRUE(OXB::putChannel(narrow, first, {3, 2, w, h}));
            DataChannel wider(ISize{20, 9}, OXB::dsChannelType());
            setData(wider, wider.rect(), wide.data(), unsigned(20 * ss));
            // Here the limit is the image: the rectangle {64, 62, 84, 71} matches the source's
            // size, yet 6 columns and 4 rows of it lie inside.
            EXPECT_TRUE(OXB::putChannel(wider, first, {w - 6, h - 4, w + 14, h + 5}));
        });
        ASSERT_TRUE(report.image);
        for (const auto& [number, bytes] : expected)
            EXPECT_TRUE(report.image->channels.at(number) == bytes) << "host channel " << number;
    }
}

TEST(HostImage, SelectionsAndTheirBoundingBoxes)
{
    struct Case {
        // The box is half open, as the cases show: a lone sample at (100, 37) gives {100, 37, 101,
        // 38}.
        int sampleSize;
        std::vector<std::pair<int, int>> set; // non-zero samples
        OXB::RectT<int> box;
        bool everywhere = false; // every sample non-zero
        OXB::RectT<int> filled{0, 0, 0, 0}; // whole tiles non-zero
    };
    // A selection that is present but all zero still succeeds and gives an empty box; an image
    // with no selection channel makes getMask fail, as tested further down. With filled tiles the
    // box must join the tile and the lone sample: tile {0, 0, 64, 64} and sample (150, 30) give
    // {0, 0, 151, 64}.
    const Case cases[] = {
        {1, {}, {0, 0, 0, 0}},
        {1, {{100, 37}}, {100, 37, 101, 38}},
        {2, {{100, 37}, {3, 150}}, {3, 37, 101, 151}},
        {4, {{199, 199}, {64, 64}}, {64, 64, 200, 200}},
        {2, {}, {0, 0, 200, 200}, true},
        // A sample beside a filled tile, within its rows: right of it, then left.
        {1, {{150, 30}}, {0, 0, 151, 64}, false, {0, 0, 64, 64}},
        {2, {{10, 100}}, {10, 64, 192, 128}, false, {128, 64, 192, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.right);
        HostImage image = grayImage(200, 200, c.sampleSize, true);
        std::vector<std::uint8_t>& selection = image.channels[HostSim::kHostSelection];
        selection.assign(std::size_t(200) * 200 * c.sampleSize, c.everywhere ? 0x3f : 0);
        // The highest byte of the sample is set, which gives 63 in 8 bits, 0x3f00 in 16 bits and
        // 0.5 in float.
        for (auto [x, y] : c.set)
            selection[(std::size_t(y) * 200 + x) * c.sampleSize + c.sampleSize - 1] = 0x3f;
        // The filled rectangle is written row by row, over all bytes of each sample.
        for (int y = c.filled.top; y < c.filled.bottom; ++y)
            std::fill_n(selection.begin() + (std::size_t(y) * 200 + c.filled.left) * c.sampleSize,
                        std::size_t(c.filled.width()) * c.sampleSize, std::uint8_t(0x3f));
        probeRun(withImage(image), [&] {
            // The window reads without resize: the mask keeps the image's size and places.
            for (bool resize : {true, false}) {
                SCOPED_TRACE(resize);
                DataChannel mask;
                OXB::RectT<int> box;
                ASSERT_TRUE(OXB::getMask(mask, OXB::hostImageRect(), box, resize));
                // The box is the same for both values of resize; what differs is the size and
                // origin of the mask.
                EXPECT_EQ(box.left, c.box.left);
                EXPECT_EQ(box.top, c.box.top);
                EXPECT_EQ(box.right, c.box.right);
                EXPECT_EQ(box.bottom, c.box.bottom);
                // With resize the mask begins at the box's corner, so image coordinates have to be
                // shifted by it; without, they apply as they are.
                const int dx = resize ? c.box.left : 0, dy = resize ? c.box.top : 0;
                ASSERT_EQ(mask.size(), (resize ? ISize{c.box.width(), c.box.height()} : ISize{200, 200}));
                for (auto [x, y] : c.set) {
                    // Eight bytes hold an element of whatever depth the mask has, and a sample
                    // counts as set when one of its bytes is non-zero.
                    std::uint8_t got[8] = {};
                    getData(mask, IRect{x - dx, y - dy, x - dx + 1, y - dy + 1}, got, unsigned(mask.elementSize()));
                    EXPECT_TRUE(std::any_of(got, got + 8, [](std::uint8_t b) { return b != 0; })) << x << ',' << y;
                }
            }
        });
    }
    probeRun(withImage(grayImage(10, 10, 1, true)), [] {
        DataChannel mask;
        OXB::RectT<int> box;
        EXPECT_FALSE(OXB::getMask(mask, OXB::hostImageRect(), box, false)); // no selection
    });
    // A part of the image: the box is in the host's coordinates, the mask starts at the part's corner.
    HostImage image = grayImage(200, 200, 1, true);
    std::vector<std::uint8_t>& selection = image.channels[HostSim::kHostSelection];
    selection.assign(std::size_t(200) * 200, 0);
    // A single selected sample, (100, 37), so the box has to come out one sample wide and high.
    selection[std::size_t(37) * 200 + 100] = 0x3f;
    probeRun(withImage(image), [] {
        for (bool resize : {true, false}) {
            SCOPED_TRACE(resize);
            DataChannel mask;
            OXB::RectT<int> box;
            ASSERT_TRUE(OXB::getMask(mask, {60, 30, 150, 120}, box, resize));
            EXPECT_EQ(box.left, 100);
            EXPECT_EQ(box.top, 37);
            EXPECT_EQ(box.right, 101);
            EXPECT_EQ(box.bottom, 38);
            ASSERT_EQ(mask.size(), (resize ? ISize{1, 1} : ISize{90, 90}));
            // Without resize the sample sits at (100 - 60, 37 - 30) = (40, 7) of the 90 x 90 part;
            // with resize it is the whole mask.
            EXPECT_EQ(sampleAt<std::uint8_t>(mask, resize ? 0 : 40, resize ? 0 : 7), 0x3f);
        }
    });
}

TEST(HostImage, BoundBoxCountsNaNAndNotNegativeZero)
{
    DataChannel channel(ISize{100, 100}, kTypeFloat);
    // The two values tell a comparison with zero from a test of the bits: -0.0f has its sign bit
    // set yet equals zero, and NaN is unequal to everything.
    const float negativeZero = -0.0f, nan = std::nanf("");
    channel.fillRect({0, 0, 100, 100}, &negativeZero);
    setData(channel, IRect{70, 5, 71, 6}, &nan, 4);
    // The last rectangle is inside out, with left and top at 100 and right and bottom at 0, so it
    // adds no area of its own and the result is the NaN's sample alone.
    const OXB::RectT<int> box = OXB::boundBox(channel, {0, 0, 100, 100}, {100, 100, 0, 0});
    EXPECT_EQ(box.left, 70);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 71);
    EXPECT_EQ(box.bottom, 6);
    DataChannel doubles(ISize{4, 4}, kTypeDouble);
    // An element type that boundBox does not handle is refused with an exception instead of giving
    // an empty box.
    EXPECT_THROW(OXB::boundBox(doubles, {0, 0, 4, 4}, {}), std::runtime_error);
}

TEST(HostImage, TheDocumentProfileBelongsToItsRun)
{
    // A minimal ICC header of the given colour space: no tags, so it does not parse.
    auto header = [](const char* space) {
        // Byte 3 is the low byte of the big-endian size, 128, the header alone. The colour space
        // sits at byte 16 and the "acsp" mark of ICC files at byte 36. The space needs four
        // characters, so RGB is passed with a trailing blank.
        std::string bytes(128, '\0');
        bytes[3] = char(128);
        std::memcpy(&bytes[16], space, 4);
        std::memcpy(&bytes[36], "acsp", 4);
        return bytes;
    };
    std::string adobe;
    {
        // This profile and the next are read from the system's colord directory; where they are
        // not installed the test fails here.
        QFile file(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        adobe = file.readAll().toStdString();
    }
    std::string srgb;
    {
        QFile file(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        srgb = file.readAll().toStdString();
    }
    auto* manager = DataStorage::cManagerCMM_Profile::instance();
    // The pointer owns nothing. Comparing it by address later relies on the manager holding on to
    // its working profiles.
    auto working = [manager](DataStorage::ColorSpaceType space) {
        return manager->getProfile(manager->workingProfileName(space)).get();
    };
    // The bytes of a working profile under the description of a built-in one.
    auto named = [](const CMM::cProfile* profile, const char* description) {
        // The description is changed on a copy, so that the manager's working profile keeps its
        // own name for the other cases.
        CMM::cProfile copy(*profile);
        copy.setTag(CMM::makeSignature("desc"), QString::fromLatin1(description));
        QBuffer buffer;
        EXPECT_TRUE(copy.saveToDevice(&buffer));
        return buffer.data().toStdString();
    };
    // None means no profile at all, Host one built from the bytes the host sent, and Working the
    // manager's own object, recognised by its address and not by its content.
    enum Kind { None, Host, Working };
    struct Case {
        HostSim::HostMode mode;
        std::string bytes;
        std::uint32_t signature; // 0: no profile
        Kind kind;
        const CMM::cProfile* workingOne;
        bool unreadable;
    };
    // The order matters: the fourth case has no profile and follows runs that had one, so a
    // profile kept too long would show. Adobe bytes in a gray document are readable but of the
    // wrong colour space, so the working profile is used without a warning.
    const Case cases[] = {
        {HostSim::HostMode::RGB, "", 0, None, nullptr, false},
        {HostSim::HostMode::RGB, adobe, kSigRgbData, Host, nullptr, false},
        {HostSim::HostMode::Gray, adobe, kSigGrayData, Working, working(DataStorage::ColorSpace_Gray), false},
        {HostSim::HostMode::RGB, "", 0, None, nullptr, false}, // nothing of the run before
        {HostSim::HostMode::RGB, header("RGB "), kSigRgbData, Working, working(DataStorage::ColorSpace_RGB), true},
        {HostSim::HostMode::CMYK, "short", kSigCmykData, Working, working(DataStorage::ColorSpace_CMYK), true},
        {HostSim::HostMode::Lab, "", kSigLabData, Working, working(DataStorage::ColorSpace_LAB), false},
        // A profile naming a built-in one is exchanged for the manager's own.
        {HostSim::HostMode::RGB, srgb, kSigRgbData, Working, working(DataStorage::ColorSpace_RGB), false},
        {HostSim::HostMode::RGB, named(working(DataStorage::ColorSpace_RGB), "sRGB IEC61966-2.1"), kSigRgbData,
         Working, working(DataStorage::ColorSpace_RGB), false},
        {HostSim::HostMode::Gray, named(working(DataStorage::ColorSpace_Gray), "Gray D50 virtual profile"),
         kSigGrayData, Working, working(DataStorage::ColorSpace_Gray), false},
        {HostSim::HostMode::CMYK, named(working(DataStorage::ColorSpace_CMYK), "CMYK virtual profile"), kSigCmykData,
         Working, working(DataStorage::ColorSpace_CMYK), false},
        {HostSim::HostMode::Lab, named(working(DataStorage::ColorSpace_LAB), "Lab D50 identity"), kSigLabData,
         Working, working(DataStorage::ColorSpace_LAB), false},
        // Any other description stays the host's.
        {HostSim::HostMode::Gray, named(working(DataStorage::ColorSpace_Gray), "Gray D50 virtual profile 2"),
         kSigGrayData, Host, nullptr, false},
    };
    for (const Case& c : cases) {
        // The channels stay those of a gray image in every mode, which is enough because the probe
        // asks for the profile and reads no samples.
        HostImage image = grayImage(4, 4, 1, true);
        image.mode = c.mode;
        HostSim::HostOptions o = withImage(image);
        o.profile = c.bytes;
        // Made anew for each case and before the run, so the count at the end covers this run's
        // warnings.
        const Orvik::Test::WarningLogCapture warnings;
        probeRun(o, [&] {
            const ProfileRef p = OXB::DocumentProfile();
            EXPECT_EQ(p ? p->colorSpaceSignature() : 0u, c.signature);
            EXPECT_EQ(OXB::DocumentProfile().get(), p.get()); // cached for the run
            // With no profile the cast of a null pointer gives null again, which is what None
            // expects.
            const auto* engine = dynamic_cast<const CMM::cProfile*>(p.get());
            EXPECT_EQ(engine != nullptr, c.kind != None);
            if (c.kind == Working) {
                EXPECT_EQ(engine, c.workingOne);
            }
            if (c.kind == Host) {
                // Just two kinds of case get here: the Adobe profile in RGB, and the gray one
                // whose name goes on past the built-in name with " 2".
                EXPECT_TRUE(engine->getDescription().contains(QLatin1String(
                    c.mode == HostSim::HostMode::RGB ? "Adobe RGB (1998)" : "Gray D50 virtual profile 2")));
            }
        });
        // The profile is asked for twice in the probe, yet unreadable bytes are reported once. The
        // other cases, the wrong colour space included, report nothing.
        EXPECT_EQ(cmmWarnings(warnings, QStringLiteral("is not readable")), c.unreadable ? 1 : 0);
    }
}

TEST(HostImage, TablesOfTheHost)
{
    // Each row is a worker channel id and the host's number for it. Ids without a counterpart, 12
    // and 99 here, give 0.
    const int table[][2] = {{1, 10}, {2, 4},  {3, 5},  {4, 6},   {5, 11},  {6, 12}, {7, 13}, {8, 14},
                            {9, 7},  {10, 8}, {11, 9}, {13, 1},  {14, 2},  {15, 3}, {12, 0}, {99, 0}};
    for (const auto& row : table)
        EXPECT_EQ(OXB::channel_ds2oxb(row[0]), row[1]) << row[0];
    // The record is set directly, with no host running, since the functions below need just the
    // current run's data.
    OXB::RunRecord r;
    r.colorMode = 4;
    r.sampleSize = 2;
    // The name is given as UTF-8 bytes, c3 bc for the u with two dots. The dot after \xbc is no
    // hex digit and so ends the escape.
    OXB::setCurrentRun(r, "f\xc3\xbc.psd", "");
    EXPECT_EQ(OXB::hostFileName(), QString::fromUtf8("fü.psd"));
    // Mode 4 has four colours; alpha makes the fifth entry. A sample size of 2 bytes makes all of
    // them 16-bit.
    EXPECT_EQ(OXB::hostPixelFormat(false).count(), 4);
    EXPECT_EQ(OXB::hostPixelFormat(true).count(), 5);
    EXPECT_EQ(OXB::hostPixelFormat(true).commonType(), kTypeUInt16);
    // 9 is not a known colour mode: the format is then empty even with alpha asked for, and
    // reading the image fails before there is anything to fetch.
    r.colorMode = 9;
    OXB::setCurrentRun(r, "", "");
    EXPECT_EQ(OXB::hostPixelFormat(true).count(), 0);
    PixelPlane plane;
    EXPECT_FALSE(OXB::readHostImage(plane, true));
}
