// What the format's save writes, read by orvik_walk.py (the independent
// reader): every CRC and block, and the inflated composite equal to the
// saved pixels.

#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace NativeTest;

namespace {

// The plane's channels in increasing id, each row by row, elements as stored.
QByteArray rawPlane(const PixelPlane& plane)
{
    QByteArray out;
    for (int id : plane.getChannels(kAllChannelsMask)) {
        const DataChannel& c = *plane.getChannel(id);
        const int es = c.elementSize();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                DataChannel::TileReadOnly t(&c, c.tileNumber(x / kTileSize, y / kTileSize));
                const int i = (y % kTileSize) * kTileSize + x % kTileSize;
                out.append(reinterpret_cast<const char*>(t.data()) + i * es, es);
            }
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(NativeWalk, TheIndependentReaderFindsTheSavedComposite)
{
    for (const DocShape& shape :
         {DocShape{ChannelSet(0x1C), kTypeUInt8, {130, 70}}, DocShape{ChannelSet(0x2), kTypeUInt16, {65, 3}}}) {
        DocumentData* doc = generatedDocument(shape, 21);
        DocumentList list;
        list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Walk")});
        const auto& top = static_cast<const LayerGroup&>(*doc->Root()).Children();
        const PixelPlane& composite = *top.front()->GetPixels();
        FileFormatOrvik format;
        const QByteArray bytes = saveList(format, list, composite);
        ASSERT_FALSE(bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("walk.orvik"));
        const QString raw = dir.filePath(QStringLiteral("walk.raw"));
        ASSERT_TRUE(writeFile(path, bytes));
        ASSERT_TRUE(writeFile(raw, rawPlane(composite)));
        QProcess walker;
        walker.setProcessChannelMode(QProcess::MergedChannels);
        walker.start(QStringLiteral(ORVIK_PYTHON3),
                     {qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/tests/fileformats/native/orvik_walk.py"), path, QStringLiteral("--expect-composite"), raw});
        ASSERT_TRUE(walker.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(walker.readAll());
        EXPECT_EQ(walker.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("channels equal"))) << output.toStdString();
    }
}
