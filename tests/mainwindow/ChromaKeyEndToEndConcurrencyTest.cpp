// The chroma key end to end: the stand-in host on a thread sends a 16-bit
// image of a disc on flat green; the user opens the chroma-key panel, picks
// the green, sets the levels and Edges Recovery, presses OK and then Apply;
// the host gets the cut-out back.
#include "EndToEndSupport.h"

#include "color/ColorXForm.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "masking/chromakey/ChromaKeyThread.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr double kCx = 512.0;
constexpr double kCy = 384.0;
constexpr double kCore = 200.0; // radius of the opaque core
constexpr double kRim = 8.0;    // width of the linear rim
const QColor kKey(30, 190, 60);
constexpr double kD = 0.603 * 16383.75; // distance of F from K in 16-bit Lab
constexpr double kH60 = 0.60 * 16383.75;

// Alpha of the disc at a pixel's centre.
double discAlpha(int x, int y)
{
    const double r = std::hypot(x + 0.5 - kCx, y + 0.5 - kCy);
    return std::clamp((kCore + kRim - r) / kRim, 0.0, 1.0);
}

struct Lab {
    double l, a, b;
};

std::uint16_t clamp16(double v)
{
    return std::uint16_t(std::clamp(v + 0.5, 0.0, 65535.0));
}

// Colour difference in Lab units from 16-bit Lab values.
double deltaE(const Lab& p, const Lab& q)
{
    return std::sqrt(std::pow((p.l - q.l) / 655.35, 2) + std::pow((p.a - q.a) / 257.0, 2) +
                     std::pow((p.b - q.b) / 257.0, 2));
}

struct Scene {
    HostSim::HostImage image;
    Lab key{};
    Lab fore{};
};

// K flat, F = K moved along +a to the Uniform distance D (which weighs the
// chroma by 0.8 under its root), the rim X = alpha F + (1 - alpha) K in Lab.
Scene makeScene()
{
    registerColorServices();
    Scene s;
    const std::vector<std::uint16_t> k16 = {std::uint16_t(kKey.red() * 257), std::uint16_t(kKey.green() * 257),
                                            std::uint16_t(kKey.blue() * 257)};
    const std::vector<std::uint16_t> kLab = EndToEnd::toLab(k16, 1, 1);
    s.key = {double(kLab[0]), double(kLab[1]), double(kLab[2])};
    s.fore = {s.key.l, s.key.a + kD / std::sqrt(0.8), s.key.b};
    std::vector<std::uint16_t> lab(std::size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double a = discAlpha(x, y);
            std::uint16_t* p = &lab[(std::size_t(y) * kW + x) * 3];
            p[0] = clamp16(a * s.fore.l + (1 - a) * s.key.l);
            p[1] = clamp16(a * s.fore.a + (1 - a) * s.key.a);
            p[2] = clamp16(a * s.fore.b + (1 - a) * s.key.b);
        }
    std::vector<std::uint16_t> rgb = EndToEnd::toRgb(lab, kW, kH);
    // The backdrop is exactly the picked colour.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (discAlpha(x, y) == 0.0)
                std::memcpy(&rgb[(std::size_t(y) * kW + x) * 3], k16.data(), 6);
    s.image.width = kW;
    s.image.height = kH;
    s.image.sampleSize = 2;
    const int ids[3] = {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue};
    for (int c = 0; c < 3; ++c) {
        std::vector<std::uint8_t>& out = s.image.channels[ids[c]];
        out.resize(std::size_t(kW) * kH * 2);
        for (std::size_t i = 0; i < std::size_t(kW) * kH; ++i)
            std::memcpy(&out[i * 2], &rgb[i * 3 + std::size_t(c)], 2);
    }
    std::vector<std::uint8_t>& alpha = s.image.channels[HostSim::kHostAlpha];
    alpha.assign(std::size_t(kW) * kH * 2, 0xFF);
    return s;
}

