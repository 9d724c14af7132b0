// The fast viewport's life, widget, sources, decorations and effect scheme.
// The view mapping is in FastViewportMapping.cpp, frames in
// FastViewportPaint.cpp.
#include "view/FastViewport.h"

#include "color/ProfileManager.h"
#include "gui/style/StylePalette.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "view/GPUWidget.h"
#include "view/SourceItems.h"
#include "view/Texture.h"
#include "view/ViewLog.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

namespace Orvik::GPU {

namespace DS = DataStorage;

namespace {

constexpr int kBaseEffect = kEffectBase;

int effectClass(DrawItemWO* item)
{
    return drawEffectClass(item->GetEffect());
}

bool isVisibleBase(DrawItemWO* item)
{
    return item->GetEffect() == kBaseEffect && item->IsVisible();
}

} // namespace

FastViewport::FastViewport(GPUWidget* widget)
    : background_(Style::color(66, QColor(136, 136, 136))), dirty_(std::make_unique<DS::Region>()),
      painted_(std::make_unique<DS::Region>())
{
    setObjectName(QStringLiteral("FastViewport"));
    stripes_.scheme = {QColor(255, 255, 255), QColor(0, 0, 0), 4};
    altChecker_.scheme = {QColor(240, 240, 200), QColor(15, 15, 15), 4};
    checker_.scheme = {QColor(214, 214, 214), QColor(255, 255, 255), 8};
    clockStart_ = Now();
    if (auto* manager = DS::cManagerCMM_Profile::instance())
        connect(manager, &DS::cManagerCMM_Profile::ProfileChanged, this,
                &FastViewport::MonitorProfileChanged);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &FastViewport::OnApplicationStateChanged);

    // The caption: one image shape, shown once it has a text.
    caption_.Reset(2, 1.0f, false, 1);
    caption_.AddImage(DS::PixelPlane(), IRect(), DPoint{0, 0}, true, 1);
    caption_.Refresh();

    if (widget)
        SetWidget(widget);
}

FastViewport::~FastViewport()
{
    StopTimer();
    // Owners that still hold a connected decoration would otherwise keep a
    // viewport pointer that dies here: every one is let go.
    const bool device = widget_ && widget_->AcquireDevice();
    for (Decoration* d : decorations_) {
        disconnect(d, nullptr, this, nullptr);
        if (device && d->HasGPUObjects())
            d->ReleaseGPUObjects(this);
        d->SetConnected(false);
    }
    decorations_.clear();
    for (DrawItemWO* item : sources_) {
        if (QObject* source = item->GetSource())
            disconnect(source, nullptr, this, nullptr);
        if (device && item->HasGPUObjects())
            item->ReleaseGPUObjects(this);
        delete item;
    }
    sources_.clear();
    stripes_.texture.reset();
    altChecker_.texture.reset();
    checker_.texture.reset();
    if (widget_)
        widget_->ReleaseDevice();
    monitor_ = {};
}

// ---- widget and rectangle

void FastViewport::SetWidget(GPUWidget* widget)
{
    if (widget == widget_)
        return;
    if (widget_) {
        disconnect(widget_, nullptr, this, nullptr);
        if (widget_->IsDeviceValid() && widget_->AcquireDevice()) {
            ReleaseGPUObjects();
            widget_->ReleaseDevice();
        }
        monitor_ = {};
    }
    widget_ = widget;
    if (!widget_)
        return;
    connect(widget_, &GPUWidget::ScreenChanged, this, &FastViewport::OnScreenChanged);
    connect(widget_, &GPUWidget::VisibleChanged, this, &FastViewport::OnVisibleChanged);
    connect(widget_, &GPUWidget::CleanupGPU, this, &FastViewport::OnCleanupGPU);
    connect(widget_, &GPUWidget::TestPaintGPU, this, &FastViewport::OnTestPaintGPU);
    connect(widget_, &GPUWidget::PaintGPU, this, &FastViewport::OnPaintGPU);
    // A widget that goes first has already released every device object
    // (its CleanupGPU): the viewport only forgets it.
    connect(widget_, &QObject::destroyed, this, [this] {
        widget_ = nullptr;
        monitor_ = {};
        viewState_ = -1;
        StopTimer();
    });
    CMM::cProfile::ptr_t screen;
    if (auto* manager = DS::cManagerCMM_Profile::instance())
        screen = manager->getProfile(DS::cManagerCMM_Profile::screenProfileName(widget_));
    MonitorProfileChanged(screen, CMM::cProfile::ptr_t());
    widget_->RequestUpdate();
}

