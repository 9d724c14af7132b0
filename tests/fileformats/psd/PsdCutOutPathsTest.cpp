// A saved cut-out seen from outside and from a damaged copy: psd-tools
// decodes the path resources we write, and a layer channel broken in the
// file keeps its rows and is counted in the load's file hints.

#include "PsdTestSupport.h"

#include "document/DocPath.h"
#include "document/LayerGroup.h"
#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace PsdTest;
using Orvik::DataStorage::VPath;
using Orvik::DataStorage::VPaths;
using Orvik::Document::DocPath;

namespace {

// Paths whose box starts at (0, 0), placed at (3, 2): a closed 14 x 7
// outline, and an open curve that subtracts.
DocPath::ptr_t placedPaths(const QString& name, int id)
{
    Orvik::SharedPtr<VPaths> set(new VPaths);
    VPaths::PathPtr outline(new VPath);
    // The points stay relative to the path's own origin. The shift to (3, 2) is kept apart in
    // position below, so the writer has to add it: the corner (14, 7) ends up at (17, 9) in the
    // image.
    outline.detach()->moveTo(0, 0);
    // The last lineTo returns to the start. The test expects this to come out as a closed subpath
    // of four knots, with no fifth knot repeating (0, 0).
    for (auto [x, y] : {std::pair{14.0, 0.0}, {14.0, 7.0}, {0.0, 7.0}, {0.0, 0.0}})
        outline.detach()->lineTo(x, y);
    VPaths::PathPtr curve(new VPath);
    curve.detach()->moveTo(1, 1);
    // The arguments are the two control points and then the end point. In the file, (4, 0) becomes
    // the leaving point of the first knot and (8, 6) the preceding point of the second.
    curve.detach()->cubicTo({4, 0}, {8, 6}, {12, 5});
    curve.detach()->setMode(VPath::Subtract);
    set.detach()->paths() = {outline, curve};
    DocPath::ptr_t path(new DocPath);
    path.detach()->name = name;
    path.detach()->id = id;
    path.detach()->data = DocPath::DataPtr::make();
    path.detach()->data.data()->paths = set;
    path.detach()->data.data()->position = Orvik::DPoint{3, 2};
    return path;
}

// Each file's path resources as psd-tools decodes them: id, name, and per
// record its kind, or for a subpath whether closed, its operation and its
// knots as (y, x) fractions: preceding, anchor, leaving.
const char* const kPsdToolsPaths = R"(
import sys, json
from psd_tools import PSDImage
from psd_tools.psd.vector import Path, Subpath
files = []
for name in sys.argv[1:]:
    psd = PSDImage.open(name)
    blocks = []
    for key, block in psd.image_resources.items():
        if int(key) != 1025 and not 2000 <= int(key) <= 2997:
            continue
        records = []
        for item in Path.frombytes(block.data):
            if isinstance(item, Subpath):
                records.append({'closed': item.is_closed(), 'operation': item.operation,
                                'knots': [list(k.preceding + k.anchor + k.leaving) for k in item]})
            else:
                records.append({'kind': type(item).__name__})
        blocks.append({'id': int(key), 'name': block.name, 'records': records})
    files.append(sorted(blocks, key=lambda b: b['id']))
print(json.dumps(files))
)";

// Returns one array per file, in the order of the arguments. If the interpreter or psd-tools
// fails, the result is an empty array, so callers must check the size before they index it.
QJsonArray psdToolsPaths(const QStringList& files)
{
    const std::optional<QByteArray> out =
        OrvikTest::runOutput(QStringLiteral("/usr/bin/python3"), QStringList{"-c", kPsdToolsPaths} + files, 120000);
    return out ? QJsonDocument::fromJson(*out).array() : QJsonArray();
}

} // namespace

