/*
 * Turns pointer and key events over an image into colour samples and point picks, reported through
 * signals. Event handlers map the view position to an image pixel, and Sample averages a square of
 * the source plane around it into one colour. Shift and Alt choose between plain, add and subtract
 * picks, which also select the cursor. The point type is frozen while the left button is down,
 * since key changes are ignored then and the release applies the modifiers afresh. A source plane
 * must be set before any colour can be sampled.
 */
#include "view/EyeDropperTool.h"

#include "gui/LibraryResources.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"
#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "view/ViewResources.h"
#include "view/ViewToolSupport.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::DataView {

namespace {

// Pixels more transparent than this are left out of a sample.
constexpr float kLeastAlpha = 10.0f / 255.0f;

// The cast yields null when the reference is empty or holds some other kind of profile, so the
// result may be null. The const is dropped only because the pointer type takes a non-const
// profile.
CMM::cProfile::ptr_t engineProfile(const DataStorage::ProfileRef& ref)
{
    auto* p = dynamic_cast<const CMM::cProfile*>(ref.get());
    return CMM::cProfile::ptr_t(const_cast<CMM::cProfile*>(p));
}

} // namespace

EyeDropperTool::EyeDropperTool()
{
    // The plain cursor is the widget library's, the add and subtract ones ours.
    GUI::initLibraryResources();
    initViewResources();
    DataStorage::loadCursor(cursors_[kPlain], QStringLiteral("EyeDrop_32x32.png"), 2, 15);
    DataStorage::loadCursor(cursors_[kAdd], QStringLiteral("EyeDropAdd_32x32.png"), 2, 15);
    DataStorage::loadCursor(cursors_[kSubtract], QStringLiteral("EyeDropSub_32x32.png"), 2, 15);
}

EyeDropperTool::~EyeDropperTool() = default;

void EyeDropperTool::SetSourcePlane(const DataStorage::PixelPlane* plane)
{
    // A plane without pixels or channels is stored as null, so the null test in Sample covers it
    // too.
    source_ = plane && plane->width() > 0 && plane->height() > 0 && plane->channelCount() > 0 ? plane : nullptr;
}

bool EyeDropperTool::InImage(const IPoint& p) const
{
    if (!window_)
        return false;
    const ISize size = window_->GetImageSize();
    return p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height;
}

// Needs window_ set; callers check it first. Rounding down matters left of and above the image:
// -0.3 becomes -1, which InImage rejects, where a plain int cast would give pixel 0.
IPoint EyeDropperTool::ToImage(const IPoint& view) const
{
    const DPoint image = window_->ViewToImage(DPoint{double(view.x), double(view.y)});
    return {int(std::floor(image.x)), int(std::floor(image.y))};
}

