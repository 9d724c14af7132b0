// The rulers in the Modern style, which fills the whole ruler before the
// first pane's scale: the second pane's scale must not wipe the first.
#include "view/ImageWindowFixture.h"
#include "view/RulerFixture.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StyleServices.h"
#include "view/Ruler.h"

#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

struct ScopedModernStyle {
    ScopedModernStyle() { QApplication::setStyle(new Style::ModernStyle); }
    ~ScopedModernStyle() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

} // namespace

// Side by side, both panes show their ticks on the horizontal ruler.
TEST(RulerModern, TheSecondPanesScaleKeepsTheFirstPanes)
{
    ScopedModernStyle modern;
    ASSERT_TRUE(Style::isModernStyle());
    Orvik::Test::ImageWindowFixture f(200, 100, 600, 300);
    f.window->SetSplitMode(2, 0);
    f.settle();
    Orvik::Test::TestRulerHost host(f.window.get());
    Ruler ruler(Ruler::kHorizontal, &host, f.window.get());
    ruler.SetWindow(f.window.get());
    ruler.setGeometry(0, 0, f.gpu()->width(), 13);
    ruler.show();
    const QImage shot = ruler.grab().toImage();
    GPU::FastViewport* first = f.window->Viewport(f.window->IsSplitSwapped() ? 0 : 1);
    ASSERT_NE(first, nullptr);
    const int split = first->GetViewportSize().width + 3;
    // Ticks stand on the bottom edge; row 11 is above the border line.
    auto ticks = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += QColor(shot.pixel(x, 11)) == QColor(Qt::black);
        return n;
    };
    EXPECT_GT(ticks(1, split - 3), 0) << "first pane";
    EXPECT_GT(ticks(split, shot.width()), 0) << "second pane";
}
