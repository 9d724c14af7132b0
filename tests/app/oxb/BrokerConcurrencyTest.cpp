// The bridge with both ends in one process: the test plays the host, a
// thread plays the worker. Time-outs are cut to milliseconds.
#include "LinkSupport.h"

#include "app/oxb/Broker.h"
#include "app/oxb/Exceptions.h"
#include "app/oxb/MessageLoop.h"
#include "app/oxb/SpinSemaphore.h"
#include "platform/Process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <vector>

#include <boost/interprocess/mapped_region.hpp>
#include <sys/stat.h>

using namespace Orvik::OXB;

namespace {

// Copies the bytes at an offset out of the pad without going through OXBDataPad, so a shifted
// field in that struct shows up as a wrong value. memcpy also avoids any alignment or aliasing
// demand on the address.
template <class T> T rawField(const void* pad, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(pad) + offset, sizeof value);
    return value;
}

// Writes a pad field the way a foreign host would, by offset alone. The store is atomic because
// the worker thread may be reading the same field at that moment, so the offset has to be aligned
// for T. The offsets used in these tests are 8 and 44 to 60 for message and state fields, 16 and
// 24 for the process ids of host and worker.
template <class T> void rawStore(void* pad, std::size_t offset, T value)
{
    __atomic_store_n(reinterpret_cast<T*>(static_cast<char*>(pad) + offset), value, __ATOMIC_RELEASE);
}

// Gives the id of a process that has already ended. The wait matters: a child that is still
// running, or has ended without being collected, still owns its id and would pass for alive.
std::int64_t deadPid()
{
    const auto pid = Orvik::Platform::startProcess("/bin/true", {});
    Orvik::Platform::waitForChild(pid, std::chrono::seconds(10));
    return pid;
}

} // namespace

