// The LUT editor's sample view: the preview level for a zoom, the zoom
// choices on an image smaller than the view, and the eyedropper readout
// (transparent pixels, outside the image, profiled RGB).
#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "support/WideGamutProfile.h"
#include "panels/lut/Adj_LUTedit_UI.h"
#include "LutEditorTestSupport.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "view/ImageWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

using namespace Orvik;

namespace {

// 64 × 48 RGBA of (200, 40, 30), pixel (3, 2) transparent.
DataStorage::PixelPlane lpvSample(const CMM::cProfile::ptr_t& profile = {})
{
    using namespace DataStorage;
    PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha)), kTypeUInt8,
                 {64, 48});
    const std::uint8_t v[3] = {200, 40, 30}, opaque = 255, clear = 0;
    // Relies on green and blue following red directly in the channel numbering, since the channel
    // is picked as kChRed + c.
    for (int c = 0; c < 3; ++c)
        p.getChannelForOverwrite(kChRed + c)->fillRect(p.rect(), &v[c]);
    p.getChannelForOverwrite(kChAlpha)->fillRect(p.rect(), &opaque);
    p.getChannelForOverwrite(kChAlpha)->fillRect({3, 2, 4, 3}, &clear);
    if (profile)
        p.setProfile(CMM::toProfileRef(profile));
    return p;
}

// A dialog already opened on a sample. desc is declared before dlg, so it is destroyed after the
// dialog that was opened on it.
struct LpvDialog {
    Document::Adjustment_LUT3D::sParams desc;
    std::unique_ptr<Adj_LUTedit_UI> dlg;
    explicit LpvDialog(const DataStorage::PixelPlane& sample)
    {
        dlg = std::make_unique<Adj_LUTedit_UI>(true);
        LutEditorTest::openOn(*dlg, desc, sample);
    }
    // Runs before the members are destroyed, so the polar view's background jobs have ended by the
    // time the dialog goes.
    ~LpvDialog() { dlg->form().framePolarView->finishJobs(); }
};

} // namespace

TEST(LutPreview, LevelForZoom)
{
    // Each level halves the image, and the chosen one is the smallest that is still at least as
    // large as the zoom asks for. Zoom 0.3 takes level 1 (0.5), because level 2 (0.25) would have
    // to be enlarged; 0.51 already needs level 0. The result stops at the last level: 0.01 of 4
    // gives 3, and 0.1 of 1 gives 0.
    const struct {
        double zoom;
        int levels, level;
    } rows[] = {{0.3, 4, 1}, {0.01, 4, 3}, {2, 4, 0}, {1, 4, 0}, {0.5, 4, 1}, {0.51, 4, 0}, {0.25, 4, 2}, {0.1, 1, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(Adj_LUTedit_UI::previewLevel(r.zoom, r.levels), r.level) << r.zoom << " of " << r.levels;
}

TEST(LutPreview, FitToViewOnASmallImageResets)
{
    LpvDialog d(lpvSample());
    DataView::ImageWindow* view = d.dlg->form().viewSample;
    // The precondition of the case: the 64 × 48 sample fits the view whole, so there is nothing to
    // scroll.
    ASSERT_FALSE(view->IsScrollable());
    // Moves the zoom off 1.0 first, so that the reset below shows as a change.
    view->SetImageZoom(0.5, false);
    d.dlg->zoomSample(-2);
    EXPECT_DOUBLE_EQ(view->GetImageZoom(), 1.0) << "reset, not fitted";
    // Positive arguments are percentages: 200 becomes a zoom of 2.0.
    d.dlg->zoomSample(200);
    EXPECT_DOUBLE_EQ(view->GetImageZoom(), 2.0);
}

TEST(LutPreview, EyedropperReadout)
{
    LpvDialog d(lpvSample());
    Ui_Adj_LUTedit_UIClass& ui = d.dlg->form();
    // The colour argument is default-constructed, so the numbers expected below have to come from
    // the sample at the given point.
    d.dlg->OnEyeDropMoved(DataStorage::ColorExchange(), IPoint{10, 10}, false);
    EXPECT_EQ(ui.labelOrigin->text(), "RGB (200,40,30)");
    EXPECT_EQ(ui.labelRColor->text(), "RGB (200,40,30)") << "identity preview";
    EXPECT_FALSE(ui.framePolarView->pickMarker().isNull());
    // Transparent: no numbers, no marker.
    d.dlg->OnEyeDropMoved(DataStorage::ColorExchange(), IPoint{3, 2}, false);
    EXPECT_EQ(ui.labelOrigin->text(), "RGB (,,)");
    EXPECT_TRUE(ui.framePolarView->pickMarker().isNull());
    // Outside: the marker goes, the labels stay.
    d.dlg->OnEyeDropMoved(DataStorage::ColorExchange(), IPoint{10, 10}, false);
    // Column 64 is the first one past the right edge, as the sample's columns run from 0 to 63.
    // The move to (10, 10) before it brings back the marker and numbers that the transparent pixel
    // had cleared.
    d.dlg->OnEyeDropMoved(DataStorage::ColorExchange(), IPoint{64, 10}, false);
    EXPECT_TRUE(ui.framePolarView->pickMarker().isNull());
    EXPECT_EQ(ui.labelOrigin->text(), "RGB (200,40,30)");
}

TEST(LutPreview, ProfiledRgbShowsStoredValuesWithAStar)
{
    const CMM::cProfile::ptr_t profile = OrvikTest::wideGamutLinearProfile();
    ASSERT_TRUE(profile);
    LpvDialog d(lpvSample(profile));
    d.dlg->OnEyeDropMoved(DataStorage::ColorExchange(), IPoint{10, 10}, false);
    // The numbers are the stored bytes, not converted through the profile; the star alone tells
    // this readout from the unprofiled one.
    EXPECT_EQ(d.dlg->form().labelOrigin->text(), "RGB (200,40,30)*");
}
