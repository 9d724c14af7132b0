/*
 * Ties a device context to a widget's life: showing the widget checks the card and creates the
 * context, hiding it releases the resources and destroys the context. A paint event calls Render,
 * which acquires the device, asks the connected views through TestPaintGPU whether there is
 * anything to draw, lets them draw through PaintGPU, and ends the scene; the paint event then
 * copies the front buffer to the widget. Without a valid device the same event shows the error
 * text of the capability record. GPU work belongs between AcquireDevice and ReleaseDevice on the
 * widget's own thread.
 */
#include "view/GPUWidget.h"

#include "app/ProductInfo.h"
#include "platform/MessageBox.h"
#include "platform/gpu/GpuDevice.h"
#include "view/GPUCaps.h"
#include "view/Texture.h"
#include "view/ViewLog.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QThread>

namespace Orvik::GPU {

namespace G = Platform::Gpu;

namespace {

GPUWidget::WarningBox& warningBox()
{
    // The default box stays silent in headless runs, where a modal dialog would wait for a click.
    // SetWarningBox replaces this one static object, so the change applies to every widget.
    static GPUWidget::WarningBox box = [](const QString& title, const QString& text) {
        if (Platform::isHeadless())
            return;
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    };
    return box;
}

} // namespace

void GPUWidget::SetWarningBox(WarningBox box)
{
    warningBox() = std::move(box);
}

// ---- private part

void GPUWidgetPrivate::SetContext(D3D::Context* fresh)
{
    // Takes ownership of fresh, which must not be null. The old context is made current while its
    // resources are released, and it is destroyed only after D3D::Create has run for the new one.
    std::unique_ptr<D3D::Context> old = std::move(context);
    D3D::Context* current = D3D::CurrentContext();
    bool wasCurrent = false;
    if (old) {
        if (old.get() != current)
            D3D::MakeCurrent(old.get());
        context = std::move(old); // CleanupGPUObjects works on the widget's context
        q->CleanupGPUObjects(false);
        old = std::move(context);
        if (old.get() == current) {
            D3D::ReleaseCurrent();
            wasCurrent = true;
        } else {
            D3D::ReleaseIfCurrent(old.get());
        }
    }
    context.reset(fresh);
    fresh->owner = this;
    const bool ok = D3D::Create(fresh);
    old.reset();
    // After a failed creation the widget has no context at all, as the old one is already gone;
    // IsDeviceValid then returns false and paintEvent falls back to the error text.
    if (!ok) {
        context.reset();
        return;
    }
    if (wasCurrent)
        D3D::MakeCurrent(fresh);
}

void GPUWidgetPrivate::DestroyContext()
{
    context.reset();
}

// ---- widget

GPUWidget::GPUWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), d(std::make_unique<GPUWidgetPrivate>(this))
{
    m_format.depthBits = 24;
    m_format.stencilBits = 0;
    EnablePaintOnScreen();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    QPalette pal = palette();
    // These two colours are used by paintEvent for the error text: white on blue.
    pal.setBrush(QPalette::All, QPalette::Highlight, QBrush(Qt::blue));
    pal.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(Qt::white));
    setPalette(pal);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

GPUWidget::~GPUWidget()
{
    // Resources have to go while the device still exists, so the signal reaches the connected
    // owners before DestroyContext.
    if (AcquireDevice()) {
        if (d->context) {
            d->context->ReleaseResources(false);
            emit CleanupGPU(false);
        }
    }
    ReleaseDevice();
    d->DestroyContext();
}

G::Device* GPUWidget::Dev() const
{
    // Follows m_current, which after ReleaseDevice may be a context other than this widget's own.
    return m_current ? m_current->device : nullptr;
}

bool GPUWidget::AcquireDevice()
{
    // A call from a foreign thread is refused before m_current and m_caps are touched, so the
    // owning thread's values stay as they are.
    if (QThread::currentThread() != thread()) {
        qCCritical(lcDv(), "Attempt call GPU function from other thread\n");
        return false;
    }
    if (d->context && d->context->IsReady()) {
        m_current = d->context.get();
        m_caps = GPUCaps::ForWidget(this);
        return true;
    }
    m_current = nullptr;
    m_caps = nullptr;
    return false;
}

