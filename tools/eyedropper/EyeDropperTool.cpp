/*
 * Shows a ring of sampled colours around the pointer and emits the colour the user picks. Entering
 * a view connects the ring decoration to it, and each move to another image pixel runs SampleAt,
 * which reads the surroundings into current_, averages_ and neighbours_ and repaints the ring.
 * Holding Control freezes the ring, so that a click chooses one of its segments instead of the
 * pixel below. AttachWindow has to give the colours the document's layout before the first sample,
 * because readings are made in the layout of current_. An alpha of zero marks a colour as absent
 * throughout.
 */
#include "tools/eyedropper/EyeDropperTool.h"

#include "document/DocumentData.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "gui/LibraryResources.h"
#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"
#include "tools/base/DataUtils.h"
#include "tools/eyedropper/ColorRing.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ToolHost.h"

#include <QImage>
#include <QtGlobal>

#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initEyeDropperPictures()
{
    Q_INIT_RESOURCE(eyedropper_pictures);
}

namespace Orvik {

namespace {

using DataStorage::ColorExchange;
namespace Ring = EyeDropperRing;

constexpr double kPi = 3.14159265358979323846;
// Colour channels 1 to 12 and Alpha.
constexpr DataStorage::ChannelSet kSampledChannels = 0x3FFE;

// A null reference or a profile of another class yields a null pointer, because the cast fails.
// The const_cast is there because ptr_t takes a non-const profile.
CMM::cProfile::ptr_t engineProfile(const DataStorage::ProfileRef& ref)
{
    auto* p = dynamic_cast<const CMM::cProfile*>(ref.get());
    return CMM::cProfile::ptr_t(const_cast<CMM::cProfile*>(p));
}

// Layouts differ in where alpha sits: after three colour components it is slot 3. When the format
// names no alpha within the five values, the last slot is used.
int alphaSlot(const ColorExchange& c)
{
    const int i = c.pixelFormat().indexOf(DataStorage::kChAlpha);
    return i >= 0 && i < 5 ? i : 4;
}

float alphaOf(const ColorExchange& c)
{
    return c.values[alphaSlot(c)];
}

// Marks the colour as absent but keeps its components and layout, so later samples can still be
// written into it.
void dropAlpha(ColorExchange& c)
{
    c.values[alphaSlot(c)] = 0.0f;
}

Ring::Rgb8 ringColor(const ColorExchange& c)
{
    Ring::Rgb8 out;
    // Written as a negated comparison so that a NaN alpha counts as absent too. The default result
    // then paints as grey.
    if (!(alphaOf(c) > 0.0f))
        return out;
    const QColor q = c.toQColor();
    out.r = std::uint8_t(q.red());
    out.g = std::uint8_t(q.green());
    out.b = std::uint8_t(q.blue());
    out.present = q.alpha() != 0;
    return out;
}

// Describes the byte order PaintRing writes. The object is built on first use and lives on, so the
// returned reference stays valid.
const DataStorage::PixelFormat& rgba8()
{
    static const DataStorage::PixelFormat f({DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                             DataStorage::kChAlpha},
                                            DataStorage::kTypeUInt8);
    return f;
}

} // namespace

EyeDropperTool::EyeDropperTool(QObject* parent)
    : MyAbstractTool(false, parent), current_(QColor(0, 0, 0)), held_(QColor(0, 0, 0)),
      reference_(QColor(136, 136, 136)), ringPicture_(rgba8(), ISize{Ring::kRingSize, Ring::kRingSize})
{
    // Pictures must be registered before the cursor is loaded and before BuildDecoration opens the
    // frame picture.
    GUI::initLibraryResources();
    initEyeDropperPictures();
    DataStorage::loadCursor(cursor_, QStringLiteral("EyeDrop_32x32.png"), 2, 15);
    for (int i = 0; i < kAreas; ++i)
        averages_[i] = neighbours_[i] = current_;
    BuildDecoration();
}

// The view holds a pointer to ring_, a member of this object, so the connection has to end before
// the member is destroyed.
EyeDropperTool::~EyeDropperTool()
{
    disconnectRing();
    qWarning("~EyeDropperTool() exec");
}

// Everything is laid out around the origin; moveRing later shifts the whole decoration to the
// pointer.
void EyeDropperTool::BuildDecoration()
{
    ring_.Reset(GPU::cDecoShape::kColored, 1.0f, true, 4);
    const double half = Ring::kRingSize / 2.0;
    // Item 1 starts as an empty picture. repaintRing replaces it under the same number and with
    // the same centre of 62.5, so the number has to match there.
    ring_.AddImage(DataStorage::PixelPlane(), IRect(), DPoint{half, half}, true, 1);
    QImage frame(QStringLiteral(":/cursors/EyeDrop_frame.png"));
    DataStorage::PixelPlane framePlane;
    // If the frame picture can't be loaded, the ring is built without it.
    if (!frame.isNull() && DataStorage::planeFromPaintDevice(framePlane, frame, false, false)) {
        const IRect r = framePlane.rect();
        ring_.AddImage(framePlane, r, DPoint{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}, true, 2);
    }
    ring_.SetDrawMode(GPU::cDecoShape::kInverted);
    const DPoint centre{0, 0};
    ring_.AddDots(&centre, 1, true, 3);
    ring_.AddPie(centre, 5.28, 1.0, 0.0, 2 * kPi, false, true, 4);
    // Taken in pairs, the points make four strokes from 5.5 to 8.5, just outside the circle of
    // radius 5.28.
    const DPoint ticks[8] = {{-8.5, 0}, {-5.5, 0}, {5.5, 0}, {8.5, 0}, {0, -8.5}, {0, -5.5}, {0, 5.5}, {0, 8.5}};
    ring_.AddLines(ticks, 8, true, 5);
    ring_.Refresh();
    // Stays hidden until UpdateCursor shows it or a press of Control does.
    ring_.SetVisible(false);
}

// ---- sampling

bool EyeDropperTool::hasSource() const
{
    // A test source takes precedence over the workspace here, in documentFacts and in readArea
    // alike, so the three always speak of the same pixels.
    if (testSource_)
        return testSource_->levelCount() > 0;
    return data_ && data_->workSpace && data_->workSpace->GetDocument();
}

// On false the output arguments are left untouched, so callers must check the result before using
// them.
bool EyeDropperTool::documentFacts(DataStorage::PixelFormat& format, DataStorage::ProfileRef& profile,
                                   ISize& size) const
{
    if (testSource_) {
        if (testSource_->levelCount() <= 0)
            return false;
        const auto& level = testSource_->level(0);
        format = level.getPixelFormat(kSampledChannels);
        profile = level.getProfile();
        size = level.size();
        return true;
    }
    if (!hasSource())
        return false;
    const auto& doc = data_->workSpace->GetDocument();
    // Masking the document's channels leaves just colour and alpha in the layout; a layer mask,
    // for instance, is never sampled.
    format = DataStorage::PixelFormat(doc->GetChannels() & kSampledChannels, doc->GetElementType());
    profile = doc->GetProfile();
    size = doc->GetSize();
    return true;
}

// Relies on documentFacts having succeeded just before, since data_ and its workspace are used
// without a check. A false return leaves the colours shown so far in place.
bool EyeDropperTool::readArea(const IRect& area, const DataStorage::PixelFormat& format)
{
    // The buffer is packed without row padding, as SampleArea expects: 101 x 101 pixels of four
    // channels take 40804 floats.
    sampleBuffer_.assign(std::size_t(area.width()) * std::size_t(area.height()) * std::size_t(format.count()), 0.0f);
    if (testSource_) {
        testSource_->level(0).readData(area, sampleBuffer_.data(), 0, format);
        return true;
    }
    // The master view shows the rendered document, so its composite is read; other views sample
    // sourceImage.
    const bool master = window_ && ringView_ == window_->MasterViewport();
    if (master) {
        Document::Detail::cSceneGraph* graph = data_->workSpace->SceneGraph();
        if (!graph)
            return false;
        // The document as rendered, brought up to date synchronously.
        if (graph->GetRunState() != Document::Detail::cSceneGraph::Idle)
            graph->Validate(Document::Detail::SGValidateFullSync);
        const DataStorage::DataPyramid& rendered = graph->CompositePyramid();
        // A composite without levels or with an empty first level has nothing to read.
        if (rendered.levelCount() <= 0 || rendered.level(0).width() <= 0)
            return false;
        rendered.level(0).readData(area, sampleBuffer_.data(), 0, format);
        return true;
    }
    if (!data_->sourceImage || data_->sourceImage->levelCount() <= 0)
        return false;
    data_->sourceImage->level(0).readData(area, sampleBuffer_.data(), 0, format);
    return true;
}

// Takes image coordinates, which may lie outside the image. Near an edge the big squares can still
// reach pixels: at x = -10 the current colour is absent while the averages of half side 15 and
// more can exist.
void EyeDropperTool::SampleAt(const IPoint& p)
{
    DataStorage::PixelFormat docFormat;
    DataStorage::ProfileRef profile;
    ISize size;
    if (!ringView_ || !documentFacts(docFormat, profile, size))
        return;
    // Remembered before any reading, so mouseMoveEvent doesn't repeat the work while the pointer
    // stays on this pixel, even if the read fails.
    lastPoint_ = p;
    hasLastPoint_ = true;
    const IRect area = Ring::SampleSquare(p, Ring::kAreaHalf[kAreas - 1], size);
    if (area.width() <= 0 || area.height() <= 0) {
        // Far outside the image every position looks the same, so the empty ring is painted once
        // and further moves return here.
        if (emptyShown_)
            return;
        emptyShown_ = true;
        dropAlpha(current_);
        for (int i = 0; i < kAreas; ++i) {
            dropAlpha(averages_[i]);
            dropAlpha(neighbours_[i]);
        }
        repaintRing();
        return;
    }
    // Back over the image, so the next departure has to paint the empty ring again.
    emptyShown_ = false;
    // Read straight into the colours' own layout: the transfer normalises
    // every element type to floats and reads a missing Alpha as opaque.
    const DataStorage::PixelFormat format = current_.pixelFormat();
    // current_ may be in another layout than the document until AttachWindow has run, which is why
    // its own format is requested and not docFormat.
    if (!readArea(area, format))
        return;
    Ring::SampleSet set;
    Ring::SampleArea(sampleBuffer_.data(), area, format.count(), format.indexOf(DataStorage::kChAlpha), p, set);
    const auto take = [](ColorExchange& c, const Ring::SampledColor& s) {
        // All five values are copied even from an absent sample. Those are zeros, alpha included,
        // so the colour becomes absent here as well.
        for (int i = 0; i < 5; ++i)
            c.values[i] = s.values[i];
    };
    take(current_, set.current);
    for (int i = 0; i < kAreas; ++i) {
        take(averages_[i], set.averages[i]);
        take(neighbours_[i], set.neighbours[i]);
    }
    repaintRing();
}

// Rebuilds the whole picture from the stored colours, so it must follow any change to them that
// should be visible.
void EyeDropperTool::repaintRing()
{
    Ring::RingColors colors;
    colors.reference = ringColor(reference_);
    colors.current = ringColor(current_);
    // The ramp works from the unrounded components; for an absent colour they stay zero and
    // PaintRing shows grey.
    if (colors.current.present) {
        const QColor q = current_.toQColor();
        colors.currentRgb[0] = float(q.redF());
        colors.currentRgb[1] = float(q.greenF());
        colors.currentRgb[2] = float(q.blueF());
    }
    for (int i = 0; i < kAreas; ++i) {
        colors.averages[i] = ringColor(averages_[i]);
        colors.neighbours[i] = ringColor(neighbours_[i]);
    }
    std::vector<std::uint8_t> pixels(std::size_t(Ring::kRingSize) * Ring::kRingSize * 4);
    Ring::PaintRing(colors, pixels.data());
    const IRect rect = ringPicture_.rect();
    // The finished bytes go into ringPicture_ before the decoration is handed that picture.
    DataStorage::tSetData(ringPicture_, rect, pixels.data(), 0, rgba8());
    const double half = Ring::kRingSize / 2.0;
    ring_.MarkChanged();
    ring_.UpdateImage(1, ringPicture_, rect, DPoint{half, half});
    ring_.Update();
}

// Leaves the chosen colour in current_ for mouseReleaseEvent. Alpha is dropped first, so a click
// beside the segments or on an empty ramp returns with an absent colour and nothing is emitted.
void EyeDropperTool::pickFromRing(const IPoint& viewPoint)
{
    dropAlpha(current_);
    const Ring::RingHit hit = Ring::HitRing(viewPoint.x - ringCentre_.x, viewPoint.y - ringCentre_.y);
    ColorExchange chosen;
    switch (hit.part) {
    case Ring::RingPart::None:
        return;
    case Ring::RingPart::Reference:
        chosen = reference_;
        break;
    case Ring::RingPart::Current:
        // current_ has just lost its alpha, so the colour saved at the freeze stands for this
        // segment.
        chosen = held_;
        break;
    case Ring::RingPart::Neighbour:
        chosen = neighbours_[hit.index];
        break;
    case Ring::RingPart::Average:
        chosen = averages_[hit.index];
        break;
    case Ring::RingPart::Ramp: {
        if (!(alphaOf(held_) > 0.0f))
            return; // an empty ramp shows grey, not a colour
        const QColor q = held_.toQColor();
        const float rgb[3] = {float(q.redF()), float(q.greenF()), float(q.blueF())};
        float out[3];
        Ring::LightnessRamp(rgb, hit.t, out);
        chosen = ColorExchange(QColor(int(out[0] * 255), int(out[1] * 255), int(out[2] * 255)));
        break;
    }
    }
    // The choice may have another layout, such as the reference from an earlier document or the
    // RGB ramp colour. Its alpha is therefore read from its own slot and written to the slot of
    // current_ after the conversion.
    const float alpha = alphaOf(chosen);
    chosen.convertTo(current_);
    current_.values[alphaSlot(current_)] = alpha;
}

// ---- pointer and keys

void EyeDropperTool::moveRing(const IPoint& viewPoint)
{
    // pickFromRing measures clicks from this point, so it must always match the translation given
    // to the decoration.
    ringCentre_ = viewPoint;
    ring_.SetTransform(DAffineTransform::translation(viewPoint.x, viewPoint.y));
}

// Clearing ringView_ also switches off sampling, presses and freezing, which all require a view.
void EyeDropperTool::disconnectRing()
{
    if (ringView_ && ringView_->IsConnected(&ring_))
        ringView_->DisconnectDecoration(&ring_);
    ringView_ = nullptr;
}

void EyeDropperTool::UpdateCursor(int state)
{
    GPU::GPUWidget* widget = window_ ? window_->GetGPUWidget() : nullptr;
    if (!widget)
        return;
    switch (state) {
    case kCursorRefresh:
        // Without an image, or when the tool isn't active on the view, neither the cursor nor the
        // ring is shown.
        if (!IsActiveOnView() || !window_->HasImage())
            return;
        // The colours are sampled before the ring is made visible below, so it doesn't appear with
        // those of the previous place.
        if (ringView_) {
            IPoint position;
            if (window_->PointerInPane(window_->CurrentPaneIndex(), &position))
                SampleAt(ringView_->ViewToImage(position));
        }
        [[fallthrough]];
    case kCursorActive:
        widget->ApplyCursor(cursor_);
        ring_.SetVisible(true);
        break;
    case kCursorLeave:
        ring_.SetVisible(false);
        widget->RestoreCursor();
        break;
    default:
        break;
    }
}

void EyeDropperTool::enterEvent(const IPoint& position)
{
    // A frozen ring stays on the view where it was frozen, whatever pane the pointer enters.
    if (frozen_ || !window_)
        return;
    GPU::FastViewport* view = window_->CurrentViewport();
    // The ring hangs on one view at a time. disconnectRing needs the old pointer, so it runs
    // before the new view is stored.
    if (view != ringView_)
        disconnectRing();
    ringView_ = view;
    if (view && !view->IsConnected(&ring_))
        view->ConnectDecoration(&ring_);
    // Sampling goes through ringView_, which therefore has to be set by now.
    UpdateCursor(kCursorRefresh);
    moveRing(position);
}

void EyeDropperTool::leaveEvent(const IPoint&)
{
    // While frozen, the ring and its view are kept; keyReleaseEvent catches up on the departure.
    if (frozen_)
        return;
    UpdateCursor(kCursorLeave);
    disconnectRing();
}

void EyeDropperTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t, bool* handled, int,
                                    const DataView::PenState*)
{
    if (!ringView_)
        return;
    if (handled)
        *handled = true;
    // The move still counts as handled, but the ring must not slide away from the pointer that is
    // about to click on it.
    if (frozen_)
        return;
    moveRing(position);
    // The floored mapping: view pixels left of or above the image's edge
    // are pixel -1, not 0.
    const IPoint p = ringView_->ViewToImage(position);
    // When zoomed in, many moves stay within one image pixel; they shift the ring without sampling
    // again.
    if (!hasLastPoint_ || p.x != lastPoint_.x || p.y != lastPoint_.y)
        SampleAt(p);
}

