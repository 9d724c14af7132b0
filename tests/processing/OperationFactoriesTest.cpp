// The factory entries: code checks, refusal records, argument types, references.

#include "processing/OperationFactories.h"
#include "support/LogCapture.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

using Entry = ProcessingPtr (*)(int, int, int);
// Fixes the first argument at 1 so that this factory fits the three-code signature of the table.
ProcessingPtr maskUnion(int a, int b, int c)
{
    return createProcessing_ApplyMaskToSelection(1, a, b, c);
}
const Entry kFactoryEntries[] = {&createProcessing_mul, &createProcessing_invert_mul, &createProcessing_alpha_blend,
                          &createProcessing_copy_not_zero, &maskUnion};

} // namespace

// Builds all 27 code triples for each entry and checks that every one comes from a class of its
// own, by collecting the distinct virtual table pointers.
TEST(OperationFactories, EveryCodeTripleBuildsItsOwnInstance)
{
    const int codes[] = {-1, -2, -3};
    for (Entry entry : kFactoryEntries) {
        std::set<const void*> vtables;
        for (int a : codes)
            for (int b : codes)
                for (int c : codes) {
                    ProcessingPtr op = entry(a, b, c);
                    ASSERT_TRUE(op);
                    EXPECT_EQ(op->getArgType(0), a);
                    EXPECT_EQ(op->getArgType(1), b);
                    EXPECT_EQ(op->getArgType(2), c);
                    // An index outside the three arguments, above or below, answers 0, which is
                    // not a type code.
                    EXPECT_EQ(op->getArgType(3), 0);
                    EXPECT_EQ(op->getArgType(-1), 0);
                    EXPECT_FALSE(op->isComplemented());
                    EXPECT_EQ(op->refCount(), 1);
                    // Reads the first word of the object, where the common C++ ABIs keep the
                    // virtual table pointer. This rests on object layout, not on a language
                    // guarantee.
                    vtables.insert(*reinterpret_cast<const void* const*>(op.get()));
                }
        // The set is new for each entry, so 27 means that no two triples of one family share a
        // class.
        EXPECT_EQ(vtables.size(), 27u);
    }
    // The starting opacity depends on the family: 0 for this one, 1 for the union.
    EXPECT_EQ(createProcessing_mul(-2, -1, -3)->opacity(), 0.0f);
    EXPECT_EQ(createProcessing_alpha_blend(-1, -1, -1)->opacity(), 1.0f);
}

TEST(OperationFactories, RefusedCodesLogOnceAndGiveNothing)
{
    // The capture must exist before the refused calls, or their records would be missed.
    Orvik::Test::CriticalLogCapture log;
    EXPECT_FALSE(createProcessing_alpha_blend(-1, -1, -4));
    EXPECT_FALSE(createProcessing_mul(0, -1, -1));
    // The leading 2 is not a type code. The refused one is 3, and the record shows only the three
    // codes.
    EXPECT_FALSE(createProcessing_ApplyMaskToSelection(2, -1, 3, -1));
    // An assertion that stops the test, since the lines below index three records.
    ASSERT_EQ(log.records().size(), 3);
    EXPECT_EQ(log.records()[0], "lib.ds: ( -1, -1, -4 ) unsupported parameters type\n");
    EXPECT_EQ(log.records()[1], "lib.ds: ( 0, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(log.records()[2], "lib.ds: ( -1, 3, -1 ) unsupported parameters type\n");
}

TEST(OperationFactories, SharedPointerReleasesTheOperation)
{
    ProcessingPtr op = createProcessing_mul(-1, -1, -1);
    {
        ProcessingPtr copy = op;
        EXPECT_EQ(op->refCount(), 2);
    }
    EXPECT_EQ(op->refCount(), 1);
    // After the reset the pointer is empty, so the count can no longer be read through it.
    op.reset();
    EXPECT_FALSE(op);
}

TEST(OperationFactories, BaseDefaults)
{
    ProcessingPtr op = createProcessing_copy_not_zero(-1, -1, -1);
    op->setOpacity(0.25f);
    EXPECT_EQ(op->opacity(), 0.25f);
    EXPECT_FALSE(op->hasShortcut());
    const std::uint8_t v = 1;
    // Defaults of the slots a three-argument family leaves alone.
    EXPECT_EQ(op->checkConstant2(&v), kCheckFill);
    // A null pointer marks a source that is not uniform, and one such source is enough to turn the
    // default answer from fill to process.
    EXPECT_EQ(op->checkConstant2(nullptr), kCheckProcess);
    EXPECT_EQ(op->checkConstant4(&v, &v, &v), kCheckFill);
    EXPECT_EQ(op->checkConstant4(&v, nullptr, &v), kCheckProcess);
    ProcessingPtr mul = createProcessing_ApplyMaskToSelection(7, -1, -1, -1);
    // With mode 7 the mask operation asks for processing even when both sources are uniform,
    // unlike the defaults above.
    EXPECT_EQ(mul->checkConstant3(&v, &v), kCheckProcess);
}
