// A photo's metadata through a project: a JPEG that exiftool tagged, loaded,
// saved as a project, loaded again and saved as a JPEG carries what exiftool
// showed on the original.
#include "NativeDocumentSupport.h"
#include "support/ToolOutput.h"

#include "fileformats/jpeg/FileFormatJpeg.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

// What our JPEG writer sets itself, and what describes the file and its
// compressed data (which the writer encodes anew) rather than the photo.
bool writerOwned(const QString& key)
{
    // Groups are matched as prefixes with their colon, so "IFD1:" covers each tag of that group
    // but says nothing about "IFD0:". SourceFile has no group in its key and therefore stands in
    // the list of whole names.
    for (const char* group : {"System:", "File:", "ExifTool:", "Composite:", "JFIF:", "Adobe:", "IFD1:",
                              "Photoshop:", "ICC-header:", "ICC_Profile:", "ICC-view:", "ICC-meas:"})
        if (key.startsWith(QLatin1String(group)))
            return true;
    // These names are compared whole because their groups also hold tags that must survive:
    // "IFD0:Software" is skipped while "IFD0:Make" is still compared.
    for (const char* tag : {"SourceFile", "IFD0:Software", "IFD0:ModifyDate", "IFD0:Orientation", "IFD0:XResolution",
                            "IFD0:YResolution", "IFD0:ResolutionUnit", "ExifIFD:ExifVersion",
                            "ExifIFD:ExifImageWidth", "ExifIFD:ExifImageHeight", "ExifIFD:ColorSpace",
                            "ExifIFD:ComponentsConfiguration", "IFD0:YCbCrPositioning"})
        if (key == QLatin1String(tag))
            return true;
    return false;
}

// The document of a loaded JPEG after the chain a case names: a history
// snapshot of it, a project saved and loaded, or both in turn.
struct Chain {
    // Shown through SCOPED_TRACE by the test that runs several chains, to tell which one failed.
    const char* name;
    // Handled before the project step, so with both flags set it is the snapshot copy that goes
    // into the project.
    bool snapshot;
    bool project;
};

::testing::AssertionResult jpegAfterChain(const QString& original, const Chain& chain, const QString& again)
{
    QFile in(original);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read " << original.toStdString();
    // One format object serves the load and the later save, so m_LastError always belongs to the
    // step that has just failed.
    FileFormatJpeg jpeg;
    PlanePtr plane(new PixelPlane);
    Orvik::DataStorage::ProfileRef profile;
    MetaData::ptr_t meta(new MetaData);
    if (!jpeg.LoadPlane(&in, plane.detach(), &profile, &meta, nullptr, nullptr))
        return ::testing::AssertionFailure() << jpeg.m_LastError.toStdString();
    UndoTreeDocument::ptr_t current = photoDocument(plane, {}, meta);
    if (chain.snapshot)
        current = current->CheckpointCopy(QDateTime::currentDateTime());
    if (chain.project) {
        QString error;
        // A null result means that saving or loading the project failed, and the reason is then in
        // error. The check has to come before FromHistory uses current below.
        current = throughProject(current, *plane, error);
        if (!current)
            return ::testing::AssertionFailure() << error.toStdString();
    }
    SaveOptionsRef options = jpeg.CreateSaveOptions(2, kTypeUInt8, plane->size(), FeatureProfile | FeatureExif, 0,
                                                    QStringLiteral("NativeTest"));
    QFile out(again);
    if (!out.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot write " << again.toStdString();
    // The pixels come straight from the first load, while the metadata is taken from the document
    // that went through the chain. A lost tag therefore points at the chain or the JPEG code, not
    // at pixel storage.
    options.data()->m_Plane = *plane;
    options.data()->m_pDevice = &out;
    options.data()->m_MetaData = DocumentData::FromHistory(current)->GetMetaData();
    if (!jpeg.Save(options.data(), nullptr))
        return ::testing::AssertionFailure() << jpeg.m_LastError.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(NativeJpegMetadata, ExifAndIptcOfAJpegSurviveAProject)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("original.jpg");
    OrvikTest::toolOutput("convert", {"-size", "32x16", "gradient:red-blue", "-quality", "90", original});
    // The values cover different encodings: a negative fraction, text outside ASCII, a time with a
    // zone, and a keyword given twice, which has to come back as a list. The # after
    // GPSAltitudeRef makes exiftool take 0 as the raw value.
    OrvikTest::toolOutput("exiftool",
                          {"-q", "-overwrite_original", "-Make=Cam Maker", "-Artist=Ann Example",
                           "-DateTimeOriginal=2021:04:05 06:07:08", "-CreateDate=2021:04:05 06:07:09",
                           "-ExposureCompensation=-1/3", "-FNumber=5.6", "-UserComment=Grüße am See",
                           "-GPSAltitudeRef#=0", "-GPSAltitude=12.5", "-GPSLatitude=48.5",
                           "-GPSLatitudeRef=N", "-IPTC:DateCreated=2024:03:05",
                           "-IPTC:TimeCreated=14:30:00+02:00", "-IPTC:DigitalCreationDate=2024:03:06",
                           "-IPTC:Keywords=one", "-IPTC:Keywords=two", original});
    const QJsonObject before = OrvikTest::exiftoolTags(original);
    // The loop below compares what exiftool found in the original, so a tag that was never written
    // would go unnoticed. These two lines rule that out for the time and for the altitude
    // reference, where the default of -1 tells a missing tag from a stored 0.
    ASSERT_EQ(before.value("IPTC:TimeCreated").toString(), "14:30:00+02:00");
    ASSERT_EQ(before.value("GPS:GPSAltitudeRef").toInt(-1), 0);

    const QString again = dir.filePath("again.jpg");
    ASSERT_TRUE(jpegAfterChain(original, {"project", false, true}, again));

    const QJsonObject after = OrvikTest::exiftoolTags(again);
    int compared = 0;
    // Walks the original's tags, so tags that the new file has in addition are not judged. A tag
    // missing from the new file yields an undefined value, which differs from what the original
    // holds and fails the comparison.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (writerOwned(it.key()))
            continue;
        ++compared;
        EXPECT_EQ(after.value(it.key()), it.value())
            << it.key().toStdString() << ": " << QJsonDocument(QJsonArray{it.value(), after.value(it.key())})
                                                     .toJson(QJsonDocument::Compact)
                                                     .toStdString();
    }
    // Keeps the test from passing emptily if exiftool returned little or writerOwned grew to skip
    // nearly everything.
    EXPECT_GE(compared, 15);
    // The loop skips the "ExifTool:" group, so a warning about the written file has to be looked
    // for separately.
    EXPECT_FALSE(after.contains("ExifTool:Warning")) << after.value("ExifTool:Warning").toString().toStdString();
}

