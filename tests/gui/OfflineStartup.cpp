/*
 * Pumps the event loop in twenty short rounds on an application without internet access and checks
 * that the network does not report itself ready meanwhile.
 */
#include "app/OrvikApplication.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(OrvikApplicationOffline, NoInternetStartsNoTlsTask)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->noInternet());
    QSignalSpy ready(app, &OrvikApplication::networkReady);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_FALSE(app->networkIsReady());
}