// Runs events until the panel has no run and nothing pending.
bool waitIdle(ns_ChromaKey::ChromaKeyUI& panel)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (panel.isReady() && !panel.calculation()->isRunning() && !panel.calculation()->needsRun()) {
            QCoreApplication::processEvents();
            if (panel.isReady() && !panel.calculation()->isRunning())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The user: opens the panel, keys the green out with recovery, OK, Apply.
class ChromaUser : public QObject {
public:
    ChromaUser()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    bool keyed = false;

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PluginUI*>(w);
            if (!window || !window->isVisible() || !window->isInteractive() || window->property("keyed").toBool())
                continue;
            window->setProperty("keyed", true);
            timer_.stop();
            ASSERT_TRUE(window->btnChroma->isEnabled());
            QTest::mouseClick(window->btnChroma, Qt::LeftButton);
            auto* panel = window->findChild<ns_ChromaKey::ChromaKeyUI*>();
            ASSERT_TRUE(panel);
            ASSERT_TRUE(panel->isVisible());
            ns_ChromaKey::ChromaKeyUIClass& ui = *panel->form();
            ui.btnDefault->click();
            for (colorButton* b : panel->keyButtons())
                b->setColor(QColor(Qt::transparent));
            panel->keyButtons()[0]->setColor(kKey);
            ui.vDropValue->setValues(0, 60);
            emit ui.vDropValue->valueChanged(0, 60);
            ui.vDecontame->setIntValue(100);
            emit ui.vDecontame->valueChanged(100);
            ASSERT_TRUE(waitIdle(*panel));
            ui.btnBox->button(QDialogButtonBox::Ok)->click();
            keyed = true;
            QTest::mouseClick(window->btnOK, Qt::LeftButton);
            if (window->isVisible())
                window->close();
        }
    }
    QTimer timer_;
};

} // namespace

TEST(ChromaKeyEndToEnd, DiscOnGreenComesBackCutOutWithRecoveredRim)
{
    const Scene scene = makeScene();
    ChromaUser user;
    HostSim::HostOptions options;
    options.image = scene.image;
    const HostSim::HostReport report = EndToEnd::run(options, Orvik::MainWindow::pluginHooks());
    ASSERT_TRUE(user.keyed);
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 0u);
    ASSERT_TRUE(report.image);

    auto sample = [&](int id, int x, int y) {
        std::uint16_t v = 0;
        std::memcpy(&v, &report.image->channels.at(id)[(std::size_t(y) * kW + x) * 2], 2);
        return v;
    };
    const double bound = 1.0 - kH60 / kD;
    double sum = 0.0, worst = 0.0;
    int rim = 0;
    std::vector<std::uint16_t> rimRgb;
    std::vector<double> rimAlpha;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double a = discAlpha(x, y);
            const std::uint16_t got = sample(HostSim::kHostAlpha, x, y);
            if (a == 0.0) {
                ASSERT_EQ(got, 0) << x << "," << y;
            } else if (a == 1.0) {
                ASSERT_EQ(got, 65535) << x << "," << y;
            } else {
                // The ramp gives min(1, a D / h): within 1 - h / D of a.
                const double err = std::abs(got / 65535.0 - a);
                sum += err;
                worst = std::max(worst, err);
                ++rim;
                if (got / 65535.0 >= 0.2) {
                    for (int id : {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue})
                        rimRgb.push_back(sample(id, x, y));
                    rimAlpha.push_back(got / 65535.0);
                }
            }
        }
    ASSERT_GT(rim, 1000);
    EXPECT_LE(sum / rim, bound / 2 + 1.0 / 255);
    EXPECT_LE(worst, bound + 2.0 / 255);
    std::printf("rim %d pixels: mean error %.5f, worst %.5f (bounds %.5f, %.5f)\n", rim, sum / rim, worst,
                bound / 2 + 1.0 / 255, bound + 2.0 / 255);

    // Edges Recovery 100: the rim returns to K + (h / D)(F - K).
    const double t = kH60 / kD;
    const Lab want{scene.key.l + t * (scene.fore.l - scene.key.l), scene.key.a + t * (scene.fore.a - scene.key.a),
                   scene.key.b + t * (scene.fore.b - scene.key.b)};
    const std::vector<std::uint16_t> lab = EndToEnd::toLab(rimRgb, int(rimAlpha.size()), 1);
    double worstDe = 0.0;
    for (std::size_t i = 0; i < rimAlpha.size(); ++i)
        worstDe = std::max(worstDe, deltaE({double(lab[i * 3]), double(lab[i * 3 + 1]), double(lab[i * 3 + 2])}, want));
    EXPECT_LE(worstDe, 1.0);
    std::printf("recovered rim: %zu pixels, worst delta E %.3f\n", rimAlpha.size(), worstDe);
}