TEST(PsdPeers, PsdToolsReadsThePathsOfASavedCutOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PixelPlane plane = cutOut();
    QStringList files;
    // Both versions are compared with the same expected table, so the path resources must not
    // depend on the version chosen.
    for (int version : {1, 2}) {
        SaveChoices c;
        c.version = version;
        // The named path is passed first and the unnamed one second, but the script sorts the
        // blocks by id. The unnamed path is therefore found first, as resource 1025, and "Outline"
        // second, as 2000.
        const QByteArray bytes = savePlane(plane, c, MetaData::ptr_t(), nullptr,
                                           {placedPaths("Outline", 2), placedPaths(QString(), 1)});
        ASSERT_FALSE(bytes.isEmpty());
        files << dir.filePath(QStringLiteral("paths%1.psd").arg(version));
        // f is closed by its destructor at the end of each pass, so the bytes are on disk before
        // Python opens the files.
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QJsonArray decoded = psdToolsPaths(files);
    // This also catches a Python run that failed, since that gives an empty array.
    ASSERT_EQ(decoded.size(), 2);

    // (x, y) in the image, placed at (3, 2), as the file's (y, x) fractions.
    const auto knot = [](std::initializer_list<std::pair<double, double>> points) {
        std::vector<double> v;
        for (auto [x, y] : points) {
            // The file stores y before x, each as a fraction of the image's height or width. The
            // point (14, 7) becomes 9 / 12 = 0.75 and then 17 / 21, about 0.81.
            v.push_back((y + 2) / 12.0);
            v.push_back((x + 3) / 21.0);
        }
        return v;
    };
    // What one decoded subpath must hold. Each knot is six numbers, the (y, x) pairs of its
    // preceding, anchor and leaving points.
    struct Subpath {
        bool closed;
        int operation;
        std::vector<std::vector<double>> knots;
    };
    // A straight corner repeats its anchor as both control points, and so do the outer sides of
    // the open curve's two ends. Operation 1 is the path's default mode and 2 is Subtract.
    const std::vector<Subpath> expected = {
        {true,
         1,
         {knot({{0, 0}, {0, 0}, {0, 0}}), knot({{14, 0}, {14, 0}, {14, 0}}),
          knot({{14, 7}, {14, 7}, {14, 7}}), knot({{0, 7}, {0, 7}, {0, 7}})}},
        {false, 2, {knot({{1, 1}, {1, 1}, {4, 0}}), knot({{8, 6}, {12, 5}, {12, 5}})}},
    };
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v + 1);
        const QJsonArray blocks = decoded[v].toArray();
        ASSERT_EQ(blocks.size(), 2);
        EXPECT_EQ(blocks[0].toObject()["id"].toInt(), 1025);
        EXPECT_EQ(blocks[0].toObject()["name"].toString(), "");
        EXPECT_EQ(blocks[1].toObject()["id"].toInt(), 2000);
        EXPECT_EQ(blocks[1].toObject()["name"].toString(), "Outline");
        // Both resources were made from the same outlines, so they differ only in id and name and
        // share one expected table.
        for (const QJsonValue& block : blocks) {
            const QJsonArray records = block.toObject()["records"].toArray();
            // Two fill rule records come before the two subpaths, which is why subpath s is read
            // from records[s + 2] below.
            ASSERT_EQ(records.size(), 4);
            EXPECT_EQ(records[0].toObject()["kind"].toString(), "PathFillRule");
            EXPECT_EQ(records[1].toObject()["kind"].toString(), "InitialFillRule");
            for (std::size_t s = 0; s < expected.size(); ++s) {
                const QJsonObject sub = records[int(s) + 2].toObject();
                EXPECT_EQ(sub["closed"].toBool(), expected[s].closed) << s;
                EXPECT_EQ(sub["operation"].toInt(), expected[s].operation) << s;
                const QJsonArray knots = sub["knots"].toArray();
                ASSERT_EQ(std::size_t(knots.size()), expected[s].knots.size()) << s;
                for (std::size_t k = 0; k < expected[s].knots.size(); ++k) {
                    const QJsonArray got = knots[int(k)].toArray();
                    ASSERT_EQ(got.size(), 6);
                    // The tolerance is 2^-24, one step of the file's fixed-point numbers with
                    // their 24 fractional bits.
                    for (int i = 0; i < 6; ++i)
                        EXPECT_NEAR(got[i].toDouble(), expected[s].knots[k][std::size_t(i)], 1.0 / 16777216.0)
                            << "subpath " << s << " knot " << k << " value " << i;
                }
            }
        }
    }
}

