// The guidelines pop-up over a real image window's guidelines: a typed
// position that matches a guide selects it, where added guides go, Change,
// the angle wrapped into range, Cancel giving the guides back, and the lock.
#include "ImageWindowFixture.h"

#include "gui/PopupDialog.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "view/Guidelines.h"
#include "view/GuidelinesUI.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Test::ImageWindowFixture;

namespace {

// Members are destroyed in reverse order, so the spy goes before the form it watches, and the form
// before the window whose guidelines g refers to.
struct DialogHarness {
    // The image is 200 × 100, so its centre (100, 50) is the pivot the adding test expects.
    ImageWindowFixture f{200, 100, 480, 360};
    Guidelines& g{*f.window->GetGuidelines()};
    GuidelinesUI form;
    std::unique_ptr<QSignalSpy> hidden;

    explicit DialogHarness(std::vector<GuidePosition> guides)
    {
        // The guides go in before Setup, since the form lists them and Cancel must bring back the
        // set it was opened with.
        g.SetGuides(guides);
        form.Setup(f.window.get(), f.window->mapToGlobal(QPoint(0, 0)), nullptr, nullptr, &g);
        hidden = std::make_unique<QSignalSpy>(&form, &GuidelinesUI::hide);
    }
};

} // namespace

TEST(GuidelinesUI, ATypedPositionSelectsTheMatchingGuide)
{
    DialogHarness h({{0, 30, 0}, {50, 0, 90}});
    ASSERT_NE(h.form.List(), nullptr);
    EXPECT_EQ(h.form.List()->count(), 2);
    EXPECT_EQ(h.form.List()->item(1)->text(), QStringLiteral("50.0"));
    EXPECT_EQ(h.form.List()->currentRow(), -1);
    EXPECT_TRUE(h.form.AddButton()->isEnabled());

    h.form.on_finalized_A(90);
    EXPECT_FALSE(h.form.FieldY()->isEnabled());
    // With the angle at 90 this makes (50, 0, 90), equal to the second guide: row 1 is picked, and
    // Add goes off because it would make a duplicate.
    h.form.on_finalized_X(50);
    EXPECT_EQ(h.form.List()->currentRow(), 1);
    EXPECT_FALSE(h.form.AddButton()->isEnabled());
    EXPECT_TRUE(h.form.RemoveButton()->isEnabled());

    // Any angle is wrapped into -180..180: 270 is a vertical -90.
    h.form.on_finalized_A(270);
    EXPECT_FLOAT_EQ(h.form.EditedRecord().angle, -90.0f);
    EXPECT_FALSE(h.form.FieldY()->isEnabled());
}

TEST(GuidelinesUI, AddsAtTheImageCentreAndChangesTheEditedGuide)
{
    DialogHarness h({{0, 30, 0}});
    // An angled guide left at (0, 0) pivots at the centre; (10, 0) stays.
    h.form.on_finalized_A(45);
    h.form.on_add();
    h.form.on_finalized_A(30);
    h.form.on_finalized_X(10);
    h.form.on_add();
    EXPECT_EQ(h.g.GetGuides(),
              (std::vector<GuidePosition>{{0, 30, 0}, {100, 50, 45}, {10, 0, 30}}));
    EXPECT_EQ(h.form.UndoName(), QStringLiteral("Changing Guidelines"));
    EXPECT_EQ(h.form.List()->item(1)->text(), QStringLiteral("100.0x50.0 : 45.00°"));

    // Pick the first, move it, change it.
    h.form.List()->setCurrentRow(0);
    EXPECT_EQ(h.form.EditedRow(), 0);
    // No guide lies at y = 35, so row 0 remains the edited one and Change can replace it.
    h.form.on_finalized_Y(35);
    EXPECT_TRUE(h.form.ChangeButton()->isEnabled());
    h.form.on_change();
    EXPECT_EQ(h.g.GetGuides()[0], (GuidePosition{0, 35, 0}));
    EXPECT_EQ(h.form.List()->item(0)->text(), QStringLiteral("35.0"));

    h.form.on_accepted();
    // The signal's argument tells OK (1) from Cancel (0); the count is asserted first because
    // at(0) needs an entry.
    ASSERT_EQ(h.hidden->count(), 1);
    EXPECT_EQ(h.hidden->at(0).at(0).toInt(), 1);
    EXPECT_FALSE(h.form.IsOpen());
}

TEST(GuidelinesUI, CancelGivesTheGuidesBackAndTheLockStopsEdits)
{
    DialogHarness h({{50, 0, 90}});
    h.form.List()->setCurrentRow(0);
    // The deletion reaches the guidelines at once, not on OK, so Cancel has to restore them.
    h.form.on_del();
    EXPECT_TRUE(h.g.GetGuides().empty());
    EXPECT_EQ(h.form.UndoName(), QStringLiteral("Delete Guideline"));
    h.form.on_rejected();
    EXPECT_EQ(h.g.GetGuides(), (std::vector<GuidePosition>{{50, 0, 90}}));
    ASSERT_EQ(h.hidden->count(), 1);
    EXPECT_EQ(h.hidden->at(0).at(0).toInt(), 0);

    int notices = 0;
    Guidelines::SetLockedNotice([&](QWidget*) { ++notices; });
    h.g.SetLocked(true);
    h.form.Setup(h.f.window.get(), QPoint(), nullptr, nullptr, &h.g);
    // The typed guide (0, 20, 0) matches none in the list, so the lock alone keeps Add from
    // growing it.
    h.form.on_finalized_A(0);
    h.form.on_finalized_Y(20);
    h.form.on_add();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(h.g.GetGuides().size(), 1u);
    h.form.on_accepted(); // OK acts as Cancel
    EXPECT_EQ(h.hidden->at(1).at(0).toInt(), 0);
    // The notice is set for the whole class and its lambda refers to the local counter, so it must
    // go before the test returns.
    Guidelines::SetLockedNotice({});
}