void EyeDropperTool::mousePressEvent(const IPoint&, std::uint32_t, std::uint32_t, int button, bool* handled, int,
                                     const DataView::PenState*)
{
    if (button != Qt::LeftButton || !ringView_ || !window_ || !window_->HasImage())
        return;
    // The press is only noted; the colour is picked on release.
    pressed_ = true;
    if (handled)
        *handled = true;
}

void EyeDropperTool::mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers,
                                           int button, bool* handled, int time, const DataView::PenState* pen)
{
    // Treated as another press, so the release that follows a double click picks as well.
    mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
}

void EyeDropperTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button,
                                       bool* handled, int, const DataView::PenState*)
{
    if (button != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (handled)
        *handled = true;
    // When live, current_ already holds the last sample; when frozen, the clicked segment replaces
    // it first.
    if (frozen_)
        pickFromRing(position);
    const QColor picked = current_.toQColor();
    // A failed pick keeps the old reference and, while frozen, held_, so the next click can still
    // choose from the same ring.
    if (!(alphaOf(current_) > 0.0f) || picked.alpha() == 0)
        return;
    reference_ = current_;
    // Further clicks on a frozen ring start from the new colour. Picking the dark end of the ramp
    // twice takes a lightness of 0.5 to about 0.3 and then to about 0.1.
    if (frozen_)
        held_ = current_;
    repaintRing();
    emit colorSelected(picked);
}

void EyeDropperTool::keyPressEvent(int key, std::uint32_t, bool, bool* handled, int)
{
    if (key != Qt::Key_Control || !ringView_)
        return;
    if (handled)
        *handled = true;
    frozen_ = true;
    // Saved because pickFromRing overwrites current_, while the Current and Ramp segments still
    // need the colour from before the click.
    held_ = current_;
    ringView_->SetCursor(cursor_);
    ring_.SetVisible(true);
}

void EyeDropperTool::keyReleaseEvent(int key, std::uint32_t, bool, bool* handled, int)
{
    if (key != Qt::Key_Control || !frozen_)
        return;
    if (handled)
        *handled = true;
    // Has to be cleared first, since enterEvent and leaveEvent both return at once while frozen.
    frozen_ = false;
    IPoint position;
    // The pointer may have changed panes or left during the freeze, so the matching event is
    // replayed from where it is now.
    if (window_ && window_->PointerInPane(window_->CurrentPaneIndex(), &position))
        enterEvent(position);
    else
        leaveEvent(position);
}

// ---- window binding

void EyeDropperTool::AttachWindow(DataView::ToolHost* window)
{
    MyAbstractTool::AttachWindow(window);
    DataStorage::PixelFormat format;
    DataStorage::ProfileRef profile;
    ISize size;
    // Gives the sampled colours the document's layout and profile, all zero and therefore absent.
    // reference_ is not touched, so the last pick survives a change of window. Without a source
    // the old layouts remain.
    if (documentFacts(format, profile, size)) {
        ColorExchange zero(format, engineProfile(profile), nullptr);
        for (float& v : zero.values)
            v = 0.0f;
        current_ = zero;
        for (int i = 0; i < kAreas; ++i)
            averages_[i] = neighbours_[i] = zero;
    }
    pressed_ = false;
    frozen_ = false;
    // Forces a sample on the first move, even if it lands on the pixel last seen in the previous
    // window.
    hasLastPoint_ = false;
    emptyShown_ = false;
    IPoint position;
    // The pointer may already rest over a pane, so entering is done by hand. It comes last because
    // it samples with the layouts set above.
    if (window && window->PointerInPane(window->CurrentPaneIndex(), &position))
        enterEvent(position);
}

void EyeDropperTool::DetachWindow()
{
    // The ring leaves its view before the base class lets go of the window.
    disconnectRing();
    MyAbstractTool::DetachWindow();
}

} // namespace Orvik
