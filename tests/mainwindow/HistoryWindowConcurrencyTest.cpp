// The History box of the worker's window, with the stand-in host on a
// thread: two brush strokes appear as two rows, and a click on the first
// one brings the mask back exactly as that stroke left it.
#include "EndToEndSupport.h"
#include "ViewMouse.h"

#include "document/Layer.h"
#include "document/UndoTree.h"
#include "document/WorkSpace.h"
#include "gui/history/HistoryComponent.h"
#include "gui/history/HistoryTree.h"
#include "mainwindow/DataUtils.h"

using namespace Orvik;
using HostSim::HostImage;

namespace {

// Shared by the image and the mask readback, so that the buffers and the rectangle read always
// agree in size.
constexpr int kHistoryWidth = 160, kHistoryHeight = 100;

// A flat grey image with full alpha: nothing in the picture itself varies, so differences between
// masks come from the strokes.
HostImage historyImage()
{
    HostImage image;
    image.width = kHistoryWidth;
    image.height = kHistoryHeight;
    image.sampleSize = 1;
    for (int id : {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue, HostSim::kHostAlpha})
        image.channels[id].assign(std::size_t(kHistoryWidth) * kHistoryHeight,
                                  std::uint8_t(id == HostSim::kHostAlpha ? 255 : 120));
    return image;
}

// Returns a copy, since later strokes and undo change the mask itself. Without the layer or its
// mask the result is 16000 zero bytes, which would make both snapshots equal and fail the check
// that they differ.
std::vector<std::uint8_t> foregroundMask(PluginUI& w)
{
    const Document::Layer::ptr_t& layer = w.workSpace().GetDocument()->FindLayer(w.dataUtils().foregroundTag);
    std::vector<std::uint8_t> bytes(std::size_t(kHistoryWidth) * kHistoryHeight);
    if (layer && layer->GetMask())
        getData(*layer->GetMask(), IRect{0, 0, kHistoryWidth, kHistoryHeight}, bytes.data(), 0);
    return bytes;
}

} // namespace

TEST(HistoryWindowConcurrency, TwoStrokesShowAsTwoRowsAndTheFirstBringsItsMaskBack)
{
    HostSim::HostOptions options;
    options.image = historyImage();
    // The script runs inside the worker's window while the host waits on its thread. A failed
    // ASSERT leaves only this lambda, and the closing click on OK is then skipped.
    ViewMouse::ScriptedUser user([](PluginUI& w) {
        GUI::HistoryTree* tree = w.historyComponent->tree();
        Document::WorkSpace& ws = w.workSpace();
        // Rows are counted from here, so the test does not depend on how many states the start-up
        // leaves in the history.
        const int before = tree->topLevelItemCount();
        QTest::mouseClick(w.btnEraseBrush, Qt::LeftButton);
        w.brushTool().setPenSize(12);
        ViewMouse::drag(w, {20, 30}, {140, 30});
        const std::vector<std::uint8_t> afterFirst = foregroundMask(w);
        // Runs 40 pixels below the first stroke, well clear of it with a pen size of 12, so each
        // stroke changes its own part of the mask.
        ViewMouse::drag(w, {20, 70}, {140, 70});
        const std::vector<std::uint8_t> afterSecond = foregroundMask(w);
        EXPECT_NE(afterFirst, afterSecond);

        // Must hold before the rows are fetched, because topLevelItem gives null for a row that
        // does not exist.
        ASSERT_EQ(tree->topLevelItemCount(), before + 2);
        QTreeWidgetItem* first = tree->topLevelItem(before);
        QTreeWidgetItem* second = tree->topLevelItem(before + 1);
        EXPECT_FALSE(first->text(0).isEmpty());
        EXPECT_EQ(first->text(0), second->text(0));
        EXPECT_EQ(tree->currentItem(), second);

        tree->scrollToItem(first);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
        QApplication::processEvents(); // the click reaches the panel after the press
        EXPECT_EQ(tree->currentItem(), first);
        EXPECT_EQ(ws.UndoTree().CurrentNode()->position, before);
        // Compares every byte, so the second stroke must be gone completely and the first one kept
        // whole.
        EXPECT_TRUE(foregroundMask(w) == afterFirst);
        // The second stroke stays listed, dimmed as undone.
        EXPECT_EQ(tree->topLevelItemCount(), before + 2);
        EXPECT_LT(tree->LastActiveRow(), second->data(0, GUI::RowRole).toInt());
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
    });
    // Returns only after the host thread has ended, so the script's outcome and the report can be
    // read without further waiting.
    const HostSim::HostReport report = EndToEnd::run(options, MainWindow::pluginHooks());
    EXPECT_TRUE(user.played());
    ASSERT_TRUE(report.ok) << report.error;
}
