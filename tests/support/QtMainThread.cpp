#include <QThread>
#include <gtest/gtest.h>

namespace {

// Qt takes the first thread that asks for its thread data as the main one.
// Without an application object that can be a worker of the process pool,
// started by whichever test runs first; the main thread asks first instead.
class QtMainThreadEnvironment : public ::testing::Environment {
    void SetUp() override { QThread::currentThread(); }
};

::testing::Environment* const kQtMainThread = ::testing::AddGlobalTestEnvironment(new QtMainThreadEnvironment);

} // namespace
