#include <QApplication>
#include <gtest/gtest.h>

// Qt 5.15's offscreen platform plugin never frees its screen object and what
// hangs off it (all indirect leaks). Stacks through Qt are short without frame
// pointers, so these are the frames the leak reports show.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QObject::QObject\n"
           "leak:ExternalRefCountData::getAndRef\n";
}

// Tests that need widgets, timers or queued signals run inside one
// QApplication; the offscreen platform keeps them headless.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
