// Thumbnail lists travel with layers that undo states and saving threads
// share; asking for a new size appends to the list. Readers on several
// threads at once, and a copy taken meanwhile, must see whole lists.
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;

TEST(ThumbnailConcurrency, SharedLayerAskedForSizesOnManyThreads)
{
    Layer::ptr_t shared(new RasterLayer);
    QImage base(256, 128, QImage::Format_ARGB32);
    base.fill(Qt::blue);
    shared->SetThumbnail(base, false, QStringLiteral("Thumbnail_1:2:3@4"));

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([shared, t] {
            for (int i = 0; i < 50; ++i) {
                QImage out;
                const int size = 16 + (i + t) % 8 * 8;
                EXPECT_TRUE(shared->GetThumbnail(out, false, size));
                EXPECT_EQ(std::max(out.width(), out.height()), size);
                EXPECT_EQ(out.text(QStringLiteral("Thumbnail")), QStringLiteral("Thumbnail_1:2:3@4"));
            }
        });
    }
    // A writer copies the layer while the readers append (a document
    // version detached for an edit).
    threads.emplace_back([shared] {
        for (int i = 0; i < 50; ++i) {
            Layer::ptr_t copy(shared->Clone());
            QImage out;
            EXPECT_TRUE(copy->GetThumbnail(out, false, -1));
            EXPECT_EQ(out.size(), QSize(256, 128));
        }
    });
    for (std::thread& t : threads)
        t.join();
    QImage out;
    EXPECT_TRUE(shared->GetThumbnail(out, false, 64));
    EXPECT_EQ(out.size(), QSize(64, 32));
}