void FastViewport::SetViewportRect(const IRect& rect)
{
    if (rect == rect_)
        return;
    const bool resized = rect.width() != rect_.width() || rect.height() != rect_.height();
    forceRepaint_ = true;
    rect_ = rect;
    if (placeCaption_ && caption_.IsVisible())
        placeCaption_();
    if (viewState_ > 0) {
        SetPivot(requestedPivot_, false);
        if (resized)
            emit ViewportSized(GetViewportSize());
    }
}

QRect FastViewport::GetViewportRect() const
{
    return QRect(0, 0, rect_.width(), rect_.height());
}

IPoint FastViewport::MapFromGlobal(const IPoint& global) const
{
    if (!widget_)
        return IPoint{global.x - rect_.left, global.y - rect_.top};
    const QPoint p = widget_->mapFromGlobal(QPoint(global.x, global.y));
    return IPoint{p.x() - rect_.left, p.y() - rect_.top};
}

bool FastViewport::IsShown() const
{
    return widget_ && widget_->isVisible() && visible_;
}

void FastViewport::setVisible(bool set)
{
    if (set == visible_)
        return;
    visible_ = set;
    if (set) {
        if (widget_ && widget_->isVisible()) {
            forceRepaint_ = true;
            if (viewState_ == -1)
                BaseChanged();
            RepaintNow();
        }
    } else if (widget_) {
        // The area is cleared by the next frame.
        widget_->RequestUpdate();
    }
}

void FastViewport::SetCursor(const QCursor& cursor)
{
    cursor_ = cursor;
    if (widget_)
        widget_->ApplyCursor(cursor_);
}

void FastViewport::RefreshCursor()
{
    if (widget_)
        widget_->ApplyCursor(cursor_);
}

// ---- sources

int FastViewport::FindSourceIndex(const QObject* source) const
{
    if (!source)
        return -1;
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i]->GetSource() == source)
            return int(i);
    return -1;
}

DrawItemWO* FastViewport::FindSource(const DS::DataPyramid* source) const
{
    const int i = FindSourceIndex(source);
    return i < 0 ? nullptr : sources_[std::size_t(i)];
}

bool FastViewport::IsConnected(DS::DataPyramid* source) const
{
    return FindSourceIndex(source) >= 0;
}

bool FastViewport::IsSourceVisible(DS::DataPyramid* source) const
{
    DrawItemWO* item = FindSource(source);
    return item && item->IsVisible();
}

DrawItemWO* FastViewport::GetBaseSource() const
{
    for (DrawItemWO* item : sources_)
        if (isVisibleBase(item))
            return item;
    return nullptr;
}

void FastViewport::InsertSource(DrawItemWO* item, int position, int referenceIndex)
{
    const int c = effectClass(item);
    if (referenceIndex >= 0) {
        const int rc = effectClass(sources_[std::size_t(referenceIndex)]);
        if (rc == c) {
            sources_.insert(sources_.begin() + referenceIndex + (position == 1 ? 1 : 0), item);
            return;
        }
        position = c < rc ? 1 : 0;
    }
    const int bound = position == 1 ? c + 1 : c;
    auto at = std::find_if(sources_.begin(), sources_.end(),
                           [bound](DrawItemWO* other) { return effectClass(other) >= bound; });
    sources_.insert(at, item);
}

void FastViewport::ShowFirstOtherBase(DrawItemWO* except)
{
    for (DrawItemWO* item : sources_)
        if (item != except && item->GetEffect() == kBaseEffect) {
            item->SetVisible(true);
            return;
        }
}

void FastViewport::ReleaseItem(DrawItemGPU* item)
{
    if (!item->HasGPUObjects())
        return;
    const bool device = widget_ && widget_->AcquireDevice();
    item->ReleaseGPUObjects(this);
    if (device)
        widget_->ReleaseDevice();
}

void FastViewport::ConnectSourceSignals(DS::DataPyramid* source)
{
    connect(source, &DS::DataPyramid::Updated, this, &FastViewport::SourceUpdated);
    connect(source, &DS::DataPyramid::Recreated, this, &FastViewport::SourceRecreated);
    connect(source, &DS::DataPyramid::PaletteChanged, this, &FastViewport::SourceFullRepaint);
    connect(source, &DS::DataPyramid::ProfileChanged, this, &FastViewport::SourceFullRepaint);
    connect(source, &QObject::destroyed, this, &FastViewport::SourceDestroyed);
}

