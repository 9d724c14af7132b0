/*
 * Checks the worker's start-up at both ends: which pad name the command line yields, and what
 * happens when no pad of that name exists. An argument without the equals sign gives no link,
 * while one with nothing after it gives an empty name, so the two stay distinct.
 */
#include "app/oxb/MessageLoop.h"
#include "app/oxb/Broker.h"

#include <gtest/gtest.h>

#include <boost/interprocess/shared_memory_object.hpp>
#include <unistd.h>

using Orvik::OXB::linkNameFromArguments;

TEST(WorkerArguments, TheLastLinkArgumentWinsAndArgvZeroCounts)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"quillmere"}, std::nullopt},
        {{"quillmere", "--master-link"}, std::nullopt},
        {{"quillmere", "--master-link="}, std::string()},
        {{"--master-link=pad"}, std::string("pad")},
        {{"quillmere", "--master-link=one", "-x", "--master-link=two"}, std::string("two")},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // By reference, since argv keeps pointers into these strings and a copy would die with
        // each pass.
        for (const std::string& a : c.arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(linkNameFromArguments(int(argv.size()), argv.data()), c.link);
    }
}

TEST(WorkerArguments, ALinkWithoutAPadEndsTheWorkerWithTheErrorBox)
{
    const std::string name = "oxbtest-missing-" + std::to_string(::getpid());
    // A leftover mapping of the same name would let the open succeed.
    boost::interprocess::shared_memory_object::remove(name.c_str());
    EXPECT_EQ(Orvik::OXB::serveHost(name, Orvik::OXB::BrokerOptions()), 2);
    EXPECT_EQ(Orvik::OXB::currentBroker(), nullptr);
}
