#pragma once
// A main window without the bridge: a fake host behind the window's host
// link (an RGBA image of the run record's size), modal boxes answered and
// recorded, and the settings in a temporary file.

#include "app/Settings.h"
#include "app/oxb/RunRecord.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/PluginUI.h"
#include "mainwindow/WindowServices.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace MainWindowTest {

struct Box {
    QString title;
    QString text;
};

class FakeHost {
public:
    explicit FakeHost(int width = 40, int height = 30)
    {
        using namespace Orvik;
        OXB::RunRecord record;
        record.width = width;
        record.height = height;
        record.colorMode = OXB::HostRGB;
        record.sampleSize = 1;
        record.hasAlpha = 1;
        setRecord(record);
        qsettings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings = std::make_unique<TSettings<QSettings>>(qsettings.get());
        MainWindow::setSettingsStore(settings.get(), QStringLiteral("Filters/OXB/Quillmere"));
        MainWindow::HostLink link;
        link.readHostImage = [this](DataStorage::PixelPlane& plane, bool) {
            ++reads;
            if (failRead)
                return false;
            plane = image();
            return true;
        };
        link.getMask = [](DataStorage::DataChannel&, const Orvik::Detail::RectT<int>&, Orvik::Detail::RectT<int>&, bool) {
            return false;
        };
        link.putChannel = [this](const DataStorage::DataChannel&, int id, Orvik::Detail::RectT<int>) {
            if (failSend)
                return false;
            sent.push_back(id);
            return true;
        };
        MainWindow::setHostLink(link);
        MainWindow::setMessageBoxHook([this](QMessageBox::Icon, const QString& title, const QString& text, int,
                                             QWidget*) {
            boxes.push_back({title, text});
            return int(QMessageBox::Ok);
        });
    }
    ~FakeHost()
    {
        Orvik::MainWindow::setHostLink({});
        Orvik::MainWindow::setMessageBoxHook({});
        Orvik::MainWindow::setSettingsStore(nullptr);
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void setRecord(const Orvik::OXB::RunRecord& record) { Orvik::OXB::setCurrentRun(record, "cat.png", {}); }
    Orvik::OXB::RunRecord record() const { return Orvik::OXB::runRecord(); }

    // Opaque colour ramps.
    Orvik::DataStorage::PixelPlane image() const
    {
        using namespace Orvik::DataStorage;
        const Orvik::OXB::RunRecord& r = Orvik::OXB::runRecord();
        const ChannelSet rgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
        PixelPlane plane(rgba, kTypeUInt8, Orvik::ISize{r.width, r.height});
        std::vector<std::uint8_t> px(std::size_t(r.width) * r.height * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = std::uint8_t(i * 7);
            px[i + 1] = std::uint8_t(i / 3);
            px[i + 2] = 90;
            px[i + 3] = 255;
        }
        tSetData(plane, plane.rect(), px.data(), 0, PixelFormat(rgba, kTypeUInt8));
        return plane;
    }

    std::unique_ptr<PluginUI> open(std::uint16_t* code) { return std::make_unique<PluginUI>(nullptr, nullptr, code); }
    // A window shown and past its start-up calculation; null when it never got there.
    std::unique_ptr<PluginUI> openShown(std::uint16_t* code);

    QTemporaryDir dir;
    std::unique_ptr<QSettings> qsettings;
    std::unique_ptr<Orvik::TSettings<QSettings>> settings;
    std::vector<Box> boxes;
    std::vector<int> sent;
    int reads = 0;
    bool failRead = false;
    bool failSend = false;
};

// Processes events until the window's start-up calculation has ended.
// (A guard against hanging, not a timing check.)
inline bool waitInteractive(PluginUI& window)
{
    return QTest::qWaitFor([&] { return window.isInteractive(); }, 60000);
}

inline std::unique_ptr<PluginUI> FakeHost::openShown(std::uint16_t* code)
{
    std::unique_ptr<PluginUI> window = open(code);
    window->show();
    if (!waitInteractive(*window))
        return nullptr;
    return window;
}

// Clicks the button labelled text in the next modal box that opens.
inline void pressInNextQuestion(const QString& text)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == text)
                b->click();
    });
    timer->start();
}

// The box after a failed load or save: the file on its first line, the
// reason as given on a line of its own, and that the work is unchanged.
inline void expectFailureBox(const QString& text, const QString& file, const QString& reason)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().contains(file)) << text.toStdString();
    EXPECT_TRUE(lines.contains(reason)) << text.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("The current work is unchanged.")) << text.toStdString();
}

// One committed edit: the document counts as modified.
inline void makeUnsavedChange(PluginUI& w)
{
    Orvik::Document::WorkSpace& ws = w.workSpace();
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), 0);
    Orvik::Document::WorkSpace::DocPtr& document = ws.EditDocument();
    const Orvik::Document::Layer::ptr_t& layer = ws.EditLayer(document, w.dataUtils().backgroundColorId, 0);
    const_cast<Orvik::Document::Layer&>(*layer).SetVisible(true);
    ws.Commit();
}

// Installs a style at a scale for one test (on a desktop large enough to
// allow it) and puts the previous one back.
class ScopedStyle {
public:
    ScopedStyle(const QString& name, double scale)
        : m_previousName(QApplication::style()->objectName())
        , m_previousScale(Orvik::Style::scale())
    {
        Orvik::Style::setScreenQuery([] { return Orvik::Style::ScreenFacts{QSize(3840, 2160), 96.0}; });
        Orvik::Style::setScale(Orvik::Style::createStyle(name), scale);
    }
    ~ScopedStyle()
    {
        Orvik::Style::setScale(Orvik::Style::createStyle(m_previousName), m_previousScale);
        Orvik::Style::setScreenQuery({});
    }
    ScopedStyle(const ScopedStyle&) = delete;
    ScopedStyle& operator=(const ScopedStyle&) = delete;

private:
    QString m_previousName;
    double m_previousScale;
};

} // namespace MainWindowTest