bool EyeDropperTool::Sample(const IPoint& p, int size, DataStorage::ColorExchange* color)
{
    if (!source_ || !InImage(p))
        return false;
    // A directly connected slot runs inside this emit and may change the source, so nothing is
    // read from the plane before it.
    emit colorRequested();
    if (!source_) // the owner may have taken it away
        return false;
    size = std::max(1, size);
    // An odd size centres the square on p; an even one reaches one pixel further right and down.
    // Size 4 gives g = 1 and covers p.x - 1 to p.x + 2. Near an edge the square is clipped, and
    // the average is taken over what remains.
    const int g = (size - 1) / 2;
    IRect rect(p.x - g, p.y - g, p.x - g + size, p.y - g + size);
    rect = rect.intersected(source_->rect());
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;

    const DataStorage::PixelFormat planeFormat = source_->getPixelFormat(source_->getChannels());
    DataStorage::ColorExchange sampled(planeFormat, engineProfile(source_->profile()), nullptr);
    const DataStorage::PixelFormat format = sampled.pixelFormat();
    // At most five channels are kept, but the buffer still steps by format.count() per pixel.
    const int channels = std::min(format.count(), 5);
    const std::size_t pixels = std::size_t(rect.width()) * std::size_t(rect.height());
    std::vector<float> buffer(pixels * std::size_t(format.count()), 0.0f);
    DataStorage::tGetData(*source_, rect, buffer.data(), 0, format);

    const int alpha = format.indexOf(DataStorage::kChAlpha);
    const bool singleChannel = sampled.colorSpace == DataStorage::ColorSpace_Unknown;
    if (pixels == 1) {
        for (int i = 0; i < channels; ++i)
            sampled.values[i] = buffer[std::size_t(i)];
    } else if (singleChannel || alpha < 0) {
        for (int i = 0; i < channels; ++i) {
            double sum = 0;
            for (std::size_t k = 0; k < pixels; ++k)
                sum += buffer[k * std::size_t(format.count()) + std::size_t(i)];
            sampled.values[i] = float(sum / double(pixels));
        }
    } else {
        // Colours are weighted by alpha so that faint pixels count for less. Values 1.0 at alpha
        // 1.0 and 0.0 at alpha 0.5 give 1.0 / 1.5, about 0.67, with a resulting alpha of 0.75.
        double sums[5] = {};
        double alphaSum = 0;
        for (std::size_t k = 0; k < pixels; ++k) {
            const float* px = &buffer[k * std::size_t(format.count())];
            const float a = px[alpha];
            if (a < kLeastAlpha)
                continue;
            alphaSum += a;
            for (int i = 0; i < channels; ++i)
                if (i != alpha)
                    sums[i] += double(a) * px[i];
        }
        for (int i = 0; i < channels; ++i)
            if (i != alpha)
                sampled.values[i] = alphaSum > 0 ? float(sums[i] / alphaSum) : 0.0f;
        // Alpha over the whole square: transparent pixels thin it out.
        sampled.values[alpha] = float(alphaSum / double(pixels));
    }
    if (!singleChannel && alpha >= 0 && alpha < 5) {
        // Written as a negation so that a NaN alpha fails as well. One opaque pixel in a 3 by 3
        // square gives 1/9 and passes; in a 7 by 7 square it gives 1/49, below the limit of about
        // 0.039. A colour that passes is reported as opaque.
        if (!(sampled.values[alpha] >= kLeastAlpha))
            return false;
        sampled.values[alpha] = 1.0f;
    }
    if (color)
        *color = sampled;
    return true;
}

// Shift wins when both keys are held.
int EyeDropperTool::PointTypeFor(std::uint32_t modifiers) const
{
    if (modifiers & Qt::ShiftModifier)
        return kAdd;
    if (modifiers & Qt::AltModifier)
        return kSubtract;
    return defaultPointType;
}

void EyeDropperTool::TakePointType(std::uint32_t modifiers)
{
    const int type = PointTypeFor(modifiers);
    // With point types disabled, currentPointType, the signal and the cursor are all left alone.
    if (!pointTypesEnabled)
        return;
    currentPointType = type;
    emit pointTypeChanged(type);
    UpdateCursor(kCursorRefresh);
}

void EyeDropperTool::AttachWindow(ToolHost* window)
{
    AbstractTool::AttachWindow(window);
    UpdateCursor(kCursorRefresh);
}

void EyeDropperTool::DetachWindow()
{
    // Listeners hear this before the base class detaches. Clearing pressed_ keeps a later release
    // from ending a press that began in this window.
    emit disconnected();
    pressed_ = false;
    AbstractTool::DetachWindow();
}

void EyeDropperTool::UpdateCursor(int state)
{
    GPU::GPUWidget* widget = cursorTarget(window_, state, IsActiveOnView());
    if (!widget)
        return;
    // An out-of-range type falls back to the plain cursor instead of indexing past the array.
    const int type = pointTypesEnabled && currentPointType >= 0 && currentPointType < 3 ? currentPointType : kPlain;
    widget->ApplyCursor(cursors_[type]);
    shownCursor_ = type;
}

