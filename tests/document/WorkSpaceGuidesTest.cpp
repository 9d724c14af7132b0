// Guides as text in the document's metadata: the stored form, reading
// malformed text, removing the entry and section, and clearing as one
// undo state.
#include "document/DocumentData.h"
#include "document/Guides.h"
#include "document/MetaData.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using DataView::GuidePosition;

namespace {

std::vector<GuidePosition> parsed(const char* text)
{
    std::vector<GuidePosition> out;
    DataView::guidesFromString(QString::fromLatin1(text), out);
    return out;
}

// Counts the reloads of the window's guides.
class GuideReloadWindow : public WorkSpaceWindow {
public:
    // The overrides other than ReloadGuides do nothing or return a constant, so the reload count
    // is all a test can observe here.
    DPoint GetResolution() const override { return {72, 72}; }
    void SetResolution(const DPoint&) override {}
    void ReloadGuides() override { ++reloads; }
    void ShowComposite(std::uint32_t) override {}
    void ShowMaskView(int, int, bool) override {}
    void ShowActiveLayerOverlay(bool, int) override {}

    int reloads = 0;
};

// Leaves the workspace outside a transaction, so each test decides whether to begin one or to
// check the call without it.
struct WorkSpaceGuides : ::testing::Test {
    // A document whose "/ORVIK" section holds the entries given.
    void open(const std::vector<std::pair<const char*, QString>>& entries)
    {
        ws = std::make_unique<WorkSpace>(3, true);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(100, 80);
        // The metadata object is attached even when no entries are given, while the section is
        // only asked for by the loop below.
        doc.data()->SetMetaData(MetaData::ptr_t(new MetaData));
        for (const auto& [name, value] : entries)
            doc.data()->MetaSectionForEdit("/ORVIK").data()->SetValue(name, value);
        ws->SetDocument(doc);
    }
    // Counts the states at the current node of the undo tree. Tests compare it with an earlier
    // count rather than with a fixed number.
    int states() const { return int(ws->UndoTree().CurrentNode()->states.size()); }
    const MetaDataSection::ptr_t& section() const { return ws->GetDocument()->GetMetaSection("/ORVIK"); }

    std::unique_ptr<WorkSpace> ws;
};

} // namespace

TEST(Guides, StoredFormKeepsSixDigits)
{
    const std::vector<GuidePosition> guides{{10, 0, 0}, {0, 25.5, 90}, {7, 7, 45}, {1234.5678, -0.25, -30}};
    // Each guide ends in a semicolon, the last one too. Six significant digits turn 1234.5678 into
    // 1234.57, while shorter values are written without padding.
    EXPECT_EQ(DataView::guidesToString(guides), QStringLiteral("10:0:0;0:25.5:90;7:7:45;1234.57:-0.25:-30;"));
    EXPECT_EQ(DataView::guidesToString({}), QString());
}

TEST(Guides, ReadingFoldsAnglesAndSkipsBadParts)
{
    struct Case {
        const char* text;
        std::vector<GuidePosition> expected;
    };
    // Angles are folded by whole turns into -180 to 180 with both ends kept: 270 - 360 = -90, -540
    // + 360 = -180 and 900 - 720 = 180. Empty pieces between separators are dropped, but a guide
    // must then have exactly three finite numbers, so "5:6", "1:2:3:4" and "inf" are skipped
    // without stopping the rest.
    const Case cases[] = {
        {"1:2:270;", {{1, 2, -90}}},
        {"1:2:-540", {{1, 2, -180}}},
        {"1:2:180;3:4:-180;", {{1, 2, 180}, {3, 4, -180}}},
        {"1:2:900", {{1, 2, 180}}},
        {"5:6;a:1:2;7:8:9;", {{7, 8, 9}}},
        {";;1::2::3;;", {{1, 2, 3}}},
        {"1:2:3:4;1:2:inf;1:2:1e20", {{1, 2, -80}}}, // 1e20 = 280 modulo 360
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text), c.expected) << c.text;
}

TEST_F(WorkSpaceGuides, SetAndGetThroughTheMetadata)
{
    open({});
    EXPECT_FALSE(ws->HasGuides());
    // SetGuides needs an open transaction. RecordGuideChange below succeeds from this same state,
    // without the test beginning one.
    EXPECT_THROW(ws->SetGuides({{1, 2, 3}}), std::runtime_error);

    ws->RecordGuideChange(QStringLiteral("New Guidelines"), {{10, 0, 0}, {0, 25.5, 90}});
    EXPECT_TRUE(ws->HasGuides());
    EXPECT_EQ(section()->GetValue("Guidelines").toString(), QStringLiteral("10:0:0;0:25.5:90;"));
    std::vector<GuidePosition> back;
    ws->GetGuides(back);
    EXPECT_EQ(back, (std::vector<GuidePosition>{{10, 0, 0}, {0, 25.5, 90}}));
    EXPECT_TRUE(ws->CanEditGuides());
}

TEST_F(WorkSpaceGuides, AnEmptyListRemovesTheEntryThenTheSection)
{
    // The second entry keeps the section alive after the guides are gone.
    open({{"Guidelines", QStringLiteral("1:2:3;")}, {"Other", QStringLiteral("x")}});
    ws->BeginTransaction(QStringLiteral("Edit"), QString(), 5);
    ws->SetGuides({});
    ASSERT_TRUE(section());
    EXPECT_FALSE(section()->HasValue("Guidelines"));
    EXPECT_TRUE(section()->HasValue("Other"));
    ws->Commit();

    // Here the guides are the only entry, so removing them removes the section as well and
    // section() becomes null.
    open({{"Guidelines", QStringLiteral("1:2:3;")}});
    ws->BeginTransaction(QStringLiteral("Edit"), QString(), 5);
    ws->SetGuides({});
    EXPECT_FALSE(section());
    ws->Commit();
}

TEST_F(WorkSpaceGuides, ClearingMakesOneStateOnlyWhenThereAreGuides)
{
    open({});
    const int before = states();
    ws->ClearGuidelines();
    // With nothing to clear no undo state is added, and no transaction is left open either.
    EXPECT_EQ(states(), before);
    EXPECT_FALSE(ws->IsInTransaction());

    open({{"Guidelines", QStringLiteral("1:2:3;")}});
    GuideReloadWindow window;
    ws->SetImageWindow(&window);
    ws->ClearGuidelines();
    // The count taken from the first workspace is used for this second one, as both are built by
    // the same open(). The clearing adds one state on top.
    EXPECT_EQ(states(), before + 1);
    EXPECT_FALSE(ws->HasGuides());
    EXPECT_EQ(ws->UndoTree().CurrentNode()->states.back().name, QStringLiteral("Clear Guidelines"));
    EXPECT_EQ(window.reloads, 1);
    // The window is a local that ends before the fixture's workspace does, so the pointer is taken
    // back first.
    ws->SetImageWindow(nullptr);
}
