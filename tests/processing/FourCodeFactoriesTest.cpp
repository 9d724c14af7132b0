// The four-code factory entries: every code quadruple, argument types,
// starting values and refusals.

#include "processing/OperationFactories.h"
#include "support/LogCapture.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

using Entry = ProcessingPtr (*)(int, int, int, int);
// Three codes in each of four positions give 3 x 3 x 3 x 3 = 81 quadruples per factory, the number
// the first test counts up to.
constexpr int kCodes[] = {-1, -2, -3};

} // namespace

TEST(FourCodeFactories, EveryCodeQuadrupleBuildsItsOwnInstance)
{
    struct Family {
        Entry entry;
        bool sides; // ipol5: arguments 1-2 and 3-4 share a code
        float opacity;
    };
    const Family families[] = {{&createProcessing_ipol3, false, 1.0f},
                               {&createProcessing_mul3, false, 0.0f},
                               {&createProcessing_ipol5, true, 1.0f}};
    for (const Family& f : families) {
        std::set<const void*> vtables;
        for (int a : kCodes)
            for (int b : kCodes)
                for (int c : kCodes)
                    for (int d : kCodes) {
                        ProcessingPtr op = f.entry(a, b, c, d);
                        ASSERT_TRUE(op);
                        // For three-source entries the slots read a, b, c, d and then zeros. With
                        // sides set, b covers arguments 1 and 2, c covers 3 and 4, and d is
                        // argument 5, so the slots read a, b, b, c, c, d, 0. Index 6 is past the
                        // last argument in both layouts and must answer 0.
                        const int expected[] = {a, b, f.sides ? b : c, f.sides ? c : d, f.sides ? c : 0,
                                                f.sides ? d : 0, 0};
                        for (int i = 0; i < 7; ++i)
                            EXPECT_EQ(op->getArgType(i), expected[i]) << i;
                        EXPECT_EQ(op->getArgType(-1), 0);
                        EXPECT_EQ(op->opacity(), f.opacity);
                        EXPECT_EQ(op->refCount(), 1);
                        EXPECT_FALSE(op->isComplemented());
                        // Reads the first pointer-sized word of the object, where the common ABIs
                        // keep the vtable pointer. Only the address is stored and compared, so the
                        // set stays usable after op is released at the end of the iteration.
                        vtables.insert(*reinterpret_cast<const void* const*>(op.get()));
                    }
        // The set is rebuilt for each family. Two quadruples sharing one concrete class would
        // share a vtable and leave fewer than 81 entries.
        EXPECT_EQ(vtables.size(), 81u);
    }
}

TEST(FourCodeFactories, RefusedCodesLogTheFirstThree)
{
    // The capture has to exist before the calls, since the refusals are logged while the factories
    // run.
    Orvik::Test::CriticalLogCapture log;
    // Only the fourth code is unacceptable here. The message prints the first three, so the
    // expected text shows ( -1, -1, -1 ) without the 0 that caused the refusal.
    EXPECT_FALSE(createProcessing_ipol3(-1, -1, -1, 0));
    EXPECT_FALSE(createProcessing_mul3(-4, -1, -2, -3));
    EXPECT_FALSE(createProcessing_ipol5(-1, 2, -1, -1));
    ASSERT_EQ(log.records().size(), 3);
    EXPECT_EQ(log.records()[0], "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(log.records()[1], "lib.ds: ( -4, -1, -2 ) unsupported parameters type\n");
    EXPECT_EQ(log.records()[2], "lib.ds: ( -1, 2, -1 ) unsupported parameters type\n");
}

TEST(FourCodeFactories, InterpolationStartsAtFullStoredOpacity)
{
    // Full stored opacity shows as the shortcut; a stored 0 too, anything between not.
    for (auto codes : {std::array<int, 4>{-1, -1, -1, -3}, {-3, -1, -2, -3}, {-2, -3, -3, -3}}) {
        ProcessingPtr op = createProcessing_ipol3(codes[0], codes[1], codes[2], codes[3]);
        EXPECT_TRUE(op->hasShortcut());
        op->setOpacity(0.5f);
        EXPECT_FALSE(op->hasShortcut());
        // A negative opacity is stored as 0, which brings the shortcut back after 0.5 had removed
        // it.
        op->setOpacity(-3.0f);
        EXPECT_TRUE(op->hasShortcut());
    }
}