void GPUWidget::ReleaseDevice()
{
    if (QThread::currentThread() != thread() || !d->context)
        return;
    D3D::ReleaseIfCurrent(d->context.get());
    // Another context may still be current after the release; the caps pointer is dropped only
    // when none is.
    m_current = D3D::CurrentContext();
    if (!m_current)
        m_caps = nullptr;
}

bool GPUWidget::IsDeviceValid() const
{
    // A lost or not yet reset device still counts as valid. Render therefore keeps running for it
    // and can ask for another attempt, instead of the widget switching to the error text.
    const D3D::Context* c = d->context.get();
    return c && c->device &&
           (c->status == G::Res::Ok || c->status == G::Res::DeviceLost || c->status == G::Res::DeviceNotReset);
}

void GPUWidget::RequestUpdate()
{
    if (isVisible())
        update();
}

void GPUWidget::CleanupGPUObjects(bool onlyVideoMemory)
{
    if (!d->context)
        return;
    // The context's own resources are released first, then the connected owners are told to drop
    // theirs; onlyVideoMemory is passed on unchanged to both.
    d->context->ReleaseResources(onlyVideoMemory);
    emit CleanupGPU(onlyVideoMemory);
}

void GPUWidget::EnablePaintOnScreen()
{
    // The device's picture is painted whole by paintEvent: no background first.
    if (!testAttribute(Qt::WA_NoSystemBackground))
        setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void GPUWidget::DisablePaintOnScreen()
{
    if (testAttribute(Qt::WA_NoSystemBackground)) {
        setAttribute(Qt::WA_NoSystemBackground, false);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

void GPUWidget::MakeNewContext()
{
    // A negative size or colour depth means the format has not been taken from a screen yet. For a
    // windowed format the screen size is then replaced by the widget's size below.
    if (m_format.width < 0 || m_format.height < 0 || m_format.colorBits < 0) {
        const D3D::PixelFormat s = D3D::PixelFormat::FromScreen(GPUCaps::ScreenOf(this));
        m_format.width = s.width;
        m_format.height = s.height;
        m_format.colorBits = s.colorBits;
        m_format.redBits = s.redBits;
        m_format.greenBits = s.greenBits;
        m_format.blueBits = s.blueBits;
        m_format.alphaBits = s.alphaBits;
    }
    if (m_format.windowed) {
        m_format.width = width();
        m_format.height = height();
    }
    d->SetContext(new D3D::Context(m_format, this));
}

bool GPUWidget::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal)
        emit ScreenChanged();
    // With a context, only Hide and ParentChange matter: the first tears it down, the second
    // builds a new one. Without a context, Show is the one event that creates it, so a hidden
    // widget that changes parent gets no device until it is shown.
    if (d->context) {
        if (e->type() == QEvent::Hide) {
            if (AcquireDevice())
                CleanupGPUObjects(false);
            ReleaseDevice();
            d->DestroyContext();
            // DestroyContext has freed the widget's context, so m_current is read afresh rather
            // than left pointing at it.
            m_current = D3D::CurrentContext();
            emit VisibleChanged(false);
        } else if (e->type() == QEvent::ParentChange) {
            MakeNewContext();
        }
    } else if (e->type() == QEvent::Show) {
        EnablePaintOnScreen();
        if (CheckVideoCard())
            MakeNewContext();
        // Covers both a refused card and a failed context creation: normal background painting
        // returns for the error text.
        if (!IsDeviceValid())
            DisablePaintOnScreen();
        emit VisibleChanged(true);
    }
    return QWidget::event(e);
}

void GPUWidget::paintEvent(QPaintEvent*)
{
    if (IsDeviceValid()) {
        // While the flag is set, Render does not call update() after presenting; otherwise each
        // paint would schedule the next one without end.
        m_inPaintEvent = true;
        Render();
        m_inPaintEvent = false;
        // Tested again because a handler of the signals sent by Render may have removed the
        // context.
        if (d->context && d->context->device) {
            QPainter p(this);
            p.drawImage(0, 0, d->context->device->frontBuffer());
        }
        return;
    }
    DisablePaintOnScreen();
    QPainter p(this);
    p.fillRect(rect(), palette().brush(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(QRect(1, 1, width(), height()), Qt::AlignLeft | Qt::TextWordWrap,
               GPUCaps::Get(GPUCaps::ScreenOf(this))->ErrorText());
}

void GPUWidget::resizeEvent(QResizeEvent* e)
{
    bool pending = false;
    // The new size is stored before the signal and before Render, so the size check in Render
    // finds nothing left to do and the back buffer is resized once.
    if (m_format.windowed && (m_format.width != e->size().width() || m_format.height != e->size().height())) {
        m_format.width = e->size().width();
        m_format.height = e->size().height();
        m_forceRepaint = true;
        pending = true;
    }
    emit ResizeGPU(e->size().width(), e->size().height());
    if (pending && d->context) {
        D3D::ChangeBackBufferSize(d->context.get(), e->size().width(), e->size().height());
        Render();
    }
}

void GPUWidget::Render()
{
    if (testAttribute(Qt::WA_UpdatesDisabled) || !IsDeviceValid() || !isVisible())
        return;
    // Catches a size change that did not come through resizeEvent, for instance one made while the
    // format was not yet windowed.
    if (m_format.windowed && (m_format.width != width() || m_format.height != height())) {
        m_format.width = width();
        m_format.height = height();
        D3D::ChangeBackBufferSize(d->context.get(), width(), height());
        m_forceRepaint = true;
    }
    bool presented = false;
    if (AcquireDevice()) {
        // Device states were lost or never set. They are set up before the scene begins, with a
        // flag value of 1 meaning that only video memory is concerned, and the views are forced to
        // repaint.
        if (d->context->restoreFlags != 0) {
            InitRenderStates(d->context->restoreFlags == 1);
            d->context->restoreFlags = 0;
            m_forceRepaint = true;
        }
        if (d->context->BeginScene()) {
            // Views raise the counters through the pointers. paints above 0 triggers PaintGPU,
            // present above 0 shows the scene; the two are independent, so a frame may be
            // presented without being redrawn. m_forceRepaint stays set until a view has really
            // painted.
            int paints = 0, present = 0;
            emit TestPaintGPU(m_forceRepaint, &paints, &present);
            if (paints > 0) {
                emit PaintGPU();
                m_forceRepaint = false;
            }
            // A PaintGPU or TestPaintGPU handler may have destroyed the context, so it is tested
            // before the scene is closed.
            if (d->context) {
                d->context->EndScene(present > 0);
                presented = present > 0;
            }
        }
    } else if (d->context && d->context->status == G::Res::DeviceLost) {
        // A lost device is retried by asking for another paint, which leads back here until the
        // device is ready or the widget is hidden.
        RequestUpdate();
    }
    ReleaseDevice();
    // Outside a paint event the new picture still has to reach the screen.
    if (presented && !m_inPaintEvent)
        update();
}

bool GPUWidget::CheckVideoCard()
{
    GPUCaps* r = GPUCaps::ForWidget(this);
    // The verdict is kept in the shared record, so later widgets get the same answer without new
    // queries or a second warning.
    if (r->state != 0)
        return r->state > 0;
    const bool ok = r->Initialize();
    const QString card = r->driverVersion.isEmpty()
                             ? QString()
                             : QStringLiteral(" %1 ( %2 : %3 ) ").arg(r->description, r->driverFile, r->driverVersion);
    // Two texts grow side by side: log stays untranslated for the log file, user is translated and
    // becomes the text shown in the widget.
    QString log, user;
    if (ok) {
        log = QStringLiteral("Videocard <%1> not supported required caps:\n").arg(card);
        user = tr("Videocard <%1> not supported required caps:\n").arg(card);
        int count = 0;
        // 127 is refused and 128 passes. The single argument fills both places of %1x%1.
        if (r->maxTextureSize <= 127) {
            log += QStringLiteral(" Too small texture size: %1x%1\n").arg(r->maxTextureSize);
            user += tr(" Too small texture size: %1x%1\n").arg(r->maxTextureSize);
            ++count;
        }
        // Two stages are the minimum, since the checkerboard modes bind the pattern to stage 0 and
        // the image tile to stage 1.
        if (r->simultaneousTextures <= 1) {
            log += QStringLiteral(" Not enough blend stages: %1\n").arg(r->simultaneousTextures);
            user += tr(" Not enough blend stages: %1\n").arg(r->simultaneousTextures);
            ++count;
        }
        if (!r->formatSupport[TF_A8R8G8B8]) {
            log += QStringLiteral(" Not supported texture format: %1\n").arg(QStringLiteral("32BGRA"));
            user += tr(" Not supported texture format: %1\n").arg(QStringLiteral("32BGRA"));
            ++count;
        }
        // Missing textured lines alone give a warning and the card is accepted; together with
        // another shortfall they are just one more line in the refusal.
        if (!(r->DeviceCaps().lineCaps & G::LineCaps::Texture)) {
            if (count == 0) {
                warningBox()(ProductInfo::productName(),
                             tr("Your video card '%1' does not support line texture-mapping features.\nNot all "
                                "visualization features of this program will work")
                                 .arg(card));
                return true;
            }
            log += QStringLiteral(" Line texture-mapping is not supported\n");
            user += tr(" Line texture-mapping is not supported\n");
            ++count;
        }
        if (count == 0)
            return true;
    } else {
        // A known version means the adapter was identified and a later query failed; an empty one
        // means no adapter could be read.
        if (!r->driverVersion.isEmpty()) {
            log = QStringLiteral("Can't initialize hardware accelerator:\n") + card;
            user = tr("Can't initialize hardware accelerator:\n") + card;
        } else {
            log = QStringLiteral("No graphic 3d accelerator has been found.\n");
            user = tr("No graphic 3d accelerator has been found.\n");
        }
        if (r->driverFile.compare(QLatin1String("vga.dll"), Qt::CaseInsensitive) == 0)
            user += tr("\n\nEither the appropriate video card driver was not installed,\nor your system was booted "
                       "into Safe Mode (only limited services and drivers).\n");
        else
            user += tr("\n\nPlease send the log file \"ORVIK.log\" to %1.\n")
                        .arg(ProductInfo::crashReportContact());
    }
    // Also turns a successful Initialize into a refusal: state goes from 1 to -1 when a required
    // capability is missing.
    r->SetError(user, -1);
    qCCritical(lcDv()).noquote() << log;
    return false;
}

// ---- cursors

void GPUWidget::ApplyCursor(const QCursor& c)
{
    if (c.shape() != Qt::BlankCursor) {
        setCursor(c);
        return;
    }
    // Without a device nothing is drawn in place of the pointer, so a blank request gives a
    // visible arrow.
    if (!IsDeviceValid()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // A default QCursor has the arrow shape, which marks the cursor as not built yet. The pixmap
    // is masked completely, so it shows nothing, and it is kept for later calls.
    if (m_blankCursor.shape() == Qt::ArrowCursor) {
        QPixmap pm(32, 32);
        pm.fill(Qt::white);
        pm.setMask(pm.createMaskFromColor(Qt::white, Qt::MaskInColor));
        m_blankCursor = QCursor(pm, 0, 0);
    }
    setCursor(m_blankCursor);
}

void GPUWidget::ApplyCursor()
{
    ApplyCursor(QCursor(Qt::BlankCursor));
}

void GPUWidget::PushCursor()
{
    // The attribute records whether the widget had a cursor of its own or took its parent's.
    // RestoreCursor needs this, because setting the inherited cursor again would cut the widget
    // off from later changes in the parent.
    m_cursorStack.push_back({testAttribute(Qt::WA_SetCursor), cursor()});
}

void GPUWidget::RestoreCursor()
{
    if (m_cursorStack.empty())
        return;
    // The entry stays on the stack, so the cursor can be restored repeatedly until PopCursor
    // removes it.
    const CursorEntry& e = m_cursorStack.back();
    if (e.ownCursor)
        setCursor(e.cursor);
    else
        unsetCursor();
}

void GPUWidget::PopCursor()
{
    if (m_cursorStack.empty())
        return;
    RestoreCursor();
    m_cursorStack.pop_back();
}

} // namespace Orvik::GPU
