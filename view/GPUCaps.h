#pragma once

#include "platform/gpu/GpuCodes.h"
#include "storage/RefCounted.h"

#include <QString>

#include <array>
#include <memory>

class QWidget;

namespace Orvik::GPU {

// The adapter's capability record, one per process (every screen maps to
// the primary one): the video-card check's findings, the limits the views
// size textures by, and the error text a widget without a device shows.
class GPUCaps : public RefCounted<MultiThreadedLocks> {
public:
    explicit GPUCaps(int screen);
    ~GPUCaps() override;

    static GPUCaps* Get(int screen);
    static GPUCaps* ForWidget(const QWidget* widget);
    static int ScreenOf(const QWidget* widget);
    // Tests: forget every record, so the next Get starts unchecked.
    static void ForgetAll();

    bool Initialize();
    // A record of zeros until initialised, so every capability test fails.
    const Platform::Gpu::Caps& DeviceCaps() const;
    QString ErrorText() const { return errorText; }
    void SetError(const QString& text, int newState);
    void ReportError(Platform::Gpu::Result hr, const QString& message);

    int state = 0; // 0 unchecked, 1 ready, -1 failed
    int screen;
    QString driverVersion, description, driverFile, deviceName;
    int maxTextureSize = -1;
    int simultaneousTextures = -1;
    int maxAnisotropy = -1;
    std::array<bool, 8> formatSupport{}; // by TextureFormat code
    float reserved[3] = {0, 0, 0};
    int reservedInt = 0;
    float brushError = 0.0f; // added to vertex positions of quads and tiles
    std::unique_ptr<Platform::Gpu::Caps> caps;
    QString errorText;
};

} // namespace Orvik::GPU