// The photo's own directory texts and its comment reach the next JPEG
// save whether the user took a snapshot of it, kept it in a project, or both.
TEST(NativeJpegMetadata, DirectoryTextsAndCommentSurviveASnapshotAndAProject)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("original.jpg");
    OrvikTest::toolOutput("convert", {"-size", "32x16", "gradient:red-blue", "-quality", "90", original});
    OrvikTest::toolOutput("exiftool", {"-q", "-overwrite_original", "-Comment=Taken at the lake",
                                       "-ImageDescription=Evening light", "-Artist=Ann Example",
                                       "-Copyright=(c) Ann Example", "-XPComment=Windy", "-XPTitle=Lake",
                                       "-Make=Cam Maker", "-Model=Model 7", original});
    const QJsonObject before = OrvikTest::exiftoolTags(original);
    // The tags are named one by one because writerOwned would skip "File:Comment" along with the
    // rest of its group.
    const char* const tags[] = {"File:Comment",   "IFD0:ImageDescription", "IFD0:Artist", "IFD0:Copyright",
                                "IFD0:XPComment", "IFD0:XPTitle",          "IFD0:Make",   "IFD0:Model"};
    // Without this, a tag missing from both files would compare as two empty strings and pass.
    for (const char* tag : tags)
        ASSERT_FALSE(before.value(tag).toString().isEmpty()) << tag;
    const Chain chains[] = {{"snapshot", true, false}, {"project", false, true}, {"snapshot, project", true, true}};
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.name);
        // Each chain writes to the same name; opening the file for writing only truncates it, so
        // nothing of the previous chain's result remains.
        const QString again = dir.filePath(QStringLiteral("again.jpg"));
        ASSERT_TRUE(jpegAfterChain(original, chain, again));
        const QJsonObject after = OrvikTest::exiftoolTags(again);
        for (const char* tag : tags)
            EXPECT_EQ(after.value(tag).toString().toStdString(), before.value(tag).toString().toStdString()) << tag;
        EXPECT_FALSE(after.contains("ExifTool:Warning")) << after.value("ExifTool:Warning").toString().toStdString();
    }
}
