/*
 * Runs the bridge's log functions against a real file, then reads back its text, its permissions
 * and the effect of a folder that can't be made. The fixture points ORVIK_TEST_ROOT at a folder
 * named after the process and the test, which is where rpcLogPath() then leads, and restores the
 * variable and the trace switch afterwards. Trace lines obey that switch, while errors are written
 * even when it is off. One test without the fixture covers how Broker reduces a path to a mapping
 * name.
 */
#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QDir>
#include <sys/stat.h>

using namespace Orvik::OXB;

namespace {

// Every test writes to a log of its own under the test root.
class BridgeLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRoot = qgetenv("ORVIK_TEST_ROOT");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString root =
            QDir::tempPath() + "/oxb-log-" + QString::number(::getpid()) + "-" + info->name();
        // Process ids are reused, so an earlier run may have left a folder of this very name; its
        // log would add to the expected text.
        QDir(root).removeRecursively();
        qputenv("ORVIK_TEST_ROOT", root.toLocal8Bit());
        wasEnabled = rpcLogEnabled();
    }
    void TearDown() override
    {
        setRpcLogEnabled(wasEnabled);
        // Has to come before the variable is restored, since the variable is what names the folder
        // to delete.
        QDir(qEnvironmentVariable("ORVIK_TEST_ROOT")).removeRecursively();
        qputenv("ORVIK_TEST_ROOT", savedRoot);
    }
    static std::string contents() { return OrvikTest::fileString(rpcLogPath()); }
    QByteArray savedRoot;
    bool wasEnabled = false;
};

} // namespace

TEST_F(BridgeLog, TraceLinesOnlyWhenEnabledErrorsAlways)
{
    setRpcLogEnabled(false);
    rpc_log("received msg %d [%d]\n", 259, 0);
    rpc_error("OXB_REVISION == %d, pad->revision_ == %d\n", 4, 3);
    setRpcLogEnabled(true);
    rpc_log("received msg %d [%d]\n", 259, 0);
    // The comparison covers the whole file, so it also shows that the first rpc_log call left
    // nothing and that lines are appended in call order.
    EXPECT_EQ(contents(), "[S]: OXB_REVISION == 4, pad->revision_ == 3\n[S]: received msg 259 [0]\n");
}

TEST_F(BridgeLog, ErrorBoxAppendsItsTextWithALineEndAndNeverBlocksHeadless)
{
    setRpcLogEnabled(false);
    rpc_error_box("Please don't run this file directly");
    EXPECT_EQ(contents(), "Please don't run this file directly\n");
}

TEST_F(BridgeLog, AnErrorBoxCutsItsTextBeforeItsLineEnd)
{
    setRpcLogEnabled(false);
    rpc_error_box("%s", std::string(5000, 'x').c_str());
    // 4093 characters and the line end make 4094 bytes. The cut falls on the text, so the line end
    // survives.
    EXPECT_EQ(contents(), std::string(4093, 'x') + "\n");
}

TEST_F(BridgeLog, TheLogFolderIsPrivateWhetherOrNotTheDocumentsFolderExists)
{
    const std::string folder = rpcLogPath().substr(0, rpcLogPath().rfind('/'));
    for (bool documentsThere : {false, true}) {
        SCOPED_TRACE(documentsThere);
        // section() drops the last path part, which leaves the documents folder. The round without
        // it has to come first, because logging creates it and the clean-up below leaves it in
        // place.
        if (documentsThere)
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder).section('/', 0, -2)));
        rpc_error("line\n");
        struct stat st;
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(std::remove(rpcLogPath().c_str()), 0);
        // Removing a folder works only when it is empty, so this also shows that the log was its
        // sole content.
        ASSERT_EQ(std::remove(folder.c_str()), 0);
    }
}

TEST_F(BridgeLog, LongTextsAreCutAndTheFileIsPrivate)
{
    const std::string longText(5000, 'x');
    rpc_error("%s\n", longText.c_str());
    const std::string written = contents();
    // The count includes the 5 bytes of the prefix, which leaves 4090 for the message.
    EXPECT_EQ(written.size(), 4095u);
    EXPECT_EQ(written.compare(0, 5, "[S]: "), 0);

    struct stat file, folder;
    ASSERT_EQ(::stat(rpcLogPath().c_str(), &file), 0);
    const std::string dir = rpcLogPath().substr(0, rpcLogPath().rfind('/'));
    ASSERT_EQ(::stat(dir.c_str(), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(dir.substr(dir.rfind('/')), "/ORVIK");
}

TEST_F(BridgeLog, AFolderThatCannotBeMadeLosesOnlyTheLinesWrittenMeanwhile)
{
    const std::string folder = rpcLogPath().substr(0, rpcLogPath().rfind('/'));
    const std::string documents = folder.substr(0, folder.rfind('/'));
    // Creates just the parent of the documents folder, so that the documents path itself is free
    // for the first blocking file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(documents).section('/', 0, -2)));
    // A file where the documents folder, then where the log's own folder should be.
    for (const std::string& blocker : {documents, folder}) {
        SCOPED_TRACE(blocker);
        QDir().mkpath(QString::fromStdString(blocker).section('/', 0, -2));
        std::ofstream(blocker) << "not a folder";
        rpc_error("lost %d\n", 1);
        EXPECT_EQ(OrvikTest::fileString(blocker), "not a folder");
        ASSERT_EQ(std::remove(blocker.c_str()), 0);
        rpc_error("kept %d\n", 2);
        // The failed write is neither remembered nor made up for later: once the blocker is gone
        // the next call creates the folders and writes its own line alone.
        EXPECT_EQ(contents(), "[S]: kept 2\n");
        ASSERT_EQ(std::remove(rpcLogPath().c_str()), 0);
        // Frees the path for the second round, where the blocking file takes the place of this
        // folder.
        ASSERT_EQ(std::remove(folder.c_str()), 0);
    }
}

TEST(BrokerNames, TheMappingNameDropsEveryFolderPart)
{
    EXPECT_EQ(Broker::mappingName("pad"), "pad");
    EXPECT_EQ(Broker::mappingName("/dev/shm/pad"), "pad");
    EXPECT_EQ(Broker::mappingName("C:\\temp\\pad"), "pad");
    EXPECT_EQ(Broker::mappingName("a\\b/c\\pad"), "pad");
    // The last separator of either kind decides, so a path that ends in one gives an empty name.
    EXPECT_EQ(Broker::mappingName("a/b\\"), "");
}

TEST_F(BridgeLog, ABrokenInvariantIsLoggedThenEndsTheProcess)
{
    // The fast style forks without starting the program anew. A restarted child would run SetUp
    // again under its own process id and log to a different folder from the one read below.
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must keep this test's log folder
    EXPECT_DEATH(rpc_assert_failed("OXBBroker", 12, "Orvik::OXB::Broker::send_message",
                                   "msg_in_range( id, master() )"),
                 "");
    EXPECT_EQ(contents(), "[S]: ASSERTION FAILED: OXBBroker:12, Orvik::OXB::Broker::send_message: "
                          "msg_in_range( id, master() )\n");
}
