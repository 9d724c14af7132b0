// The hand-over with the host over many kinds of image: the stand-in host on
// a thread, the worker's loop and its real window here, Apply or Cancel
// pressed in each run. What comes back is checked against rules written
// here, apart from the worker's code.
#include "EndToEndSupport.h"

#include "app/oxb/BridgeLog.h"
#include "mainwindow/WindowServices.h"

#include <QMessageBox>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>

using namespace Orvik;
using namespace EndToEnd;
using HostSim::HostImage;
using HostSim::HostMode;

namespace {

enum class Fill { Opaque, Clear, Varied };
enum class Selection { None, Empty, Full, Varied };

struct SweepCase {
    int width, height;
    HostMode mode;
    int sampleSize;
    Fill alpha;
    Selection selection;
    std::vector<Press> presses;
    std::uint32_t seed;
};

const char* modeName(HostMode m)
{
    switch (m) {
    case HostMode::RGB: return "rgb";
    case HostMode::Lab: return "lab";
    case HostMode::Gray: return "gray";
    case HostMode::CMYK: return "cmyk";
    }
    return "?";
}

std::string describe(const SweepCase& c)
{
    static const char* fills[] = {"opaque", "clear", "varied"};
    static const char* selections[] = {"none", "empty", "full", "varied"};
    std::ostringstream s;
    s << c.width << "x" << c.height << " " << modeName(c.mode) << " " << c.sampleSize * 8 << "-bit alpha "
      << fills[int(c.alpha)] << " selection " << selections[int(c.selection)] << " runs ";
    for (Press p : c.presses)
        s << (p == Press::Apply ? 'A' : 'C');
    s << " seed " << c.seed;
    return s.str();
}

// A sample of the host's depth from a level 0..255 plus a fraction that
// keeps float samples away from rounding ties.
void storeLevel(std::uint8_t* p, int sampleSize, std::uint32_t raw)
{
    if (sampleSize == 1) {
        *p = std::uint8_t(raw);
    } else if (sampleSize == 2) {
        const auto v = std::uint16_t(raw);
        std::memcpy(p, &v, 2);
    } else {
        float v = (float(raw % 256) + (float((raw >> 8) % 61) - 30.0f) / 100.0f) / 255.0f;
        // Now and then what a float host may hold beyond 0..1.
        switch (raw >> 28) {
        case 0: v = std::numeric_limits<float>::quiet_NaN(); break;
        case 1: v = -0.5f; break;
        case 2: v = 3.0f; break;
        case 3: v = -std::numeric_limits<float>::infinity(); break;
        default: break;
        }
        std::memcpy(p, &v, 4);
    }
}

void storeFloat(std::uint8_t* p, float v)
{
    std::memcpy(p, &v, 4);
}

std::vector<std::uint8_t> plane(const SweepCase& c, Fill fill, std::mt19937& random)
{
    const std::size_t samples = std::size_t(c.width) * std::size_t(c.height);
    std::vector<std::uint8_t> out(samples * std::size_t(c.sampleSize));
    for (std::size_t i = 0; i < samples; ++i) {
        std::uint8_t* p = out.data() + i * std::size_t(c.sampleSize);
        if (fill == Fill::Opaque) {
            if (c.sampleSize == 4)
                storeFloat(p, 1.0f);
            else
                std::memset(p, 0xff, std::size_t(c.sampleSize));
        } else if (fill == Fill::Varied) {
            storeLevel(p, c.sampleSize, random());
        }
    }
    return out;
}

// Colour samples of any bit pattern a host may hold; floats include values
// outside 0..1, infinities and NaN, which must come back as they went.
std::vector<std::uint8_t> colourPlane(const SweepCase& c, std::mt19937& random)
{
    std::vector<std::uint8_t> out(std::size_t(c.width) * std::size_t(c.height) * std::size_t(c.sampleSize));
    for (std::size_t i = 0; i < out.size(); i += std::size_t(c.sampleSize)) {
        const std::uint32_t r = random();
        if (c.sampleSize != 4) {
            std::memcpy(&out[i], &r, std::size_t(c.sampleSize));
            continue;
        }
        float v = float(r % 1000) / 999.0f;
        switch (r >> 28) {
        case 0: v = std::numeric_limits<float>::quiet_NaN(); break;
        case 1: v = -v; break;
        case 2: v = v * 40.0f; break;
        case 3: v = std::numeric_limits<float>::infinity(); break;
        case 4: v = -0.0f; break;
        default: break;
        }
        storeFloat(&out[i], v);
    }
    return out;
}

HostImage makeImage(const SweepCase& c)
{
    std::mt19937 random(c.seed);
    HostImage image;
    image.width = c.width;
    image.height = c.height;
    image.mode = c.mode;
    image.sampleSize = c.sampleSize;
    for (int id : HostSim::colorChannels(c.mode))
        image.channels[id] = colourPlane(c, random);
    image.channels[HostSim::kHostAlpha] = plane(c, c.alpha, random);
    if (c.selection != Selection::None) {
        const Fill fill = c.selection == Selection::Empty  ? Fill::Clear
                          : c.selection == Selection::Full ? Fill::Opaque
                                                           : Fill::Varied;
        image.channels[HostSim::kHostSelection] = plane(c, fill, random);
    }
    return image;
}

// A host sample as the 8-bit level the window works with: 16 bits by
// (v + 127) / 257; floats scaled by 255 and rounded, saturated, NaN as 0.
int toLevel(const std::uint8_t* p, int sampleSize)
{
    if (sampleSize == 1)
        return *p;
    if (sampleSize == 2) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return (v + 127) / 257;
    }
    float v;
    std::memcpy(&v, p, 4);
    if (!(v > 0.0f))
        return 0;
    return v >= 1.0f ? 255 : int(std::floor(double(v) * 255.0 + 0.5));
}

