#pragma once
// The window's start-up calculation: on the first show it makes the window
// wait, starts CalcThread on the Lab copy and shows the progress widget over
// the view; when the thread has finished it takes the widget off, makes the
// window interactive again and, when the copy is ready, switches the view to
// its first tab. A failed or cancelled copy is not reported to the user.

#include <QObject>

#include <memory>

class CalcThread;
class DataUtils;

namespace Orvik::DataView {
class ImageWindow;
}
namespace Orvik::Document {
class EvalProgressBar;
}

namespace Orvik::MainWindow {

class Interactivity;

class StartupCalculation : public QObject {
    Q_OBJECT

public:
    // Nothing is owned but the thread. The window must call stop() before
    // it destroys data (members go before children do).
    StartupCalculation(::DataUtils* data, Interactivity* interactivity, DataView::ImageWindow* imageWindow,
                       Document::EvalProgressBar* progressBar, QObject* parent);
    ~StartupCalculation() override;

    // Once per window: a second call does nothing.
    void start();
    // Asks the thread to end; runFinishEvent follows as for a normal end.
    void cancel();
    // Sets the cancel flag and waits without processing events; runFinishEvent
    // does not run afterwards.
    void stop();

    CalcThread* thread() const { return m_thread.get(); }
    bool started() const { return m_started; }
    // Set by runFinishEvent: the copy was made and not cancelled.
    bool labReady() const { return m_labReady; }

public slots:
    // Queued from the thread's finished.
    void runFinishEvent();

private:
    ::DataUtils* m_data;
    Interactivity* m_interactivity;
    DataView::ImageWindow* m_imageWindow;
    Document::EvalProgressBar* m_progressBar;
    std::unique_ptr<CalcThread> m_thread;
    bool m_started = false;
    bool m_labReady = false;
};

} // namespace Orvik::MainWindow
