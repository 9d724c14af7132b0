// The catalog's constant answers, the supported-storage rules and the
// error boundary every format operation runs in.

#include "TestFormats.h"

#include "storage/ProgressData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <stdexcept>

namespace {

using namespace Orvik::Document::FileFormat;

// The expected table is written out by hand instead of being read from the catalogue, so a changed
// constant fails here. Where a format has a size limit, accepted and refused are neighbouring
// values: jpg takes 65500 and refuses 65501, so an off-by-one in either direction shows.
TEST(FormatCatalog, RowsAndSizeLimits)
{
    struct Row {
        int id;
        const char* extension;
        std::uint32_t features;
        std::uint32_t accepted;
        std::uint32_t refused; // 0: no size is refused
    };
    const Row rows[] = {
        {FormatOrvik, "orvik", 0x7FFFFFFF, 0xFFFFFFFFu, 0},
        {FormatBMP, "bmp", 0x7, 0x7FFFFFFF, 0x80000000u},
        {FormatPNG, "png", 0xF, 0xFFFFFFFFu, 0},
        {FormatJpeg, "jpg", 0x1B, 65500, 65501},
        {FormatTiff, "tif", 0x1F, 0xFFFFFFFFu, 0},
        {FormatPSD, "psd", 0x2DF, 30000, 30001},
        {FormatHDR, "hdr", 0x3, 32767, 32768},
        {FormatPSB, "psb", 0x2DF, 300000, 300001},
        {FormatODI, "odi", 0xF, 0xFFFFFFFFu, 0},
        {FormatSVG, "svg", 0xC7, 0xFFFFFFFFu, 0},
        {FormatPDF, "pdf", 0x2, 0xFFFFFFFFu, 0},
        {FormatWebp, "webp", 0x1F, 16383, 16384},
        {FormatLibRaw, "raw", 0x11, 0xFFFFFFFFu, 0},
        {FormatTGA, "tga", 0x7, 64535, 64536},
    };
    // catalogRows reports its row count through the pointer. Comparing it with the table means
    // that a row added to the catalogue must also be added here before the test passes again.
    int count = 0;
    catalogRows(&count);
    EXPECT_EQ(count, int(std::size(rows)));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.extension);
        // The second argument is the same "X" for all rows, so the differing answers must come
        // from the id alone.
        FileFormatsTest::SignatureFormat format(r.id, "X");
        EXPECT_EQ(format.GetFormatId(), r.id);
        EXPECT_STREQ(format.GetDefaultExtension(), r.extension);
        EXPECT_EQ(format.GetFeatures(), r.features);
        EXPECT_TRUE(format.acceptsSize(r.accepted));
        if (r.refused)
            EXPECT_FALSE(format.acceptsSize(r.refused));
        EXPECT_EQ(format.GetReservedValue(), 0u);
        EXPECT_FALSE(format.GetReservedFlag());
    }
    // Ids are not contiguous: 13 and 14 have no row, and looking them up gives null, not a
    // neighbouring row. Code that walks ids must check for that.
    EXPECT_EQ(catalogRow(13), nullptr);
    EXPECT_EQ(catalogRow(14), nullptr);
}

// Asks a format what it would store for a given model, sample type and channel set. The three
// answers are independent. Tiff keeps model 4, turns type -4 into -3 and widens set 0xE00 to
// 0x2E00, while Jpeg narrows 0x201C to 0x1C.
TEST(FormatCatalog, StoredModelTypeAndChannels)
{
    struct Case {
        int id;
        int model, storedModel;
        int type, storedType;
        std::uint32_t set, storedSet;
    };
    // Jpeg and HDR appear twice because one row can't show both outcomes: HDR changes model 1 to 2
    // but keeps 4, and it answers -3 for type -1 as well as for type -2.
    const Case cases[] = {
        {FormatBMP, 3, 2, -3, -1, 0x1E0, 0x201C},   {FormatTGA, 1, 1, -2, -1, 0x2, 0x2},
        {FormatPNG, 1, 1, -2, -2, 0x2, 0x2002},     {FormatODI, 4, 2, -3, -1, 0xE00, 0x201C},
        {FormatJpeg, 3, 3, -2, -1, 0x1E0, 0x1E0},   {FormatJpeg, 4, 2, -1, -1, 0x201C, 0x1C},
        {FormatPDF, 3, 3, -2, -2, 0x2, 0x2002},     {FormatTiff, 4, 4, -4, -3, 0xE00, 0x2E00},
        {FormatPSD, 5, 2, -1, -1, 0x21E0, 0x21E0},  {FormatHDR, 1, 2, -1, -3, 0x2, 0x201C},
        {FormatHDR, 4, 4, -2, -3, 0xE00, 0x2E00},   {FormatWebp, 5, 5, -4, -4, 0x1000, 0x1000},
    };
    for (const Case& c : cases) {
        FileFormatsTest::SignatureFormat format(c.id, "X");
        SCOPED_TRACE(format.GetDefaultExtension());
        EXPECT_EQ(format.GetSupportedColorModel(c.model), c.storedModel);
        EXPECT_EQ(format.GetSupportedSampleType(c.type), c.storedType);
        EXPECT_EQ(std::uint32_t(format.GetSupportedPixelFormat(c.set)), c.storedSet);
    }
}