// An 8-bit level as a host sample: 16 bits by v * 257, floats v times the
// float nearest 1/255.
void fromLevel(std::uint8_t* p, int sampleSize, int level)
{
    if (sampleSize == 1) {
        *p = std::uint8_t(level);
    } else if (sampleSize == 2) {
        const auto v = std::uint16_t(level * 257);
        std::memcpy(p, &v, 2);
    } else {
        storeFloat(p, float(level) * (1.0f / 255.0f));
    }
}

// The mask the window starts from: the host's alpha as 8 bits, cut by the
// selection as (mask * (255 - selection) + 127) / 255.
std::vector<int> startingMask(const HostImage& image)
{
    const std::size_t samples = std::size_t(image.width) * std::size_t(image.height);
    const std::size_t step = std::size_t(image.sampleSize);
    std::vector<int> mask(samples);
    const std::vector<std::uint8_t>& alpha = image.channels.at(HostSim::kHostAlpha);
    const auto selection = image.channels.find(HostSim::kHostSelection);
    for (std::size_t i = 0; i < samples; ++i) {
        int m = toLevel(&alpha[i * step], image.sampleSize);
        if (selection != image.channels.end())
            m = (m * (255 - toLevel(&selection->second[i * step], image.sampleSize)) + 127) / 255;
        mask[i] = m;
    }
    return mask;
}

// The host's image after an applied run: colours as they were, the mask
// as alpha; the selection is the host's own and stays.
HostImage applied(const HostImage& before, bool* uniformMask)
{
    HostImage after = before;
    const std::vector<int> mask = startingMask(before);
    *uniformMask = std::all_of(mask.begin(), mask.end(), [&](int m) { return m == mask.front(); });
    std::vector<std::uint8_t>& alpha = after.channels.at(HostSim::kHostAlpha);
    for (std::size_t i = 0; i < mask.size(); ++i)
        fromLevel(&alpha[i * std::size_t(before.sampleSize)], before.sampleSize, mask[i]);
    return after;
}

// The first sample (x, y) where two channels differ, for the failure text.
std::string firstDifference(const HostImage& want, const HostImage& got)
{
    std::ostringstream s;
    for (const auto& [id, samples] : want.channels) {
        const auto it = got.channels.find(id);
        if (it == got.channels.end()) {
            s << "channel " << id << " missing; ";
            continue;
        }
        if (it->second.size() != samples.size()) {
            s << "channel " << id << " of " << it->second.size() << " bytes; ";
            continue;
        }
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (samples[i] != it->second[i]) {
                const std::size_t at = i / std::size_t(want.sampleSize);
                s << "channel " << id << " at (" << at % std::size_t(want.width) << ","
                  << at / std::size_t(want.width) << ") byte " << i % std::size_t(want.sampleSize) << ": want "
                  << int(samples[i]) << " got " << int(it->second[i]) << "; ";
                break;
            }
    }
    return s.str();
}

// The size of the bridge log now.
std::streamoff logSize()
{
    std::ifstream in(OXB::rpcLogPath(), std::ios::ate);
    return in ? std::streamoff(in.tellg()) : 0;
}

// The bridge log's lines about channels and the runs' ends written after
// offset, in order.
std::vector<std::string> exchangeLines(std::streamoff offset)
{
    std::ifstream in(OXB::rpcLogPath());
    in.seekg(offset);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        for (const char* start : {"[S]: getChannel( ", "[S]: putChannel( ", "[S]: processImage() return "})
            if (line.rfind(start, 0) == 0)
                lines.push_back(line.substr(5));
    return lines;
}

// Rows per band: a data area's worth of rows, at least 64, in whole tile rows.
int rowsPerBand(const SweepCase& c)
{
    const std::size_t rowBytes = std::size_t(c.width) * std::size_t(c.sampleSize);
    std::size_t rows = std::max<std::size_t>(64, 0x4000C00 / rowBytes);
    rows = (rows + 63) / 64 * 64;
    return int(std::min<std::size_t>(rows, std::size_t(c.height)));
}