void FastViewport::ConnectSource(DS::DataPyramid* source, const DPoint& offset, int effect, float opacity,
                                 int position, DS::DataPyramid* reference)
{
    if (!source) {
        qCWarning(lcDv, "FastViewport::IsConnected(DataPyramid==nullptr)");
        return;
    }
    if (IsConnected(source)) {
        qCWarning(lcDv, "Attempt connect data source twice");
        return;
    }
    const bool startHidden = effect == kBaseEffect && GetBaseSource() != nullptr;
    DrawItemWO* item = nullptr;
    if (effect == kEffectSelection)
        item = new SelectionDI(this, source, offset);
    else
        item = new VirtualImage(this, source, offset, effect, opacity);
    if (startHidden)
        item->SetVisible(false);
    InsertSource(item, position, FindSourceIndex(reference));
    ConnectSourceSignals(source);
    if (isVisibleBase(item))
        BaseChanged();
    if (item->IsVisible()) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

void FastViewport::DisconnectSource(DS::DataPyramid* source)
{
    const int index = FindSourceIndex(source);
    if (index < 0) {
        qCWarning(lcDv, "Data source not connected to this viewport");
        return;
    }
    DrawItemWO* item = sources_[std::size_t(index)];
    const bool wasVisible = item->IsVisible();
    const bool wasBase = isVisibleBase(item);
    if (wasBase) {
        forceRepaint_ = true;
        item->SetVisible(false);
        ShowFirstOtherBase(item);
    }
    disconnect(source, nullptr, this, nullptr);
    sources_.erase(sources_.begin() + index);
    ReleaseItem(item);
    delete item;
    if (wasBase)
        BaseChanged();
    if (wasVisible) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

void FastViewport::SetSourceActive(DS::DataPyramid* source, bool show, bool update)
{
    DrawItemWO* item = FindSource(source);
    if (!item || item->IsVisible() == show)
        return;
    bool baseChanged = false;
    if (show) {
        if (item->GetEffect() == kBaseEffect) {
            if (DrawItemWO* base = GetBaseSource())
                base->SetVisible(false);
            baseChanged = true;
        }
        item->SetVisible(true);
    } else {
        if (isVisibleBase(item)) {
            ShowFirstOtherBase(item);
            baseChanged = true;
        }
        item->SetVisible(false);
    }
    forceRepaint_ = true;
    if (!update)
        return;
    if (baseChanged)
        BaseChanged();
    RepaintNow();
}

void FastViewport::SetSourceEffect(DS::DataPyramid* source, int effect, bool repaint)
{
    const int index = FindSourceIndex(source);
    if (index < 0)
        return;
    DrawItemWO* item = sources_[std::size_t(index)];
    const int old = item->GetEffect();
    if (old == effect)
        return;
    if (drawEffectClass(old) == drawEffectClass(effect)) {
        item->SetEffect(effect);
    } else {
        const bool wasBase = isVisibleBase(item);
        sources_.erase(sources_.begin() + index);
        if (wasBase)
            ShowFirstOtherBase(item);
        bool hide = !item->IsVisible();
        if (effect == kBaseEffect && GetBaseSource())
            hide = true;
        if (effect == kEffectSelection || old == kEffectSelection) {
            const DPoint offset = item->GetOffset();
            const float opacity = item->GetOpacity();
            ReleaseItem(item);
            delete item;
            if (effect == kEffectSelection)
                item = new SelectionDI(this, source, offset);
            else
                item = new VirtualImage(this, source, offset, effect, opacity);
        } else {
            item->SetEffect(effect);
        }
        item->SetVisible(!hide);
        const int bound = drawEffectClass(effect) + 1;
        auto at = std::find_if(sources_.begin(), sources_.end(),
                               [bound](DrawItemWO* other) { return effectClass(other) >= bound; });
        sources_.insert(at, item);
        if (wasBase || GetBaseSource() == item)
            BaseChanged();
    }
    if (item->IsVisible()) {
        forceRepaint_ = true;
        if (repaint)
            Repaint(1);
    }
}

void FastViewport::SetSourceChannels(DS::DataPyramid* source, DS::ChannelSet channels, bool repaint)
{
    DrawItemWO* item = FindSource(source);
    if (!item || source->levelCount() == 0 || item->GetChannels() == channels)
        return;
    item->SetChannels(channels);
    item->InvalidateAll(0);
    if (item->IsVisible()) {
        forceRepaint_ = true;
        if (repaint)
            Repaint(1);
    }
}

DS::DataPyramid* FastViewport::SenderPyramid(const char* unknownText)
{
    auto* pyramid = qobject_cast<DS::DataPyramid*>(sender());
    if (!pyramid) {
        qCWarning(lcDv, "%s", unknownText);
        return nullptr;
    }
    if (!IsConnected(pyramid)) {
        qCWarning(lcDv, "Data source not connected to this viewport");
        return nullptr;
    }
    return pyramid;
}

void FastViewport::SourceUpdated(int transaction)
{
    DS::DataPyramid* source = SenderPyramid("Can't determine updated source sender");
    if (!source)
        return;
    DrawItemWO* item = FindSource(source);
    item->InvalidateUpdated(transaction);
    if (item->IsVisible())
        Repaint(objectName().compare(QLatin1String("NavigatorViewport"), Qt::CaseInsensitive) == 0 ? 500 : 1);
}

void FastViewport::SourceRecreated(int transaction)
{
    DS::DataPyramid* source = SenderPyramid("Can't determine recreated source sender");
    if (!source)
        return;
    DrawItemWO* item = FindSource(source);
    item->InvalidateAll(transaction);
    if (!item->IsVisible())
        return;
    forceRepaint_ = true;
    if (item->GetEffect() == kBaseEffect)
        BaseChanged();
    Repaint(1);
}

void FastViewport::SourceFullRepaint(int transaction)
{
    DS::DataPyramid* source = SenderPyramid("Can't determine recreated source sender");
    if (!source)
        return;
    DrawItemWO* item = FindSource(source);
    item->InvalidateAll(transaction);
    if (item->IsVisible()) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

void FastViewport::SourceDestroyed(QObject* pObject)
{
    // The pyramid is half gone: its item is dropped without asking it
    // anything. An owner that forgot to disconnect is logged, not fatal.
    const int index = FindSourceIndex(pObject);
    if (index < 0)
        return;
    qCCritical(lcDv, "Data source destroyed before disconnect from viewport");
    DrawItemWO* item = sources_[std::size_t(index)];
    const bool wasBase = isVisibleBase(item);
    const bool wasVisible = item->IsVisible();
    sources_.erase(sources_.begin() + index);
    if (wasBase)
        ShowFirstOtherBase(item);
    ReleaseItem(item);
    delete item;
    if (wasBase)
        BaseChanged();
    if (wasVisible) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

// ---- decorations

bool FastViewport::IsConnected(Decoration* decoration) const
{
    return decoration &&
           std::find(decorations_.begin(), decorations_.end(), decoration) != decorations_.end();
}

void FastViewport::ConnectDecoration(Decoration* decoration, int position, Decoration* reference)
{
    if (!decoration) {
        qCWarning(lcDv, "FastViewport::IsConnected(Decoration==nullptr)");
        return;
    }
    if (IsConnected(decoration)) {
        qCWarning(lcDv, "Attempt connect decoration twice");
        return;
    }
    const int order = decoration->DrawOrder();
    auto q = std::find(decorations_.begin(), decorations_.end(), reference);
    if (!reference)
        q = decorations_.end();
    if (position == 1 && q != decorations_.end())
        ++q;
    if (q != decorations_.end() && (*q)->DrawOrder() == order) {
        decorations_.insert(q, decoration);
    } else {
        if (q != decorations_.end())
            position = order < (*q)->DrawOrder() ? 1 : 0;
        const int bound = position == 1 ? order + 1 : order;
        q = std::find_if(decorations_.begin(), decorations_.end(),
                         [bound](Decoration* d) { return d->DrawOrder() >= bound; });
        decorations_.insert(q, decoration);
    }
    connect(decoration, &QObject::destroyed, this, &FastViewport::DecorationDestroyed);
    connect(decoration, &Decoration::Repaint, this, &FastViewport::DecorationUpdated);
    decoration->SetConnected(true);
    if (decoration->Flags() & Decoration::kDrawable) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

void FastViewport::DisconnectDecoration(Decoration* decoration)
{
    auto it = std::find(decorations_.begin(), decorations_.end(), decoration);
    if (!decoration || it == decorations_.end()) {
        qCWarning(lcDv, "Decoration not connected to this viewport");
        return;
    }
    decorations_.erase(it);
    disconnect(decoration, nullptr, this, nullptr);
    ReleaseItem(decoration);
    decoration->SetConnected(false);
    if (decoration->Flags() & Decoration::kDrawable) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

void FastViewport::DecorationDestroyed(QObject* pObject)
{
    // Only the QObject part is left: compare addresses, ask nothing.
    auto it = std::find_if(decorations_.begin(), decorations_.end(),
                           [pObject](Decoration* d) { return static_cast<QObject*>(d) == pObject; });
    if (it == decorations_.end())
        return;
    qCCritical(lcDv, "Decoration destroyed before disconnect from viewport");
    decorations_.erase(it);
    forceRepaint_ = true;
    Repaint(1);
}

void FastViewport::DecorationUpdated(bool fullRepaint)
{
    if (fullRepaint)
        forceRepaint_ = true;
    Repaint(1);
}

void FastViewport::DisconnectAll()
{
    const bool hadBase = GetBaseSource() != nullptr;
    const bool captionConnected = IsConnected(&caption_);
    const bool captionVisible = caption_.IsVisible();
    bool device = false;
    bool acquired = false;
    auto acquire = [&] {
        if (!acquired) {
            acquired = true;
            device = widget_ && widget_->AcquireDevice();
        }
    };
    for (DrawItemWO* item : sources_) {
        if (item->HasGPUObjects()) {
            acquire();
            item->ReleaseGPUObjects(this);
        }
        if (QObject* source = item->GetSource())
            disconnect(source, nullptr, this, nullptr);
        delete item;
    }
    for (Decoration* d : decorations_) {
        if (d->HasGPUObjects()) {
            acquire();
            d->ReleaseGPUObjects(this);
        }
        disconnect(d, nullptr, this, nullptr);
        d->SetConnected(false);
    }
    if (device)
        widget_->ReleaseDevice();
    sources_.clear();
    decorations_.clear();
    if (captionConnected) {
        caption_.SetVisible(captionVisible);
        ConnectDecoration(&caption_);
    }
    forceRepaint_ = true;
    RepaintNow();
    if (hadBase)
        BaseChanged();
}

// ---- monitor profile

void FastViewport::MonitorProfileChanged(CMM::cProfile::ptr_t rNewProfile, CMM::cProfile::ptr_t rOldProfile)
{
    if (monitor_ != rOldProfile || rNewProfile == rOldProfile)
        return;
    monitor_ = rNewProfile;
    int count = 0;
    for (DrawItemWO* item : sources_)
        if (!item->IsProfileIndependent()) {
            item->InvalidateAll(0);
            count += item->IsVisible() ? 1 : 0;
        }
    for (Decoration* d : decorations_)
        if (d->RefreshColorTransforms() && d->IsVisible())
            ++count;
    if (count > 0) {
        forceRepaint_ = true;
        Repaint(1);
    }
}

// ---- effect scheme

void FastViewport::SetBackgroundColor(const QColor& color)
{
    if (color == background_)
        return;
    background_ = color;
    SchemeChanged(kSchemeBackground);
}

void FastViewport::SchemeChanged(int part)
{
    if (IsShown()) {
        forceRepaint_ = true;
        Repaint(1);
    }
    emit EffectSchemeChanged(part);
}

void FastViewport::SetScheme(SchemeTexture& target, const sEffectScheme& scheme, int part)
{
    if (scheme == target.scheme)
        return;
    target.scheme = scheme;
    target.built = false;
    SchemeChanged(part);
}

void FastViewport::SetCheckerScheme(const sEffectScheme& scheme)
{
    SetScheme(checker_, scheme, kSchemeChecker);
}

void FastViewport::SetAltCheckerScheme(const sEffectScheme& scheme)
{
    SetScheme(altChecker_, scheme, kSchemeAltChecker);
}

void FastViewport::SetStripeScheme(const sEffectScheme& scheme)
{
    SetScheme(stripes_, scheme, kSchemeStripes);
}

void FastViewport::SetOverlayColor(const QColor& color)
{
    if (color == overlayColor_)
        return;
    overlayColor_ = color;
    SchemeChanged(kSchemeOverlay);
}

cTexture* FastViewport::DashTexture() const
{
    return stripes_.built ? stripes_.texture.get() : nullptr;
}

cTexture* FastViewport::CheckerTexture() const
{
    return altChecker_.built ? altChecker_.texture.get() : nullptr;
}

cTexture* FastViewport::OverlayTexture() const
{
    return checker_.built ? checker_.texture.get() : nullptr;
}

cTexture* FastViewport::TransparencyChecker()
{
    return OverlayTexture();
}

void FastViewport::ReleaseSchemeTextures()
{
    for (SchemeTexture* s : {&stripes_, &altChecker_, &checker_}) {
        if (s->texture)
            s->texture->Release();
        s->built = false;
    }
}

// Items ask again while tiles are pending: the next frame redraws what
// arrived (their undrawn area), not the whole view.
void FastViewport::RequestRepaint(bool)
{
    Repaint(1);
}

} // namespace Orvik::GPU
