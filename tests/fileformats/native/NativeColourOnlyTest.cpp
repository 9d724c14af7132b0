// A native file whose document and layer carry colour channels only (no
// alpha): loaded and shown as the workspace shows it, the composite is the
// layer itself.

#include "NativeDocumentSupport.h"

#include "support/WorkspaceRender.h"

using namespace NativeTest;

// Sends a one-layer 8-bit document through saveList and loadList, renders what came back and
// compares it byte by byte with the plane it started from. The layer has full opacity, sits at the
// origin and fills the canvas, so the rendered picture has to match its pixels exactly.
TEST(NativeColourOnly, CompositeOfALayerWithoutAlphaIsTheLayer)
{
    const ChannelSet rgb(0x1C);
    const ISize size{140, 75};
    auto* doc = new DocumentData;
    doc->SetChannels(rgb);
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(size.width, size.height);
    const PlanePtr pixels = patternPlane(rgb, kTypeUInt8, size, 3);
    addLayer(*doc, rasterLayer(QStringLiteral("Colours"), pixels, {0, 0}, 2, 1.0f), 0);
    DocumentList list;
    // The list's handle takes over the raw doc, so nothing here deletes it.
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Doc")});
    list.snapshots.current = 0;
    FileFormatOrvik format;
    QString error;
    const QByteArray bytes = saveList(format, list, *pixels, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();

    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    ASSERT_EQ(loaded.snapshots.documents.size(), 1u);
    DocumentData* back = DocumentData::FromHistory(loaded.snapshots.documents[0].first);
    ASSERT_NE(back, nullptr);
    // The picture is rendered from the loaded document; from here on pixels serves only as the
    // expected result.
    const PixelPlane composite = Orvik::TestSupport::renderAsWorkspace(back);
    ASSERT_EQ(composite.size(), size);
    for (int id : rgb) {
        std::vector<std::uint8_t> got(std::size_t(size.width * size.height)),
            want(std::size_t(size.width * size.height));
        getData(*composite.getChannel(id), composite.rect(), got.data(), unsigned(size.width));
        getData(*pixels->getChannel(id), pixels->rect(), want.data(), unsigned(size.width));
        // Counting gives one failure line per channel instead of up to 140 * 75 = 10500.
        int wrong = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            wrong += got[i] != want[i];
        EXPECT_EQ(wrong, 0) << "channel " << id;
    }
}
