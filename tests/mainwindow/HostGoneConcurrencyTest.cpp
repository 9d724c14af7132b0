// The host dies while the run's window is open: unsaved work is offered to
// be kept as a project before the worker ends, and kept when nobody answers;
// the box counts the seconds down to its time-out; a project the user already
// has under that name is left alone.
#include "EndToEndSupport.h"
#include "MainWindowFixture.h"

#include "app/Settings.h"
#include "app/oxb/RunRecord.h"
#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "mainwindow/ClassifyLayers.h"
#include "mainwindow/ProjectIO.h"
#include "mainwindow/WindowServices.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

using namespace Orvik;
using namespace EndToEnd;

namespace {

std::int64_t exitedProcess()
{
    const auto pid = Platform::startProcess("/bin/true", {});
    Platform::waitForChild(pid, std::chrono::seconds(10));
    return pid;
}

HostSim::HostImage smallRgba()
{
    HostSim::HostImage image;
    image.width = 8;
    image.height = 6;
    image.sampleSize = 1;
    for (int id : {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue, HostSim::kHostAlpha})
        image.channels[id].assign(std::size_t(image.width) * image.height, std::uint8_t(40 * id + 20));
    return image;
}

} // namespace

TEST(HostGone, UnsavedWorkIsOfferedAsAProjectAndKeptWhenNobodyAnswers)
{
    struct Case {
        const char* what;
        bool strokes;
        const char* press; // null: nobody answers
        bool projectWritten;
        int limitMs;
        int pressAtSeconds; // the user waits until the box shows this many seconds; 0: at once
        const char* name;   // of the image, and so of the project
        int kept = 0;                // projects of that name the user already has: name.orvik, name-1.orvik, ...
        const char* savedAs = nullptr; // the file written when it is not name.orvik
    };
    // Answered boxes never reach their limit; the unanswered ones do at once.
    const Case cases[] = {
        {"saved on request", true, "Save Project", true, 60000, 0, "chelsea"},
        {"dropped on request", true, "Close without saving", false, 60000, 0, "chelsea"},
        {"unanswered", true, nullptr, true, 200, 0, "chelsea"},
        {"nothing unsaved", false, nullptr, false, 200, 0, "chelsea"},
        {"counted down, then saved", true, "Save Project", true, 5000, 4, "chelsea 50%1"},
        {"a part of a second counts as one", true, "Save Project", true, 1500, 1, "chelsea"},
        {"beside the user's projects", true, nullptr, true, 200, 0, "chelsea", 2, "chelsea-2.orvik"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QSettings qsettings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        TSettings<QSettings> settings(&qsettings);
        MainWindow::setSettingsStore(&settings, QStringLiteral("Filters/OXB/Quillmere"));
        const QString image = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".png"));
        const QString project = dir.filePath(c.savedAs ? QString::fromUtf8(c.savedAs)
                                                       : QString::fromUtf8(c.name) + QStringLiteral(".orvik"));
        QStringList keptFiles;
        for (int k = 0; k < c.kept; ++k) {
            const QString suffix = k ? QStringLiteral("-%1").arg(k) : QString();
            keptFiles << dir.filePath(QString::fromUtf8(c.name) + suffix + QStringLiteral(".orvik"));
            QFile file(keptFiles.back());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(keptFiles.back().toUtf8());
        }

        QString question;
        QString lastShown;
        bool killed = false;
        QTimer user;
        user.setInterval(5);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (question.isEmpty())
                    question = box->text();
                lastShown = box->text();
                const QString waitFor = QStringLiteral(" in %1 seconds.").arg(c.pressAtSeconds);
                if (c.press && (c.pressAtSeconds == 0 || lastShown.endsWith(waitFor)))
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == QLatin1String(c.press))
                            b->click();
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<PluginUI*>(w);
                if (killed || !window || !window->isVisible() || !window->isInteractive())
                    continue;
                if (c.strokes)
                    MainWindowTest::makeUnsavedChange(*window);
                killed = true;
                __atomic_store_n(&OXB::currentBroker()->pad()->masterPid, std::uint64_t(exitedProcess()),
                                 __ATOMIC_SEQ_CST);
            }
        });
        user.start();

        HostSim::HostOptions options;
        options.image = smallRgba();
        options.inPath = image.toStdString(); // only its name travels: the image is given
        OXB::BrokerOptions worker = fastOptions();
        worker.hostGoneBoxLimit = std::chrono::milliseconds(c.limitMs);
        int exitCode = -1;
        run(options, MainWindow::pluginHooks(), &exitCode, worker);
        user.stop();
        MainWindow::setSettingsStore(nullptr);

        EXPECT_TRUE(killed);
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(QFileInfo::exists(project), c.projectWritten);
        for (const QString& kept : keptFiles) { // never replaced
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), kept.toStdString());
        }
        const QString firstSeconds = QStringLiteral(" in %1 seconds.").arg((c.limitMs + 999) / 1000);
        if (c.strokes)
            EXPECT_TRUE(question.startsWith(QStringLiteral("Slave: host is not running anymore")) &&
                        question.contains(QDir::toNativeSeparators(project)) &&
                        question.endsWith(firstSeconds))
                << question.toStdString();
        else
            EXPECT_TRUE(question.isEmpty()) << question.toStdString(); // the bridge's own box, no offer
        if (c.pressAtSeconds != 0) // only the number changed
            EXPECT_EQ(lastShown.toStdString(),
                      QString(question)
                          .replace(firstSeconds, QStringLiteral(" in %1 seconds.").arg(c.pressAtSeconds))
                          .toStdString());
        if (!c.projectWritten)
            continue;
        // A project of this image that the window opens again.
        Document::FileFormat::FileFormatManager native(true);
        Document::DocumentList list;
        ASSERT_TRUE(native.loadFile(project, list, nullptr)) << native.lastError().toStdString();
        ClassifyLayers layers;
        EXPECT_EQ(MainWindow::projectRefusal(list.current(), ISize{8, 6}, layers), QString());
    }
}
