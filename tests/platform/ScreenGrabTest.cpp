// One screen pixel for the eyedropper: what is on screen there, none where
// nothing can be grabbed; a test grab replaces the real one until cleared.

#include "platform/ScreenGrab.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

#include <gtest/gtest.h>

using namespace Orvik::Platform;

namespace {

class SolidWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(0x12, 0x34, 0x56));
        painted = true;
    }

public:
    bool painted = false;
};

} // namespace

TEST(ScreenGrab, ThePixelOnScreenOrNone)
{
    EXPECT_FALSE(grabScreenPixel(0, 0)); // no application, no screen
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_platform";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    SolidWindow window;
    window.setGeometry(100, 80, 40, 30);
    window.show();
    for (int i = 0; i < 1000 && !window.painted; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window.painted);
    EXPECT_EQ(grabScreenPixel(100, 80), 0xff123456u);
    EXPECT_EQ(grabScreenPixel(139, 109), 0xff123456u);
    EXPECT_FALSE(grabScreenPixel(140, 109)); // beside the window: nothing drawn there

    setScreenPixelGrab([](int x, int y) { return std::optional<std::uint32_t>(std::uint32_t(x * 1000 + y)); });
    EXPECT_EQ(grabScreenPixel(3, 4), 3004u);
    setScreenPixelGrab({});
    EXPECT_EQ(grabScreenPixel(100, 80), 0xff123456u);
}