// A factory can be set and taken back with null. Id 13 has no catalogue row, so a factory given
// for it is dropped and reading it back still yields null. The PDF slot is emptied again because
// it would otherwise stay filled after this test.
TEST(FormatCatalog, EmptySlotsCreateNothing)
{
    setFormatFactory(FormatPDF, &FileFormatsTest::makeTestPng);
    EXPECT_NE(formatFactory(FormatPDF), nullptr);
    setFormatFactory(FormatPDF, nullptr);
    setFormatFactory(13, &FileFormatsTest::makeTestPng);
    EXPECT_EQ(formatFactory(13), nullptr);
}

// A format whose Save runs one of several failures inside its boundary.
class ThrowingFormat : public FileFormatsTest::SignatureFormat {
public:
    ThrowingFormat() : SignatureFormat(FormatPNG, "X") {}
    // Must be set before Save runs; calling an empty std::function throws std::bad_function_call,
    // which would replace the failure under test.
    std::function<void()> body;
    // Ignores both arguments, so the test can pass null for them. The name given to runGuarded is
    // the one that reappears in the log record.
    bool Save(FileSaveOptionsBase*, Orvik::DataStorage::ProgressData*) override
    {
        return runGuarded("FileFormatPNG::Save()", true, [&] {
            body();
            return true;
        });
    }
};

TEST(FormatCatalog, BoundaryKeepsTheMessageAndLogsWhereItCaught)
{
    // Cancelled before any case runs, so the cancel case throws at its first step without needing
    // a second thread. The lambda holds it by reference, so it has to outlive the table.
    Orvik::DataStorage::ProgressData cancelled;
    cancelled.cancel();
    struct Case {
        const char* name;
        std::function<void()> body;
        QString error;
        QString record;
    };
    // Only a FileFormatError passes its text on to m_LastError and the log. The runtime_error's
    // "boom" appears in neither: the caller gets "Unknown exception" and the record ends after
    // "caught".
    const Case cases[] = {
        {"format error", [] { throw FileFormatError(QStringLiteral("Write error!")); }, "Write error!",
         "default: FileFormatPNG::Save() : exception caught Write error!\n"},
        {"foreign", [] { throw std::runtime_error("boom"); }, "Unknown exception",
         "default: FileFormatPNG::Save() : exception caught\n"},
        {"cancel", [&] { stepOrThrowIfCanceled(&cancelled); }, "Canceled by user",
         "default: FileFormatPNG::Save() : exception caught Canceled by user\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case starts without records, so comparing with a one-element list
        // also proves that the failure was logged exactly once.
        Orvik::Test::CriticalLogCapture log;
        ThrowingFormat format;
        format.body = c.body;
        EXPECT_FALSE(format.Save(nullptr, nullptr));
        EXPECT_EQ(format.m_LastError, c.error);
        EXPECT_EQ(log.records(), QStringList{c.record});
    }
}

// A null progress means that nobody can cancel, so both helpers simply return. The same object
// passes before cancel() and throws after it.
TEST(FormatCatalog, CancellationChecks)
{
    EXPECT_NO_THROW(throwIfCanceled(nullptr));
    EXPECT_NO_THROW(stepOrThrowIfCanceled(nullptr));
    Orvik::DataStorage::ProgressData progress;
    EXPECT_NO_THROW(stepOrThrowIfCanceled(&progress));
    progress.cancel();
    EXPECT_THROW(throwIfCanceled(&progress), FileFormatError);
}

// The null device shows that these default answers are given without reading anything.
// LoadThumbnail also leaves a message, which the registry's search for a format depends on.
TEST(FormatCatalog, BaseAnswersOfTheOptionalLoaders)
{
    FileFormatsTest::SignatureFormat format(FormatTGA, "X");
    QImage image;
    EXPECT_FALSE(format.LoadThumbnail(nullptr, &image, 64, nullptr));
    EXPECT_EQ(format.m_LastError, QStringLiteral("Bad File Format"));
    EXPECT_TRUE(format.GetThumbnailSizes(nullptr).isEmpty());
    ImageInfo info{};
    EXPECT_FALSE(format.GetImageInfo(nullptr, &info, nullptr));
    ChannelRef channel;
    EXPECT_FALSE(format.LoadChannel(nullptr, channel));
}

} // namespace
