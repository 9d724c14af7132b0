// The writers at their formats' largest side: one pixel more is refused
// through the registry's save with a message and leaves nothing on disk;
// the largest side itself reads back right in ImageMagick.

#include "fileformats/FileFormatManager.h"
#include "fileformats/hdr/FileFormatHDR.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tga/FileFormatTGA.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

// Saves one-pixel-thin grey images through FileFormatManager at each format's largest side and one
// pixel beyond it. saveGrey fills a plane, passes it to the manager as a save request and reports
// the result, the error text and the files left in the folder. Beyond the limit the save must fail
// with the expected text and an empty folder, once for width and once for height. The files saved
// at the limit gather in one folder, and a single run of ImageMagick's identify then reports their
// size and mean grey in the order of the cases.
struct Saved {
    bool ok = false;
    QString error;
    QStringList files; // what the folder holds afterwards
};

Saved saveGrey(FileFormatBase* format, const QString& path, int w, int h)
{
    // A new manager for each save means lastError can only come from this one.
    FileFormatManager manager;
    manager.setSilent(true);
    manager.addFormat(format);
    PixelPlane plane(ChannelSet(0x1C), kTypeUInt8, {w, h});
    const std::uint8_t grey = 128;
    // Every channel gets the same 128, so the mean that identify reports should be 128 whatever
    // the channel layout.
    for (int id : plane.getChannels())
        plane.getWritableChannel(id)->fillRect(plane.rect(), &grey);
    SaveOptionsRef options = format->CreateSaveOptions(2, kTypeUInt8, plane.size(), 0, 0, QStringLiteral("SaveLimits"));
    // A plain pointer into what options holds, so options has to stay in scope until saveFile
    // returns.
    FileSaveOptionsBase* request = options.data();
    request->m_Plane = plane;
    request->m_pFormat = format;
    request->m_FileName = path;
    Saved s;
    s.ok = manager.saveFile(request, nullptr);
    s.error = manager.lastError();
    // Listed after the save and not limited to the requested name, so a leftover temporary file
    // would show up as well.
    s.files = QFileInfo(path).dir().entryList(QDir::Files);
    return s;
}

TEST(SaveLimits, LargestSideSavesAndOneMoreIsRefused)
{
    struct Case {
        const char* suffix;
        // A factory rather than an object, because each case saves three times and every save
        // registers a format of its own.
        std::function<FileFormatBase*()> make;
        int side;
        const char* refusal;
    };
    const Case cases[] = {
        {"webp", [] { return new FileFormatWebp; }, 16383, "Image is too large!"},
        // libjpeg's own limit, below what the header can hold.
        {"jpg", [] { return new FileFormatJpeg; }, 65500, "Maximum supported image dimension is 65500 pixels"},
        {"tga", [] { return new FileFormatTGA; }, 65535, "Image is too large!"},
        {"psd", [] { return new FileFormatPSD; }, 30000, "Image is too large!"},
        {"psb", [] { return new FileFormatPSB; }, 300000, "Image is too large!"},
        {"hdr", [] { return new FileFormatHDR; }, 32767, "Image is too large!"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList atLimit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // With WebP this tries 16384x1 and then 1x16384, so a check of only one side would be
        // caught.
        for (const bool wide : {true, false}) {
            // A new folder for each attempt, so the listing holds nothing from earlier saves.
            QTemporaryDir past;
            ASSERT_TRUE(past.isValid());
            const Saved s = saveGrey(c.make(), past.filePath(QStringLiteral("past.") + c.suffix),
                                     wide ? c.side + 1 : 1, wide ? 1 : c.side + 1);
            EXPECT_FALSE(s.ok) << wide;
            EXPECT_EQ(s.error.toStdString(), c.refusal) << wide;
            EXPECT_TRUE(s.files.isEmpty()) << s.files.join(' ').toStdString();
        }
        const QString path = dir.filePath(QStringLiteral("limit.") + c.suffix);
        const Saved s = saveGrey(c.make(), path, c.side, 1);
        // Stops the test at once, since identify's lines are later matched to the cases by
        // position and a missing file would shift them.
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        atLimit << path;
    }

    // ImageMagick's own policy stops at 16K pixels a side; a policy of
    // our own lifts that for this run.
    OrvikTest::assertWriteFile(dir.filePath(QStringLiteral("policy.xml")),
                               "<policymap><policy domain=\"resource\" name=\"width\" value=\"1MP\"/>"
                               "<policy domain=\"resource\" name=\"height\" value=\"1MP\"/></policymap>\n");
    QProcess identify;
    // Starts from the current environment because setProcessEnvironment replaces the whole set,
    // and PATH is still needed to find identify.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), dir.path());
    identify.setProcessEnvironment(env);
    // The doubled backslash passes \n on to identify, which prints one line per image. The mean is
    // a fraction from 0 to 1, so times 255 it can be compared with the 128 that was filled in.
    identify.start(QStringLiteral("identify"),
                   QStringList{QStringLiteral("-format"), QStringLiteral("%w %h %[fx:mean*255]\\n")} + atLimit);
    ASSERT_TRUE(identify.waitForFinished(120000));
    ASSERT_EQ(identify.exitCode(), 0) << identify.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLatin1(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One line per case is required before lines are indexed by case number.
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].suffix);
        const QStringList f = lines[int(i)].split(' ');
        ASSERT_EQ(f.size(), 3) << lines[int(i)].toStdString();
        EXPECT_EQ(f[0].toInt(), cases[i].side);
        EXPECT_EQ(f[1].toInt(), 1);
        // Radiance's shared exponent and ImageMagick's gamma leave the
        // HDR grey a little off 128.
        EXPECT_NEAR(f[2].toDouble(), 128.0, std::string(cases[i].suffix) == "hdr" ? 2.0 : 0.5);
    }
}

} // namespace
