/*
 * Checks the application object when no hooks are registered: it must start on the Fusion style
 * with its language, scale and translation file in place, and must still show a message box for a
 * caller on another thread.
 */
#include "app/OrvikApplication.h"
#include "gui/style/OrvikStyle.h"

#include <QAbstractButton>
#include <QFile>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Without hooks the application falls back to plain Qt and still serves
// everything lower layers use.
TEST(OrvikApplicationWithoutHooks, StartsWithPlainQt)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->language(), QStringLiteral("es"));
    EXPECT_EQ(qobject_cast<Orvik::Style::OrvikStyle*>(QApplication::style()), nullptr);
    EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(app->styleScale(), 1.5);
    // No widget-library resources were registered.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/translate/Translations/orviklib_en.qm")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/translate/Translations/quillmere_en.qm")));
}

TEST(OrvikApplicationWithoutHooks, ShowDialogUsesAPlainMessageBox)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    answer.start(10);
    int result = -1;
    std::atomic<bool> finished{false};
    // The call comes from a second thread, so the test thread stays free to run events while the
    // box is up.
    std::thread caller([&] {
        app->show_dialog(QStringLiteral("Title"), QStringLiteral("Text"), QMessageBox::Ok, QMessageBox::Information,
                         &result);
        finished = true;
    });
    // The timer that clicks Ok fires only while this thread runs its events; joining at once would
    // leave the box unanswered. The result is read after the join, when the caller can no longer
    // write it.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    caller.join();
    EXPECT_EQ(result, int(QMessageBox::Ok));
}