void EyeDropperTool::enterEvent(const IPoint&)
{
    // Needed in its own right, because TakePointType returns before its cursor update when point
    // types are disabled. The modifiers are read again since keys may have changed while the
    // pointer was elsewhere.
    UpdateCursor(kCursorRefresh);
    TakePointType(modifiers_ ? modifiers_() : std::uint32_t(QGuiApplication::keyboardModifiers()));
}

void EyeDropperTool::leaveEvent(const IPoint&)
{
    // A default colour at (-1, -1) tells listeners that the pointer is over no pixel.
    if (trackCurrentColor && window_ && window_->HasImage())
        emit currentColor(DataStorage::ColorExchange(), IPoint{-1, -1}, false);
    UpdateCursor(kCursorLeave);
}

// Reads a single pixel whatever sampleSize is. A failed sample still emits, with a default colour,
// so the readout does not keep the previous one.
void EyeDropperTool::EmitCurrent(const IPoint& p, bool pressed)
{
    DataStorage::ColorExchange color;
    if (!Sample(p, 1, &color))
        color = DataStorage::ColorExchange();
    emit currentColor(color, p, pressed);
}

void EyeDropperTool::mousePressEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled,
                                     int, const PenState*)
{
    if (button != Qt::LeftButton || !window_ || !window_->HasImage())
        return;
    // Set before the image test, so a drag begun outside the image starts picking colours once it
    // moves inside.
    pressed_ = true;
    if (handled)
        *handled = true;
    const IPoint p = ToImage(position);
    if (!InImage(p))
        return;
    DataStorage::ColorExchange color;
    if (Sample(p, sampleSize, &color))
        emit mousePress(color, p);
    // Does not depend on the sample succeeding: a point on a transparent pixel is still selected.
    // source_ is tested again because Sample may have let a listener clear it.
    if (pointTypesEnabled && source_)
        emit pointSelected(p, currentPointType);
    if (trackCurrentColor)
        EmitCurrent(p, true);
}

void EyeDropperTool::mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t, bool* handled, int,
                                    const PenState*)
{
    if (!window_ || !window_->HasImage())
        return;
    if (handled)
        *handled = true;
    const IPoint p = ToImage(position);
    if (trackCurrentColor)
        EmitCurrent(p, false);
    // Both tests are needed: the button must be down now, and the press must have been taken by
    // this tool.
    if ((buttons & Qt::LeftButton) && pressed_) {
        DataStorage::ColorExchange color;
        if (Sample(p, sampleSize, &color))
            emit colorSelected(color, p);
    }
}

void EyeDropperTool::mouseReleaseEvent(const IPoint&, std::uint32_t, std::uint32_t modifiers, int button,
                                       bool* handled, int, const PenState*)
{
    if (button != Qt::LeftButton || !pressed_)
        return;
    // Cleared even when the window or image has gone, so the tool cannot stay stuck in a press.
    pressed_ = false;
    if (window_ && window_->HasImage()) {
        if (handled)
            *handled = true;
        emit mouseRelease();
    }
    TakePointType(modifiers);
}

void EyeDropperTool::KeyEvent(int key, std::uint32_t modifiers, bool* handled)
{
    if (key != Qt::Key_Shift && key != Qt::Key_Alt)
        return;
    // During a press the type stays fixed; mouseReleaseEvent catches up with any key changes.
    if ((handled && *handled) || pressed_)
        return;
    TakePointType(modifiers);
}

void EyeDropperTool::keyPressEvent(int key, std::uint32_t modifiers, bool, bool* handled, int)
{
    KeyEvent(key, modifiers, handled);
}

void EyeDropperTool::keyReleaseEvent(int key, std::uint32_t modifiers, bool, bool* handled, int)
{
    KeyEvent(key, modifiers, handled);
}

} // namespace Orvik::DataView
