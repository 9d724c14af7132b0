// Saving and loading a 24 MP 8-bit RGBA project through the window's own
// registries (the native format, on a file; the dialogs answer at once), as
// the window does it: the time the GUI thread is
// blocked in the command, the total until the window is interactive again,
// and the longest gap between ticks of a 10 ms timer meanwhile (the event
// loop's latency; the aim is under 100 ms). Bytes: the image read plus
// written once, beside a memcpy of as many.
#include "app/Settings.h"
#include "app/oxb/RunRecord.h"
#include "color/ColorXForm.h"
#include "mainwindow/PluginUI.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "bench/mainwindow/BenchApp.h"
#include "support/MemcpyBaseline.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace DS = Orvik::DataStorage;

namespace {

// Drives a real window by clicking its save and load buttons, with hooks in place of the host, the
// dialogs and the message boxes. projectImage supplies the picture through the host link, and
// answerDialogsWith directs both dialogs to one file. timeCommand then measures each click and the
// event loop after it. Each pass saves first and loads that same file, so a failed save ends the
// run. The services are installed before the window is built and withdrawn after it is destroyed.
constexpr Orvik::ISize kProjectSize{6000, 4000};
constexpr std::size_t kProjectBytes = std::size_t(6000) * 4000 * 4 * 2;

DS::PixelPlane projectImage()
{
    const DS::ChannelSet set((1u << DS::kChRed) | (1u << DS::kChGreen) | (1u << DS::kChBlue) | (1u << DS::kChAlpha));
    DS::PixelPlane plane(set, DS::kTypeUInt8, kProjectSize);
    // One row of 24,000 bytes is reused for all 4000 rows, so no second full-size copy of the
    // image is needed.
    std::vector<std::uint8_t> row(std::size_t(kProjectSize.width) * 4);
    for (int y = 0; y < kProjectSize.height; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = (i % 4) == 3 ? 255 : std::uint8_t((i / 4 / 50 * 37 + std::size_t(y) / 40 * 53 + i % 4 * 29) & 0xFF);
        DS::tSetData(plane, Orvik::IRect{0, y, kProjectSize.width, y + 1}, row.data(), 0,
                     DS::PixelFormat(set, DS::kTypeUInt8));
    }
    return plane;
}

// Runs the command, then the event loop until the window is interactive.
struct CommandTimes {
    // Seconds until the click handler returned.
    double blocked = 0;
    // Seconds from the click until the window was interactive, with the blocked part included.
    double total = 0;
    // Milliseconds, unlike the other two, and measured only after the click returned.
    double maxGapMs = 0;
};
// The dialogs answer with one file in the benchmark's folder.
QString g_projectPath;

void answerDialogsWith(const QString& path)
{
    using namespace Orvik::Document::FileFormat;
    g_projectPath = path;
    // Starts from the hooks in force and replaces two of them, so the others keep working.
    FileFormatHooks hooks = fileFormatHooks();
    hooks.runOpenDialog = [](QWidget*, FileFormatManager*, const QString&, const QString&) {
        return QStringList{g_projectPath};
    };
    // Builds the options that the dialog would return: it picks the native format, lets it prepare
    // them from the documents and the plane, then enters the file name. The reference gives const
    // access only, hence the cast for filling them in.
    hooks.runSaveDialog = [](const SaveDialogArgs& args) {
        FileFormatBase* format = args.manager->pickFormat(QStringLiteral("orvik"), 1, 0, false);
        SaveOptionsRef request =
            format->CreateSaveOptions(2, -1, args.plane->size(), 0x7FFFFFFF, 0, args.settingsGroup);
        FileSaveOptionsBase* r = const_cast<FileSaveOptionsBase*>(request.data());
        format->PrepareSaveFromDocument(r, *args.documents, *args.plane);
        r->m_FileName = g_projectPath;
        return request;
    };
    setFileFormatHooks(hooks);
}

// Times one click in nanoseconds and converts at the end. The ticker records the longest distance
// between two ticks while events are being processed, so even an idle loop shows about its 10 ms
// interval. If the window is interactive as soon as the click returns, the loop is skipped and the
// gap is 0.
CommandTimes timeCommand(PluginUI& window, QToolButton* button)
{
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 maxGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        maxGap = std::max(maxGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    button->click();
    const qint64 blocked = clock.nsecsElapsed();
    // The first gap counts from the click's return. Otherwise the blocked time, reported
    // separately, would be counted as a gap too.
    lastTick = blocked;
    ticker.start();
    while (!window.isInteractive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ticker.stop();
    return {blocked * 1e-9, clock.nsecsElapsed() * 1e-9, maxGap * 1e-6};
}

void BM_Project24MPSaveLoad(benchmark::State& state)
{
    Orvik::Bench::ensureWindowBenchApp();
    // Declared ahead of the settings that write into it, so the folder is removed only after they
    // are destroyed.
    QTemporaryDir dir;
    QSettings qsettings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Orvik::TSettings<QSettings> settings(&qsettings);
    Orvik::OXB::RunRecord record;
    // Describes the same size and alpha as projectImage, so that the run record and the image
    // handed over by the link agree.
    record.width = kProjectSize.width;
    record.height = kProjectSize.height;
    record.colorMode = Orvik::OXB::HostRGB;
    record.sampleSize = 1;
    record.hasAlpha = 1;
    Orvik::OXB::setCurrentRun(record, "bench.tif", {});
    Orvik::MainWindow::setSettingsStore(&settings, QStringLiteral("Filters/OXB/Quillmere"));
    const DS::PixelPlane image = projectImage();
    Orvik::MainWindow::HostLink link;
    // Captures the image by reference, so the image must outlive the link, which is cleared at the
    // end.
    link.readHostImage = [&image](DS::PixelPlane& plane, bool) {
        plane = image;
        return true;
    };
    link.getMask = [](DS::DataChannel&, const Orvik::Detail::RectT<int>&, Orvik::Detail::RectT<int>&, bool) {
        return false;
    };
    Orvik::MainWindow::setHostLink(link);
    // Answers each message box with Ok at once, since a box waiting for a user would halt the run.
    Orvik::MainWindow::setMessageBoxHook(
        [](QMessageBox::Icon, const QString&, const QString&, int, QWidget*) { return int(QMessageBox::Ok); });

    CommandTimes save, load;
    {
        std::uint16_t code = 0;
        // The inner scope destroys the window while the link, the hook and the settings store are
        // still installed.
        PluginUI window(nullptr, nullptr, &code);
        window.show();
        // Lets the start-up finish first, so that its work does not count towards the first save.
        while (!window.isInteractive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QString path = dir.filePath(QStringLiteral("bench.orvik"));
        answerDialogsWith(path);
        for (auto _ : state) {
            // Without this the file of an earlier pass would satisfy the check below even if the
            // new save had failed.
            QFile::remove(path);
            const CommandTimes s = timeCommand(window, window.btnOrvikSave);
            if (!QFile::exists(path)) {
                state.SkipWithError("project not saved");
                // SkipWithError does not leave the loop by itself.
                break;
            }
            const CommandTimes l = timeCommand(window, window.btnOrvikLoad);
            // Manual time leaves out the file removal and the check. One pass is a save plus a
            // load: 0.5 s and 0.25 s are reported as 0.75 s.
            state.SetIterationTime(s.total + l.total);
            save.blocked += s.blocked;
            save.total += s.total;
            // Gaps keep the worst pass, while the times are summed here and averaged after the
            // loop.
            save.maxGapMs = std::max(save.maxGapMs, s.maxGapMs);
            load.blocked += l.blocked;
            load.total += l.total;
            load.maxGapMs = std::max(load.maxGapMs, l.maxGapMs);
        }
    }
    // Withdrawn before the function returns, because the link and the store refer to local
    // objects.
    Orvik::MainWindow::setHostLink({});
    Orvik::MainWindow::setMessageBoxHook({});
    Orvik::MainWindow::setSettingsStore(nullptr);
    // At least 1, so the averages never divide by zero.
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["save_gui_blocked_s"] = save.blocked / n;
    state.counters["save_total_s"] = save.total / n;
    state.counters["save_max_loop_gap_ms"] = save.maxGapMs;
    state.counters["load_gui_blocked_s"] = load.blocked / n;
    state.counters["load_total_s"] = load.total / n;
    state.counters["load_max_loop_gap_ms"] = load.maxGapMs;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kProjectBytes));
}
BENCHMARK(BM_Project24MPSaveLoad)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_MemcpyProject24MP(benchmark::State& state)
{
    // kProjectBytes counts reading and writing, and a copy needs the length of one side:
    // 96,000,000 bytes.
    Orvik::Bench::memcpyBaseline(state, kProjectBytes / 2);
}
BENCHMARK(BM_MemcpyProject24MP)->Unit(benchmark::kMillisecond);

} // namespace
