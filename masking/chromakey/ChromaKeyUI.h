#pragma once
// The chroma-key side panel: three key colours, the Drop and Keep levels,
// edge recovery, desaturation, the two blurs, the kind of background and
// the view mode. While connected to the main window's document it holds
// one open workspace transaction "ChromaKey", recomputes the mask on its
// calculation thread at every change and writes each finished result into
// the foreground layer; OK commits that as one undo step, Cancel rolls it
// back. The settings travel through the settings group "ChromaKey".

#include "masking/chromakey/ChromaKeyParams.h"
#include "tools/base/SelectionOutline.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class colorButton;

namespace Orvik {
class DataUtils;
class ISettings;
namespace DataStorage {
class ProgressData;
}
namespace DataView {
class ImageWindow;
}
namespace Document {
class WorkSpace;
}
} // namespace Orvik

namespace Orvik::ns_ChromaKey {

class ChromaKeyUIClass;
class calcThread;

class ChromaKeyUI : public QWidget {
    Q_OBJECT

public:
    explicit ChromaKeyUI(QWidget* parent = nullptr);
    ~ChromaKeyUI() override;

    void OnConnect(DataUtils* context, bool keepPixels, DataView::ImageWindow* imageWindow, QObject* owner);
    void OnDisconnect(bool apply);

    void fromScreenTo(ChromaKeyParams& record) const;
    void toScreenFrom(const ChromaKeyParams& record);

    ChromaKeyUIClass* form() const { return ui; }
    calcThread* calculation() const { return thread; }
    const std::array<colorButton*, 3>& keyButtons() const { return m_keyButtons; }
    int viewMode() const { return m_viewMode; }
    bool isReady() const { return ready.load(); }
    bool isConnected() const { return context != nullptr; }
    // The store the settings group "ChromaKey" lives in; none (the default)
    // takes the application's settings root.
    void setSettingsStore(ISettings* store) { m_settings = store; }
    // How long the wait loops sleep between looks (50 ms); tests shorten it.
    void setPollInterval(std::chrono::milliseconds interval) { m_poll = interval; }

signals:
    void Dlg_closed(bool apply);

public slots:
    void Retranslate();
    void OnViewModeChanged(int mode);
    void paramChanged();
    void runFinished();
    void on_btnDefault_clicked();
    void on_btnBox_accepted();
    void on_btnBox_rejected();

private:
    bool hasDocument() const;
    bool backgroundAvailable() const;
    void applyViewMode(int mode);
    void setBackgroundVisible(bool visible);
    void restoreDocumentView();
    void startRun();
    // Sleeps and lets queued events other than user input run until done().
    void waitUntil(const std::function<bool()>& done);
    void readSettings(ChromaKeyParams& record);
    void writeSettings(const ChromaKeyParams& record);
    void removeProgressWidget();

    ChromaKeyUIClass* ui = nullptr;
    DataUtils* context = nullptr;
    QPointer<DataView::ImageWindow> imageWindow;
    QObject* owner = nullptr;
    QPointer<QWidget> progressBar;
    std::int32_t layerOffset[2] = {0, 0};
    std::int32_t maskOffset[2] = {0, 0};
    calcThread* thread = nullptr;
    std::atomic<bool> ready{true};
    std::int32_t m_viewMode = 0;
    SelectionOutlineHider outline;
    ChromaKeyParams appliedColor;
    std::array<colorButton*, 3> m_keyButtons{};
    std::chrono::milliseconds m_poll{50};
    ISettings* m_settings = nullptr;
    // Set while OnDisconnect waits: no further run may start.
    bool m_closing = false;
    // runFinished is on the stack; a change reached meanwhile (its document
    // edits process events) is left to the handler's follow-up.
    bool m_inFinished = false;
};

} // namespace Orvik::ns_ChromaKey