TEST(PsdLoad, DamagedLayerChannelsReachTheFileHints)
{
    const PixelPlane plane = cutOut();
    const QByteArray whole = savePlane(plane);
    ASSERT_FALSE(whole.isEmpty());
    // The one layer record, its channel table and where its channel data starts.
    const int record = sections(whole).layers + 10;
    // The record opens with its box as top, left, bottom and right, four bytes each, so height and
    // width are differences.
    const int top = int(rd32(whole, record)), left = int(rd32(whole, record + 4));
    const int height = int(rd32(whole, record + 8)) - top;
    const int width = int(rd32(whole, record + 12)) - left;
    ASSERT_EQ(height, 7);
    ASSERT_EQ(width, 14);
    // The channel table starts at byte 18 of the record, with six bytes per channel: a two-byte id
    // and a four-byte data length.
    const int channels = rd16(whole, record + 16);
    // Twelve bytes of blend signature, blend key, opacity, clipping, flags and filler lie between
    // the channel table and the length of the extra data.
    const int extraAt = record + 18 + 6 * channels + 12;
    // With a single layer, the channel data begins right after this record's extra data. Adding
    // the lengths of the channels before the last one then gives the start of the last.
    int last = extraAt + 4 + int(rd32(whole, extraAt));
    for (int c = 0; c + 1 < channels; ++c)
        last += int(rd32(whole, record + 18 + 6 * c + 2));
    const int lastLength = int(rd32(whole, record + 18 + 6 * (channels - 1) + 2));
    // The id is signed in the file: 0xFFFF is -1, the transparency, held here as channel 13.
    // Colour channels start at 2, so file channel 1 is channel 3.
    const std::int16_t psdId = std::int16_t(rd16(whole, record + 18 + 6 * (channels - 1)));
    const int id = psdId < 0 ? 13 : 2 + psdId;

    // The last channel rewritten in its own length: run-length rows, each a
    // literal of the plane's row, then one row claiming more than is left.
    const int kept = std::min(height - 1, (lastLength - 2 - 2 * height) / (width + 1));
    // At least one row must survive, or a loader that dropped the whole channel would pass. The 2
    // bytes of compression code and 14 of row lengths come off first: a channel of 76 bytes keeps
    // (76 - 16) / 15 = 4 rows.
    ASSERT_GE(kept, 1);
    const std::vector<std::uint8_t> source = samples(plane, id);
    QByteArray damaged;
    // Compression code 1 announces run-length rows, with a table of two-byte row lengths before
    // the data.
    be16(damaged, 1);
    for (int y = 0; y < height; ++y)
        be16(damaged, y < kept ? std::uint32_t(width + 1) : 0xFFFFu);
    for (int y = 0; y < kept; ++y) {
        // A run-length header n from 0 to 127 means that n + 1 literal bytes follow. For 14 pixels
        // it is 13, and the row takes 15 bytes in total.
        damaged.append(char(width - 1));
        for (int x = 0; x < width; ++x)
            damaged.append(char(source[std::size_t((top + y) * plane.width() + left + x)]));
    }
    // Filling up to the old length keeps the lengths and offsets elsewhere in the file valid, so
    // the row table is the only damage.
    damaged.append(QByteArray(lastLength - damaged.size(), '\0'));
    QByteArray broken = whole;
    broken.replace(last, lastLength, damaged);

    // The undamaged file goes first as a control. It must give the full rows and no count at all,
    // not a count of 0.
    for (const bool isBroken : {false, true}) {
        SCOPED_TRACE(isBroken);
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(isBroken ? broken : whole);
        Orvik::Document::DocumentList list;
        // Damage inside one channel must not fail the load as a whole.
        ASSERT_TRUE(format.LoadData(&buffer, &list, nullptr)) << format.m_LastError.toStdString();
        const Orvik::Document::DocumentData* doc = list.current();
        ASSERT_TRUE(doc);
        const auto hints = doc->GetMetaData()->GetSection("/TMP/FileHints");
        ASSERT_TRUE(hints);
        const QVariant count = hints->GetValue("DamagedChannels");
        EXPECT_EQ(count.isValid(), isBroken);
        if (isBroken)
            EXPECT_EQ(count.toInt(), 1);
        const auto* root = static_cast<const Orvik::Document::LayerGroup*>(doc->Root().data());
        ASSERT_EQ(root->Children().size(), 1u);
        const auto& pixels = root->Children()[0]->GetPixels();
        ASSERT_TRUE(pixels);
        // The loaded plane covers only the layer's box, so got is indexed from 0 while source
        // needs the top and left offsets.
        ASSERT_EQ(pixels->size(), (ISize{width, height}));
        const std::vector<std::uint8_t> got = samples(*pixels, id);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows before the first bad one keep their pixels. The bad row and those after it
                // must be 0.
                const std::uint8_t want =
                    !isBroken || y < kept ? source[std::size_t((top + y) * plane.width() + left + x)] : 0;
                ASSERT_EQ(got[std::size_t(y * width + x)], want) << "row " << y << " column " << x;
            }
    }
}
