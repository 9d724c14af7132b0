/*
 * Creates and fills the capability record of display adapter 0. Get makes the record on first use
 * and leaves it unchecked; Initialize then queries the adapter's identity, its limits and its
 * texture formats, and ends with state 1, or with -1 at the first of the required queries that
 * fails. SetError and ReportError keep the text that describes a failure.
 */
#include "view/GPUCaps.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "platform/gpu/GpuDevice.h"
#include "view/D3DContext.h"
#include "view/Texture.h"
#include "view/ViewLog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <map>

namespace Orvik::GPU {

namespace G = Platform::Gpu;

namespace {

std::map<int, SharedPtr<GPUCaps>>& records()
{
    static std::map<int, SharedPtr<GPUCaps>> map;
    return map;
}

} // namespace

GPUCaps::GPUCaps(int screenNumber) : screen(screenNumber) {}

GPUCaps::~GPUCaps() = default;

GPUCaps* GPUCaps::Get(int n)
{
    const int count = QGuiApplication::screens().size();
    // -1 passes without a message. Another number outside the screen list is only logged, since
    // the lookup below uses the primary record anyway.
    if (n != -1 && (n < 0 || n >= count))
        qCCritical(lcDv(), "Invalid screenNum: %d, switch to parimary screenNum\n", n);
    // Every screen shares the primary screen's record.
    const int primary = 0;
    auto& map = records();
    auto it = map.find(primary);
    if (it == map.end())
        it = map.emplace(primary, SharedPtr<GPUCaps>::make(primary)).first;
    return const_cast<GPUCaps*>(it->second.get());
}

int GPUCaps::ScreenOf(const QWidget* widget)
{
    const auto screens = QGuiApplication::screens();
    if (screens.size() <= 1 || !widget)
        return 0;
    const QScreen* s = widget->screen();
    const int i = screens.indexOf(const_cast<QScreen*>(s));
    // A screen that is not in the list counts as screen 0.
    return i < 0 ? 0 : i;
}

GPUCaps* GPUCaps::ForWidget(const QWidget* widget)
{
    return Get(ScreenOf(widget));
}

void GPUCaps::ForgetAll()
{
    // Drops the map's references, so a plain pointer from an earlier Get must not be used
    // afterwards unless something else still holds the record.
    records().clear();
}

bool GPUCaps::Initialize()
{
    // Failure is assumed first, so each early return leaves state at -1. driverVersion is filled
    // only after the identifier was read, which lets CheckVideoCard tell a missing adapter from
    // one whose caps query failed.
    state = -1;
    driverVersion.clear();
    description.clear();
    driverFile.clear();
    deviceName.clear();
    errorText.clear();
    caps = std::make_unique<G::Caps>();
    formatSupport.fill(false);
    G::System* sys = D3D::Initialize();
    if (!sys)
        return false;
    G::AdapterIdentifier id;
    G::Result hr = sys->adapterIdentifier(0, 0, &id);
    if (G::failed(hr)) {
        qCCritical(lcDv(), "Failed D3D::GetAdapterIdentifier( %d )\nDX_ERROR[ 0x%X %s ]\n", 0, unsigned(hr),
                   G::resultName(hr));
        return false;
    }
    description = QString::fromLocal8Bit(id.description);
    driverFile = QString::fromLatin1(id.driver);
    deviceName = QString::fromLatin1(id.deviceName);
    // Four 16-bit parts, highest first, the last two zero-padded: 0x0001000200030004 becomes
    // "1.2.03.0004".
    const auto v = std::uint64_t(id.driverVersion);
    driverVersion = QStringLiteral("%1.%2.%3.%4")
                        .arg((v >> 48) & 0xFFFF)
                        .arg((v >> 32) & 0xFFFF)
                        .arg((v >> 16) & 0xFFFF, 2, 10, QLatin1Char('0'))
                        .arg(v & 0xFFFF, 4, 10, QLatin1Char('0'));
    hr = sys->deviceCaps(0, G::Misc::DevTypeHal, caps.get());
    if (G::failed(hr)) {
        qCCritical(lcDv(), "Failed D3D::GetDeviceCaps( %d )\nDX_ERROR[ 0x%X %s ]\n", 0, unsigned(hr),
                   G::resultName(hr));
        return false;
    }
    // The smaller side counts: limits of 4096 by 2048 give 2048, so a square texture of this size
    // fits both.
    maxTextureSize = int(std::min(caps->maxTextureWidth, caps->maxTextureHeight));
    simultaneousTextures = int(caps->maxSimultaneousTextures);
    maxAnisotropy = int(caps->maxAnisotropy);
    for (int k = 0; k < 8; ++k)
        formatSupport[std::size_t(k)] = !G::failed(sys->checkDeviceFormat(
            0, G::Misc::DevTypeHal, G::Fmt::X8R8G8B8, 0, G::ResType::Texture, toD3DFormat(k)));
    reserved[0] = reserved[1] = reserved[2] = 1.0f;
    reservedInt = 0;
    double error = -0.5;
    if (auto* app = OrvikApplication::instance())
        error = app->settingsGroup().value(QStringLiteral("WorkSpace/Viewport/brushError"), -0.5f).toDouble();
    brushError = float(error);
    state = 1;
    return true;
}

const G::Caps& GPUCaps::DeviceCaps() const
{
    // The reference to a filled record lasts only until the next Initialize, which replaces the
    // caps object.
    static const G::Caps zeros{};
    return caps ? *caps : zeros;
}

void GPUCaps::SetError(const QString& text, int newState)
{
    errorText = text;
    state = newState;
}

void GPUCaps::ReportError(G::Result hr, const QString& message)
{
    QString hrPart;
    if (hr != 0)
        hrPart = QStringLiteral("[ 0x%1 %2 ]")
                     .arg(std::uint32_t(hr), 0, 16)
                     .arg(QString::fromLatin1(G::resultName(hr)));
    QString text;
    // Before the record is ready the card fields may be empty, so they are left out; the text is
    // then only logged and errorText keeps its earlier content.
    if (state <= 0) {
        text = QStringLiteral("ERROR: %1%2\n").arg(message, hrPart);
    } else {
        text = QStringLiteral("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\nDeviceName: '%6'\n")
                   .arg(message, hrPart, description, driverFile, driverVersion, deviceName);
        errorText = text;
    }
    qCCritical(lcDv()).noquote() << text;
}

} // namespace Orvik::GPU