TEST(BrokerLink, HandshakeAndQuitEndTheWorkerWithZeroAndLayOutThePadAsAgreed)
{
    TestLink link;
    int code = -1;
    {
        // A name left behind by a crashed host does not stop a new one.
        namespace bip = boost::interprocess;
        // This object is far too small for a pad, so the host has to replace it rather than open
        // it.
        bip::shared_memory_object stale(bip::create_only, link.name.c_str(), bip::read_write);
        stale.truncate(10);
    }
    // The worker gets the name with folder parts of both kinds in front.
    const std::string workerName = "C:\\pads/x\\" + link.name;
    {
        // The constructor creates the pad, starts the worker through the options and completes the
        // handshake, so the worker's first answer can be read as soon as it returns.
        Broker master(link.name, true, std::string(),
                      link.masterOptions([&] { code = serveHost(workerName, TestLink::fastOptions()); }));
        EXPECT_EQ(link.linkArgument, "--master-link=" + link.name);
        ASSERT_EQ(master.msg_id(), S2M_Started);

        // Both sides must agree on these offsets with the host's module; read
        // them raw so a fault shared by both ends cannot hide.
        namespace bip = boost::interprocess;
        bip::shared_memory_object shm(bip::open_only, link.name.c_str(), bip::read_only);
        bip::mapped_region region(shm, bip::read_only);
        // 64 bytes of header, the data area of 0x4000C00 = 67111936 bytes and the 4 bytes of
        // Magic3 make 67112004, rounded up to a multiple of 8.
        EXPECT_EQ(region.get_size(), 67112008u);
        struct stat st;
        ASSERT_EQ(::stat(("/dev/shm/" + link.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u); // the pad is the user's alone
        const void* pad = region.get_address();
        EXPECT_EQ(rawField<std::uint32_t>(pad, 0), OXBDataPad::Magic1);
        EXPECT_EQ(rawField<std::uint32_t>(pad, 4), 0u); // both semaphores taken
        EXPECT_EQ(rawField<std::uint32_t>(pad, 8), 0u);
        EXPECT_EQ(rawField<std::uint64_t>(pad, 16), std::uint64_t(::getpid()));
        // The worker is a thread of this process, so its id equals the host's.
        EXPECT_EQ(rawField<std::uint64_t>(pad, 24), std::uint64_t(::getpid()));
        EXPECT_EQ(rawField<std::uint32_t>(pad, 32), 4u);
        EXPECT_EQ(rawField<std::uint32_t>(pad, 36), 0x4000C00u);
        EXPECT_EQ(rawField<std::uint8_t>(pad, 40), 0u);
        // The message id as a bare number: this is S2M_Started, the answer read through msg_id()
        // above.
        EXPECT_EQ(rawField<std::uint32_t>(pad, 44), 513u);
        EXPECT_EQ(rawField<std::uint32_t>(pad, 48), 0u);
        EXPECT_EQ(rawField<std::uint32_t>(pad, 56), 0u);
        EXPECT_EQ(rawField<std::uint32_t>(pad, 60), OXBDataPad::Magic2);
        EXPECT_EQ(rawField<std::uint32_t>(pad, 0x4000C40), OXBDataPad::Magic3);
        EXPECT_EQ(static_cast<const void*>(master.data()),
                  static_cast<const char*>(static_cast<const void*>(master.pad())) + 64);
    }
    // The worker's loop ends when the host goes away at the closing brace above. Joining inside
    // that scope would wait for a quit not yet sent, and reading the code before the join would be
    // a race.
    link.join();
    EXPECT_EQ(code, 0);
}

TEST(BrokerLink, AnIdTheWorkerDoesNotHandleEndsItWithTwo)
{
    for (std::uint32_t id : {257u, 260u, 263u}) {
        TestLink link;
        int code = -1;
        {
            Broker master(link.name, true, std::string(),
                          link.masterOptions([&] { code = serveHost(link.name, TestLink::fastOptions()); }));
            ASSERT_TRUE(master.send_prepared_message(id, 8));
            // A send returns once the other side has answered, and msg_id() then reads that answer
            // from the same pad. The two ends take strict turns throughout these tests.
            EXPECT_EQ(master.msg_id(), S2M_Quit) << id; // the worker's endpoint says goodbye
            EXPECT_EQ(master.msg_size(), 0u) << id;      // with nothing of the host's message
        }
        link.join();
        EXPECT_EQ(code, 2) << id;
    }
}

// Sends a stream to the worker and has it sent back, with the onSend hooks of both ends recording
// what each puts on the link. A stream of n blocks needs n - 1 clear-to-send messages from its
// receiver: a full area travels as one block with none, and one byte more makes a second block of
// size 1 and one clear-to-send.
TEST(BrokerLink, StreamsTravelInFullBlocksWithOneClearToSendBetweenTwo)
{
    const std::size_t full = OXBDataPad::MaxDataSize;
    struct Case {
        std::size_t size;
        std::vector<std::uint32_t> blockSizes;
    };
    for (const Case& c :
         {Case{5, {5}}, Case{full, {std::uint32_t(full)}}, Case{full + 1, {std::uint32_t(full), 1}}}) {
        SCOPED_TRACE(c.size);
        std::vector<std::uint8_t> source(c.size);
        // Not periodic in the block size, so a block landing on another's
        // bytes shows.
        for (std::size_t i = 0; i < c.size; ++i)
            source[i] = std::uint8_t((std::uint32_t(i) * 2654435761u) >> 24);

        TestLink link;
        std::vector<std::uint32_t> workerBlocks, hostBlocks;
        std::vector<std::uint32_t> workerBlockNumbers;
        int workerClearToSend = 0, hostClearToSend = 0;
        bool workerReceived = false, workerSent = false;
        std::vector<std::uint8_t> echoed(c.size);

        auto worker = [&] {
            BrokerOptions o = TestLink::fastOptions();
            o.onSend = [&](std::uint32_t id, std::uint32_t size, std::uint32_t block) {
                workerClearToSend += id == S2M_ClearToSend;
                if (id == S2M_DataStream) {
                    workerBlocks.push_back(size);
                    workerBlockNumbers.push_back(block);
                }
            };
            // The worker's constructor doesn't return until the host's first message after the
            // handshake has arrived, here block 0 of the stream, which receive_data_block then
            // finds waiting.
            Broker slave(link.name, false, std::string(), o);
            std::vector<std::uint8_t> received(c.size);
            workerReceived = slave.receive_data_block(received.data(), c.size);
            const std::uint8_t band[20] = {1, 2, 3};
            if (!slave.send_message(S2M_PutChannel, band, sizeof band))
                return;
            workerSent = slave.send_data_block(received.data(), c.size);
        };
        BrokerOptions o = link.masterOptions(worker);
        o.onSend = [&](std::uint32_t id, std::uint32_t size, std::uint32_t) {
            hostClearToSend += id == M2S_ClearToSend;
            if (id == M2S_DataStream)
                hostBlocks.push_back(size);
        };
        {
            Broker master(link.name, true, std::string(), o);
            ASSERT_TRUE(master.send_data_block(source.data(), c.size));
            // The answer to the last block is simply the worker's next message, so the
            // announcement is already in the pad when send_data_block returns.
            ASSERT_EQ(master.msg_id(), S2M_PutChannel);
            ASSERT_EQ(master.msg_size(), 20u);
            EXPECT_EQ(master.data()[1], 2);
            // The host's answer to the put announcement asks for the data.
            ASSERT_TRUE(master.send_message(M2S_ClearToSend));
            const int askedBeforeStream = hostClearToSend;
            ASSERT_TRUE(master.receive_data_block(echoed.data(), c.size));
            // Takes off the clear-to-send that answered the announcement, leaving those sent
            // between blocks. With two blocks the host sends 2 in all, and 2 - 1 = 1.
            hostClearToSend -= askedBeforeStream;
        }
        link.join();
        EXPECT_TRUE(workerReceived);
        EXPECT_TRUE(workerSent);
        EXPECT_EQ(hostBlocks, c.blockSizes);
        EXPECT_EQ(workerBlocks, c.blockSizes);
        EXPECT_EQ(workerClearToSend, int(c.blockSizes.size()) - 1);
        EXPECT_EQ(hostClearToSend, int(c.blockSizes.size()) - 1);
        for (std::size_t i = 0; i < workerBlockNumbers.size(); ++i)
            EXPECT_EQ(workerBlockNumbers[i], i);
        // Both buffers went through the worker thread, so they are compared after the join.
        EXPECT_TRUE(echoed == source);
    }
}

TEST(BrokerLink, AnEmptyStreamSendsNothingAndReceivingNothingFails)
{
    TestLink link;
    int sentAfterHandshake = 0;
    bool handshakeDone = false;
    BrokerOptions o = link.masterOptions([&] { serveHost(link.name, TestLink::fastOptions()); });
    // Adding the flag counts a message only once the flag is set, which keeps the handshake out of
    // the total. The counter and the flag are declared before the broker and so outlive it and its
    // last messages.
    o.onSend = [&](std::uint32_t, std::uint32_t, std::uint32_t) { sentAfterHandshake += handshakeDone; };
    Broker master(link.name, true, std::string(), o);
    handshakeDone = true;
    std::uint8_t byte = 0;
    EXPECT_TRUE(master.send_data_block(&byte, 0));
    // With a length of 0 the pointer decides: a valid one succeeds with nothing to do, a null one
    // is refused.
    EXPECT_FALSE(master.send_data_block(nullptr, 0));
    EXPECT_FALSE(master.receive_data_block(&byte, 0));
    EXPECT_EQ(sentAfterHandshake, 0);
    EXPECT_EQ(master.msg_id(), S2M_Started);
}

// The worker expects 100 bytes, and each case spoils one header field. In the second group 60 good
// bytes have arrived, so 40 remain and a block of 41 is one too many. 0x4000C01 is 67111937, one
// byte more than the data area holds.
TEST(BrokerLink, BadStreamHeadersFromThePeerAreErrorsNotOverruns)
{
    struct Case {
        bool second; // the bad header follows a good first block of 60 bytes
        std::uint32_t id, size, block;
        const char* text;
    };
    const Case cases[] = {
        {false, M2S_DataStream, 10, 1, "block number 1, expected 0"},
        {false, M2S_DataStream, 0, 0, "block size 0 outside the data area"},
        {false, M2S_DataStream, 0x4000C01, 0, "block size 67111937 outside the data area"},
        {false, M2S_DataStream, 200, 0, "expected 100 bytes of 100, block_size 200"},
        {false, M2S_Run, 10, 0, "message 259 instead of block 0"},
        {true, M2S_DataStream, 41, 1, "expected 40 bytes of 100, block_size 41"},
        {true, M2S_DataStream, 40, 0, "block number 0, expected 1"},
        {true, M2S_DataStream, 0x4000C01, 1, "block size 67111937 outside the data area"},
        {true, M2S_ClearToSend, 40, 1, "message 262 instead of block 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestLink link;
        std::string error;
        auto worker = [&] {
            Broker slave(link.name, false, std::string(), TestLink::fastOptions());
            std::vector<std::uint8_t> into(100);
            try {
                slave.receive_data_block(into.data(), into.size());
            } catch (const std::runtime_error& e) {
                // The broker lives outside the try block, so it is destroyed only after the text
                // is stored; its farewell is the S2M_Quit the host sees.
                error = e.what();
            }
        };
        {
            Broker master(link.name, true, std::string(), link.masterOptions(worker));
            if (c.second) {
                // send_prepared_message sets the id and the size but leaves the rest of the pad as
                // it is, so the block number has to be written beforehand.
                rawStore<std::uint32_t>(master.pad(), 52, 0);
                ASSERT_TRUE(master.send_prepared_message(M2S_DataStream, 60));
                ASSERT_EQ(master.msg_id(), S2M_ClearToSend);
            }
            rawStore<std::uint32_t>(master.pad(), 52, c.block);
            EXPECT_TRUE(master.send_prepared_message(c.id, c.size));
            EXPECT_EQ(master.msg_id(), S2M_Quit);
        }
        link.join();
        EXPECT_NE(error.find(c.text), std::string::npos) << error;
    }
}

TEST(BrokerLink, ASenderStopsAtAnAnswerOtherThanClearToSend)
{
    TestLink link;
    std::string error;
    auto worker = [&] {
        Broker slave(link.name, false, std::string(), TestLink::fastOptions());
        // One byte more than a block holds forces a second block, and with it the wait for a
        // clear-to-send that this test upsets.
        std::vector<std::uint8_t> two(std::size_t(OXBDataPad::MaxDataSize) + 1, 7);
        try {
            slave.send_data_block(two.data(), two.size());
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    };
    {
        Broker master(link.name, true, std::string(), link.masterOptions(worker));
        ASSERT_TRUE(master.send_message(M2S_ClearToSend)); // ends the worker's handshake
        ASSERT_EQ(master.msg_id(), S2M_DataStream);
        ASSERT_TRUE(master.send_message(M2S_Run)); // not M2S_ClearToSend
        EXPECT_EQ(master.msg_id(), S2M_Quit);
    }
    link.join();
    EXPECT_NE(error.find("message 259 where a clear-to-send was expected"), std::string::npos) << error;
}

TEST(BrokerLink, HostWrittenSizesAndIdsAreCheckedBeforeUse)
{
    TestLink link;
    std::string tooLarge, tooLargeStream, tooLargeBlock, tooLargeSent;
    bool fitting = false;
    std::promise<void> shrunk;
    auto worker = [&] {
        Broker slave(link.name, false, std::string(), TestLink::fastOptions());
        // Holds the worker until the host has written the smaller area size, so that the sends
        // below are measured against 32 and not against the original size.
        shrunk.get_future().wait();
        std::uint8_t bytes[40] = {};
        try {
            // Refused before anything reaches the link: the first announcement the host sees is
            // the one of 32 bytes.
            slave.send_message(S2M_PutChannel, bytes, 33);
        } catch (const std::runtime_error& e) {
            tooLarge = e.what();
        }
        fitting = slave.send_message(S2M_PutChannel, bytes, 32);
        // The host's next block is larger than the area it set.
        try {
            // The buffer has room for 40 bytes, so a block of 33 would fit it. The limit it breaks
            // is the area size of 32.
            slave.receive_data_block(bytes, sizeof bytes);
        } catch (const std::runtime_error& e) {
            tooLargeBlock = e.what();
        }
    };
    {
        Broker master(link.name, true, std::string(), link.masterOptions(worker));
        // A message size beyond the data area is refused, one within it read.
        rawStore<std::uint32_t>(master.pad(), 48, 0x4000C01);
        EXPECT_THROW(master.msg_size(), std::runtime_error);
        rawStore<std::uint32_t>(master.pad(), 48, 0x4000C00);
        EXPECT_EQ(master.msg_size(), 0x4000C00u);
        // Process ids keep all 32 bits, whatever lies above them.
        rawStore<std::uint64_t>(master.pad(), 24, (std::uint64_t(0xdead) << 32) | 70000u);
        // 70000 doesn't fit in 16 bits, so a narrower read would give another number, and the
        // 0xdead above bit 31 has to be dropped.
        EXPECT_EQ(master.child_pid(), 70000);
        rawStore<std::uint64_t>(master.pad(), 24, std::uint64_t(::getpid()));
        // A stream beyond the stream cap is refused before a byte is read.
        std::uint8_t byte = 0;
        try {
            // A single byte is enough as a buffer because the length is refused before the buffer
            // is touched.
            master.receive_data_block(&byte, std::size_t(OXBDataPad::MaxDataStreamSize) + 1);
        } catch (const std::runtime_error& e) {
            tooLargeStream = e.what();
        }
        try {
            master.send_data_block(&byte, std::size_t(OXBDataPad::MaxDataStreamSize) + 1);
        } catch (const std::runtime_error& e) {
            tooLargeSent = e.what();
        }
        // The host shrinks the data area.
        rawStore<std::uint32_t>(master.pad(), 36, 32);
        // Comes after the store, since setting the promise is what makes the new size visible to
        // the waiting worker.
        shrunk.set_value();
        ASSERT_TRUE(master.send_prepared_message(M2S_ClearToSend, 0, std::chrono::seconds(60)));
        ASSERT_EQ(master.msg_id(), S2M_PutChannel);
        EXPECT_EQ(master.msg_size(), 32u);
        rawStore<std::uint32_t>(master.pad(), 52, 0);
        // The host's own end doesn't hold the size against the shrunken area; the message goes out
        // and the worker has to refuse it.
        EXPECT_TRUE(master.send_prepared_message(M2S_DataStream, 33));
        EXPECT_EQ(master.msg_id(), S2M_Quit);
    }
    link.join();
    EXPECT_NE(tooLarge.find("payload of 33 bytes exceeds the data area"), std::string::npos) << tooLarge;
    EXPECT_TRUE(fitting);
    EXPECT_NE(tooLargeBlock.find("block size 33 outside the data area"), std::string::npos) << tooLargeBlock;
    EXPECT_EQ(tooLargeStream, "Broker: data size > OXBDataPad::MaxDataStreamSize");
    // The whole text is compared, and the sending side names RpcMsgPad where the receiving side
    // names OXBDataPad.
    EXPECT_EQ(tooLargeSent, "Broker: data size > RpcMsgPad::MaxDataStreamSize");
}

// The size is checked before any field is read. 67112008 rounded up to whole pages of 4096 bytes
// is 0x4001000, the largest size that is accepted; one byte more is a mismatch again.
TEST(BrokerLink, AWorkerRefusesAPadShorterThanTheLayout)
{
    // From the layout's size up to whole pages a pad is taken (this one is
    // all zeros, so its revision is refused next); shorter or longer is not.
    const char* const sizeMismatch = "BrokerBase: OXBDataPad size mismatch";
    const char* const revisionMismatch = "BrokerBase: OXB_REVISION mismatch";
    const struct {
        std::size_t size;
        const char* error;
    } cases[] = {
        {4096, sizeMismatch},
        {67112008 - 1, sizeMismatch},
        {67112008, revisionMismatch},
        {0x4001000, revisionMismatch},
        {0x4001000 + 1, sizeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TestLink link;
        namespace bip = boost::interprocess;
        {
            bip::shared_memory_object shm(bip::create_only, link.name.c_str(), bip::read_write);
            // Growing a new shared memory object fills it with zeros, which is where the revision
            // of 0 comes from.
            shm.truncate(bip::offset_t(c.size));
        }
        try {
            Broker slave(link.name, false, std::string(), TestLink::fastOptions(std::chrono::milliseconds(50)));
            ADD_FAILURE() << "the pad was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(BrokerLink, ASilentHostEndsTheWorkerWaitWithTimeoutOrFatalError)
{
    for (bool fatal : {false, true}) {
        TestLink link;
        std::string error;
        const auto limit = std::chrono::milliseconds(200);
        auto worker = [&] {
            try {
                // The constructor itself is what times out: it has answered the handshake and now
                // waits for a first message the host never sends.
                Broker slave(link.name, false, std::string(), TestLink::fastOptions(limit));
            } catch (const std::runtime_error& e) {
                error = e.what();
            }
        };
        Broker master(link.name, true, std::string(), link.masterOptions(worker));
        // Offset 56 holds the flag by which a host reports that it is failing. It turns the
        // worker's plain time-out into the fatal error.
        if (fatal)
            rawStore<std::uint32_t>(master.pad(), 56, 1);
        link.join(); // the host stays silent until the worker gives up
        EXPECT_EQ(error, fatal ? "Fatal error in host process\nCan't continue" : "Broker: Timeout");
        // A host that says it is failing will not remove its pad: the worker does.
        EXPECT_EQ(TestLink::padExists(link.name), !fatal);
    }
}

TEST(BrokerLink, ASilentWorkerFailsTheHostsSendWithItsTimeoutAndTheHandshake)
{
    {
        TestLink link;
        std::promise<void> release;
        auto worker = [&] {
            Broker slave(link.name, false, std::string(), TestLink::fastOptions());
            // Returning here would destroy the broker, and its farewell would reach the host as an
            // answer.
            release.get_future().wait(); // alive, but never answers M2S_Run
        };
        Broker master(link.name, true, std::string(), link.masterOptions(worker));
        // With a limit of its own the send reports the missing answer as false instead of
        // throwing.
        EXPECT_FALSE(master.send_message(M2S_Run, nullptr, 0, std::chrono::milliseconds(60)));
        // Needed before the join, which would otherwise wait for a worker that is itself waiting
        // for this promise.
        release.set_value();
        link.join();
    }
    {
        TestLink link;
        BrokerOptions o = TestLink::fastOptions(std::chrono::milliseconds(200));
        // This process's own id passes for a live worker, so the host gets past the check of the
        // child and fails only when nobody answers the handshake.
        o.startChild = [](const std::string&, const std::string&) -> std::int64_t { return ::getpid(); };
        try {
            Broker master(link.name, true, std::string(), o);
            ADD_FAILURE() << "no worker answered, yet the handshake passed";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "connectToChild failed");
        }
    }
}

TEST(BrokerLink, AHandshakeAnsweredWithAnythingButStartedFailsTheHost)
{
    TestLink link;
    std::thread worker;
    BrokerOptions o = TestLink::fastOptions(std::chrono::milliseconds(200));
    o.startChild = [&](const std::string&, const std::string&) -> std::int64_t {
        // The worker's side by hand: it takes the handshake and answers with its quit.
        worker = std::thread([&] {
            namespace bip = boost::interprocess;
            // Opening without creating works because the host has laid out the pad before it calls
            // startChild.
            bip::shared_memory_object shm(bip::open_only, link.name.c_str(), bip::read_write);
            bip::mapped_region region(shm, bip::read_write);
            auto* pad = static_cast<OXBDataPad*>(region.get_address());
            if (!Detail::semaphoreTimedWait(&pad->slaveSemaphore,
                                            std::chrono::steady_clock::now() + std::chrono::seconds(60)))
                return;
            // The id goes in before the post, because the post is what lets the host read it.
            __atomic_store_n(&pad->msgId, std::uint32_t(S2M_Quit), __ATOMIC_SEQ_CST);
            Detail::semaphorePost(&pad->masterSemaphore);
        });
        return ::getpid();
    };
    try {
        Broker master(link.name, true, std::string(), o);
        ADD_FAILURE() << "a handshake answered with S2M_Quit was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "connectToChild failed");
    }
    // The thread is declared outside the try block so that it can be joined after the constructor
    // has thrown; destroying a joinable std::thread ends the program.
    if (worker.joinable())
        worker.join();
}

// A dead host gives exit code 0 if its last message was M2S_Quit and 1 otherwise, while a set
// shutdown flag is reported as silence. Each case runs twice: once on a bare Broker to see which
// exception it throws, and once through serveHost to see the exit code made from it.
TEST(BrokerLink, TheWorkerTellsAVanishedHostFromAnOrderlyShutdown)
{
    struct Case {
        bool hostDies;
        bool quitPending;
        bool shutdown;
        const char* outcome;
        int exitCode; // of the worker's loop
    };
    const Case cases[] = {
        {true, false, false, "gone 1", 1},
        {true, true, false, "gone 0", 0},
        {true, false, true, "silent", 1}, // the flag wins over the dead pid
        {false, false, true, "silent", 1},
    };
    for (bool loop : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + (loop ? " (loop)" : ""));
        TestLink link;
        std::string outcome;
        auto worker = [&] {
            if (loop) {
                outcome = "exit " + std::to_string(serveHost(link.name, TestLink::fastOptions()));
                return;
            }
            try {
                Broker slave(link.name, false, std::string(), TestLink::fastOptions());
                outcome = "answered";
            } catch (const host_gone_exception& e) {
                outcome = "gone " + std::to_string(e.exitCode());
            } catch (const silent_exception&) {
                outcome = "silent";
            } catch (const std::exception& e) {
                outcome = e.what();
            }
        };
        Broker master(link.name, true, std::string(), link.masterOptions(worker));
        // The worker now waits for the host's next message.
        if (c.quitPending)
            __atomic_store_n(&master.pad()->msgId, std::uint32_t(M2S_Quit), __ATOMIC_SEQ_CST);
        if (c.shutdown)
            rawStore<std::uint8_t>(master.pad(), 40, 1);
        // The dead id is written last. The worker may notice it at any moment and then looks at
        // the message id and the shutdown flag; if they came later, the case with a pending quit
        // could end as "gone 1".
        if (c.hostDies)
            rawStore<std::uint64_t>(master.pad(), 16, std::uint64_t(deadPid()));
        // The host's broker still exists here, so both the outcome and the removal of the pad are
        // the worker's doing.
        link.join();
        EXPECT_EQ(outcome, loop ? "exit " + std::to_string(c.exitCode) : std::string(c.outcome));
        // Gone or shut down, the link is over and its pad with it.
        EXPECT_FALSE(TestLink::padExists(link.name));
    }
}

namespace {

// A worker that never answers the host's message.
void hostWaitingForever()
{
    // The 300 ms are the longest this link lets a send without a limit of its own wait before the
    // test is failed.
    TestLink link(std::chrono::milliseconds(300));
    std::promise<void> release;
    auto worker = [&] {
        Broker slave(link.name, false, std::string(), TestLink::fastOptions());
        release.get_future().wait();
    };
    {
        Broker master(link.name, true, std::string(), link.masterOptions(worker));
        // The bound shows twice: as a recorded test failure and as this exception, which ends the
        // host's wait.
        EXPECT_THROW(master.send_message(M2S_Run), silent_exception);
        release.set_value();
    }
}

} // namespace

TEST(TestLinkBound, AnAnswerThatNeverComesFailsTheTestWithAMessage)
{
    // The macro expects exactly one recorded failure with this text, from whichever thread. The
    // exception check inside the function therefore has to pass, or there would be two.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(hostWaitingForever(), "no answer within 300 ms");
}

namespace {

// A pad as a host of the given revision lays it out, its first message
// (if any) already posted to the worker.
void hostPad(const std::string& name, std::uint32_t revision, std::uint32_t firstId, bool shutdown)
{
    namespace bip = boost::interprocess;
    // Lets the function be called again for the same name, since creating the object fails while
    // an old one exists.
    bip::shared_memory_object::remove(name.c_str());
    bip::shared_memory_object shm(bip::create_only, name.c_str(), bip::read_write);
    // The new object is all zeros, so the fields not written below, such as the message size and
    // the fatal flag, start at 0.
    shm.truncate(67112008);
    bip::mapped_region region(shm, bip::read_write);
    void* pad = region.get_address();
    rawStore<std::uint32_t>(pad, 0, OXBDataPad::Magic1);
    // A live id, so that the worker doesn't take the host for dead before it gets to the fault
    // under test.
    rawStore<std::uint64_t>(pad, 16, std::uint64_t(::getpid()));
    rawStore<std::uint32_t>(pad, 32, revision);
    rawStore<std::uint32_t>(pad, 36, 0x4000C00u);
    rawStore<std::uint8_t>(pad, 40, shutdown ? 1 : 0);
    rawStore<std::uint32_t>(pad, 60, OXBDataPad::Magic2);
    rawStore<std::uint32_t>(pad, 0x4000C40, OXBDataPad::Magic3);
    if (firstId != 0) {
        // The id has to be in place before the semaphore is raised, since a waiting worker reads
        // it as soon as it gets through.
        rawStore<std::uint32_t>(pad, 44, firstId);
        rawStore<std::uint32_t>(pad, 8, 1); // the worker's semaphore, posted once
    }
}

} // namespace

// Covers what the worker finds before any link stands. Only revision 4 is taken, and a first
// message has to be the handshake. These faults give exit code 2 and leave the pad to the host,
// whereas a set shutdown flag gives 1 and the worker removes the pad.
TEST(BrokerLink, AStartUpTheHostSpoiltEndsTheWorker)
{
    struct Case {
        std::uint32_t revision, firstId;
        bool shutdown;
        const char* error;
        int exitCode;
        bool padLeft;
    };
    const Case cases[] = {
        {3, M2S_Handshake, false, "BrokerBase: OXB_REVISION mismatch", 2, true},
        {5, M2S_Handshake, false, "BrokerBase: OXB_REVISION mismatch", 2, true}, // newer is no better
        {4, 0, false, "Broker ctor: slave timeout", 2, true},
        {4, M2S_Run, false, "Broker ctor: handshake expected", 2, true},
        {4, M2S_Handshake, true, "silent", 1, false},
        {4, M2S_Run, true, "silent", 1, false}, // a shut link says so before any wrong message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TestLink link;
        const BrokerOptions options = TestLink::fastOptions(std::chrono::milliseconds(100));
        hostPad(link.name, c.revision, c.firstId, c.shutdown);
        std::string error = "answered";
        try {
            Broker slave(link.name, false, std::string(), options);
        } catch (const silent_exception&) {
            error = "silent";
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(TestLink::padExists(link.name), c.padLeft);
        // The first attempt may have taken the semaphore or removed the pad, so serveHost gets a
        // newly built one with the same fault.
        hostPad(link.name, c.revision, c.firstId, c.shutdown);
        EXPECT_EQ(serveHost(link.name, options), c.exitCode);
    }
}

TEST(BrokerLink, AHostWhoseWorkerCannotStartFailsAndLeavesNoPad)
{
    {
        TestLink link;
        // The link's name makes the path unique, so no such file can be there by chance.
        const std::string missing = "/nonexistent-" + link.name + "/worker";
        try {
            Broker master(link.name, true, missing, TestLink::fastOptions());
            ADD_FAILURE() << "a missing worker was started";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Main module '" + missing + "' not found!");
        }
        EXPECT_FALSE(TestLink::padExists(link.name));
    }
    {
        TestLink link;
        BrokerOptions o = TestLink::fastOptions();
        // The id of a process that has ended makes the host fail while checking its child, with a
        // different message from the one for a live worker that never answers.
        o.startChild = [](const std::string&, const std::string&) { return deadPid(); };
        try {
            Broker master(link.name, true, std::string(), o);
            ADD_FAILURE() << "a worker that ended at once was taken as started";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "initChild failed");
        }
        // The pad has to be gone although the constructor threw: the destructor doesn't run in
        // that case, so the constructor must clean up after itself.
        EXPECT_FALSE(TestLink::padExists(link.name));
    }
}