void runCase(const SweepCase& c)
{
    SCOPED_TRACE(describe(c));
    const HostImage original = makeImage(c);
    int questions = 0;
    MainWindow::setMessageBoxHook([&](QMessageBox::Icon icon, const QString&, const QString& text, int, QWidget*) {
        if (icon == QMessageBox::Question)
            ++questions;
        else
            ADD_FAILURE() << "box: " << text.toStdString();
        return int(QMessageBox::Yes);
    });
    HostSim::HostOptions o;
    o.image = original;
    o.runs = int(c.presses.size());
    User user(c.presses);
    int exitCode = -1;
    const std::streamoff logStart = logSize();
    const bool logging = OXB::rpcLogEnabled();
    OXB::setRpcLogEnabled(true);
    const HostSim::HostReport report = run(o, MainWindow::pluginHooks(), &exitCode);
    OXB::setRpcLogEnabled(logging);
    MainWindow::setMessageBoxHook({});

    // What each run should have done, worked out from the image it was sent.
    HostImage want = original;
    int appliedRun = 0, wantQuestions = 0, wantReceived = 0;
    std::vector<int> wantBands;
    std::vector<std::string> wantLines;
    const std::string rect = "[0,0," + std::to_string(c.width) + "," + std::to_string(c.height) + "] )";
    // Worker channel ids of the mode's colours, then alpha (13); the selection is 15.
    static const std::map<HostMode, std::vector<int>> kIds = {
        {HostMode::RGB, {2, 3, 4}}, {HostMode::Lab, {9, 10, 11}}, {HostMode::Gray, {1}}, {HostMode::CMYK, {5, 6, 7, 8}}};
    std::vector<int> ids = kIds.at(c.mode);
    ids.push_back(13);
    const int rows = rowsPerBand(c);
    std::vector<int> channelBands;
    for (int top = 0; top < c.height; top += rows)
        channelBands.push_back(std::min(rows, c.height - top));
    for (std::size_t run = 0; run < c.presses.size(); ++run) {
        const std::size_t reads = ids.size() + (c.selection != Selection::None);
        for (std::size_t i = 0; i < reads; ++i)
            wantBands.insert(wantBands.end(), channelBands.begin(), channelBands.end());
        for (int id : ids)
            wantLines.push_back("getChannel( " + std::to_string(id) + ", " + rect);
        if (c.selection != Selection::None)
            wantLines.push_back("getChannel( 15, " + rect);
        if (c.presses[run] == Press::Apply) {
            bool uniform = false;
            want = applied(want, &uniform);
            wantQuestions += uniform;
            wantReceived += int(ids.size() * channelBands.size());
            appliedRun = int(run) + 1;
            for (int id : ids)
                wantLines.push_back("putChannel( " + std::to_string(id) + ", " + rect);
        }
        wantLines.push_back(std::string("processImage() return ") + (c.presses[run] == Press::Apply ? "0" : "1"));
    }
    EXPECT_EQ(exchangeLines(logStart), wantLines);
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(user.pressed(), int(c.presses.size()));
    ASSERT_EQ(report.runs.size(), c.presses.size());
    for (std::size_t run = 0; run < c.presses.size(); ++run) {
        EXPECT_EQ(report.runs[run].resultCode, c.presses[run] == Press::Apply ? 0u : 1u) << "run " << run + 1;
        EXPECT_EQ(report.runs[run].errorText, "") << "run " << run + 1;
    }
    EXPECT_EQ(report.appliedRun, appliedRun);
    EXPECT_EQ(questions, wantQuestions);
    EXPECT_EQ(report.bandRows, wantBands);
    EXPECT_EQ(report.channelsReceived, wantReceived);
    ASSERT_TRUE(report.image);
    EXPECT_TRUE(report.image->channels == want.channels) << firstDifference(want, *report.image);
}

// Shapes a host hands over: single pixels, lines, odd widths, one past a
// tile, exact tiles.
const std::pair<int, int> kShapes[] = {{1, 1},   {1, 37},   {53, 1},     {3, 2},     {65, 64},
                                       {64, 65}, {129, 7},  {7, 129},    {127, 66},  {200, 3},
                                       {1, 1000}, {3000, 1}, {20000, 2}, {2, 5000}};

// Case n: over the cases the shapes, the pairs of mode and depth, and each
// alpha with each mode and depth come round; the samples and the presses
// are drawn.
SweepCase sweepCase(std::uint32_t n)
{
    std::mt19937 random(n);
    SweepCase c;
    const auto& shape = kShapes[(n * 3) % std::size(kShapes)];
    c.width = shape.first;
    c.height = shape.second;
    c.mode = HostMode(1 + int(n % 4));
    const int sizes[] = {1, 2, 4};
    c.sampleSize = sizes[(n / 4) % 3];
    c.alpha = Fill(n % 3);
    c.selection = Selection((n / 3) % 4);
    const int runs = 1 + int(random() % 3);
    for (int i = 0; i < runs; ++i)
        c.presses.push_back(random() % 3 == 0 ? Press::Cancel : Press::Apply);
    c.seed = n;
    return c;
}

} // namespace

TEST(HostExchangeSweep, WhatComesBackIsWhatWasSentWithTheMaskAsAlpha)
{
    for (std::uint32_t n = 0; n < std::size(kShapes); ++n)
        runCase(sweepCase(n));
}
