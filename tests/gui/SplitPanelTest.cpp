#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "color/ColorExchange.h"
#include "gui/SplitPanel.h"
#include "gui/SplitViewTarget.h"
#include "gui/widgets/ColorDialogHook.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

using Orvik::GUI::SplitPanel;

namespace {

// The image window as the panel sees it; it records what it is told.
class FakeSplitWindow : public QObject, public Orvik::GUI::SplitViewTarget {
    Q_OBJECT

public:
    int mode = 0, dir = 1;
    bool swapped = false;
    QColor background = Qt::white;
    QWidget widget;

    QObject* signalSource() override { return this; }
    QWidget* window() override { return &widget; }
    int splitMode() const override { return mode; }
    int splitDirection() const override { return dir; }
    bool isSwapped() const override { return swapped; }
    // Announces the change as the image window does.
    void setSplitMode(int m, int d) override
    {
        const bool sameMode = m == mode;
        mode = m;
        dir = d;
        if (sameMode)
            emit SplitDirectionChanged(d);
        else
            emit SplitModeChanged(m);
    }
    void setSwapped(bool s) override { swapped = s; }
    QColor backgroundColor() const override { return background; }
    void setBackgroundColor(const QColor& c) override { background = c; }


signals:
    void SplitModeChanged(int mode);
    void SplitDirectionChanged(int dir);
};

std::optional<QColor> g_dialogAnswer;

void answeringDialog(const Orvik::DataStorage::ColorExchange&, QObject* requester, const QString&)
{
    if (g_dialogAnswer)
        QMetaObject::invokeMethod(requester, "onColorSelected", Qt::DirectConnection,
                                  Q_ARG(Orvik::DataStorage::ColorExchange,
                                        Orvik::DataStorage::ColorExchange(*g_dialogAnswer)));
}

// A panel over a fake window in a tool bar, its settings in a group of its own.
struct PanelFixture {
    QWidget toolBar;
    std::shared_ptr<FakeSplitWindow> window = std::make_shared<FakeSplitWindow>();
    SplitPanel panel;
    QString group;
    Orvik::GUI::ColorDialogRunner savedHook = Orvik::GUI::colorDialogHook;

    explicit PanelFixture(const char* name, std::initializer_list<std::pair<const char*, QVariant>> stored = {})
        : group(QStringLiteral("SplitPanelTest/") + QLatin1String(name))
    {
        auto settings = OrvikApplication::instance()->settingsGroup(group);
        for (const auto& [key, value] : stored)
            settings.setValue(QLatin1String(key), value);
        new QHBoxLayout(&toolBar);
        panel.init(&toolBar, window, group);
        Orvik::GUI::colorDialogHook = &answeringDialog;
        g_dialogAnswer.reset();
    }
    ~PanelFixture() { Orvik::GUI::colorDialogHook = savedHook; }
    QVariant stored(const char* key) const
    {
        return OrvikApplication::instance()->settingsGroup(group).value(QLatin1String(key));
    }
    // The pictures the buttons show; each is drawn, so none is null.
    qint64 iconKey(QToolButton* b) const
    {
        const QPixmap p = b->icon().pixmap(16, 16);
        EXPECT_FALSE(p.isNull()) << b->objectName().toStdString();
        return p.cacheKey();
    }
};

} // namespace

TEST(SplitPanel, StoredStateReachesTheWindow)
{
    {
        PanelFixture f("defaults");
        f.panel.loadSettings();
        EXPECT_EQ(f.window->mode, 1);
        EXPECT_EQ(f.window->dir, 1); // the window's own direction
        EXPECT_FALSE(f.window->swapped);
        EXPECT_EQ(f.window->background, f.panel.grayColor());
        EXPECT_TRUE(f.panel.colorButtonNumber(2)->isChecked());
    }
    {
        PanelFixture f("hor1", {{"splitModeNum", 4}, {"splitSwapped", true}});
        f.panel.loadSettings();
        EXPECT_EQ(f.window->mode, 2);
        EXPECT_EQ(f.window->dir, 1);
        EXPECT_TRUE(f.window->swapped);
        EXPECT_TRUE(f.panel.modeButtonNumber(4)->isChecked());
    }
    {
        PanelFixture f("custom", {{"splitColored", 4}, {"splitCustomColor", 0xFF1C0C58u}});
        f.panel.loadSettings();
        EXPECT_EQ(f.window->background, QColor(28, 12, 88));
        EXPECT_EQ(f.panel.backgroundButton()->palette().color(QPalette::Window), QColor(28, 12, 88));
        EXPECT_EQ(f.iconKey(f.panel.backgroundButton()), f.iconKey(f.panel.colorButtonNumber(4)));
    }
    // The other stored backgrounds: 1 white, 3 black.
    for (const auto& [number, colour] : {std::pair<int, QColor>{1, Qt::white}, {3, Qt::black}}) {
        PanelFixture f(number == 1 ? "white" : "black", {{"splitColored", number}});
        f.panel.loadSettings();
        EXPECT_EQ(f.window->background, colour) << number;
        EXPECT_TRUE(f.panel.colorButtonNumber(number)->isChecked()) << number;
    }
}

TEST(SplitPanel, ButtonsDriveTheWindow)
{
    PanelFixture f("buttons");
    f.panel.loadSettings();
    for (int n = 1; n <= 5; ++n)
        f.iconKey(f.panel.modeButtonNumber(n));
    for (int n = 1; n <= 4; ++n)
        f.iconKey(f.panel.colorButtonNumber(n));
    f.iconKey(f.panel.swapButton());
    f.window->mode = 0;
    f.panel.swapButton()->click();
    EXPECT_FALSE(f.window->swapped); // one view: nothing to swap
    f.panel.modeButtonNumber(3)->click();
    EXPECT_EQ(f.window->mode, 3);
    EXPECT_EQ(f.window->dir, 0);
    EXPECT_EQ(f.iconKey(f.panel.modeButton()), f.iconKey(f.panel.modeButtonNumber(3)));
    f.panel.swapButton()->click();
    EXPECT_TRUE(f.window->swapped);
    f.panel.colorButtonNumber(3)->click();
    EXPECT_EQ(f.window->background, QColor(Qt::black));
    f.panel.colorButtonNumber(1)->click();
    EXPECT_EQ(f.window->background, QColor(Qt::white));
    f.panel.colorButtonNumber(2)->click();
    EXPECT_EQ(f.window->background, f.panel.grayColor());
}

TEST(SplitPanel, ACancelledDialogKeepsTheColour)
{
    PanelFixture f("dialog");
    f.panel.loadSettings();
    f.panel.colorButtonNumber(3)->click(); // black
    const QColor before = f.panel.customColor();
    f.panel.colorButtonNumber(4)->click(); // cancelled
    EXPECT_EQ(f.panel.customColor(), before);
    EXPECT_EQ(f.window->background, QColor(Qt::black));
    EXPECT_TRUE(f.panel.colorButtonNumber(3)->isChecked());
    g_dialogAnswer = QColor(10, 200, 30);
    f.panel.colorButtonNumber(4)->click();
    EXPECT_EQ(f.panel.customColor(), QColor(10, 200, 30));
    EXPECT_EQ(f.window->background, QColor(10, 200, 30));
    EXPECT_TRUE(f.panel.colorButtonNumber(4)->isChecked());
}

// Cancelled, the dialog leaves the button of the canvas's colour checked,
// whichever of the three plain colours it is.
TEST(SplitPanel, ACancelledDialogRechecksThePlainColoursButton)
{
    PanelFixture f("recheck");
    f.panel.loadSettings();
    for (const int number : {1, 2, 3}) {
        f.panel.colorButtonNumber(number)->click();
        f.panel.colorButtonNumber(4)->click(); // cancelled
        EXPECT_TRUE(f.panel.colorButtonNumber(number)->isChecked()) << number;
        EXPECT_FALSE(f.panel.colorButtonNumber(4)->isChecked()) << number;
    }
}

// A right press clicks the tool bar's buttons; on the custom colour it opens
// the small menu: set the custom colour, reset it, or run the dialog.
TEST(SplitPanel, RightPressClicksOrOpensTheCustomColourMenu)
{
    PanelFixture f("rightpress", {{"splitCustomColor", 0xFF323C46u}});
    f.panel.loadSettings();
    const auto rightPress = [](QToolButton* b) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(b->mapToGlobal(QPoint(2, 2))),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(b, &press);
    };
    // Picks the entry of that text from the menu once it is up.
    const auto choose = [](const char* text) {
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String(text))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    // On the tool bar's background button it opens the colour menu, as a click does.
    QWidget* opened = nullptr;
    QTimer::singleShot(0, [&opened] {
        opened = QApplication::activePopupWidget();
        if (opened)
            opened->close();
    });
    rightPress(f.panel.backgroundButton());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, f.panel.colorButtonNumber(1)->window());

    choose("Set custom color");
    rightPress(f.panel.colorButtonNumber(4));
    EXPECT_TRUE(f.panel.colorButtonNumber(4)->isChecked());
    EXPECT_EQ(f.window->background, QColor(0x32, 0x3C, 0x46));

    choose("Reset to default");
    rightPress(f.panel.colorButtonNumber(4));
    EXPECT_EQ(f.panel.customColor(), QColor(28, 12, 88));
    EXPECT_EQ(f.window->background, QColor(28, 12, 88));

    g_dialogAnswer = QColor(1, 2, 3);
    choose("Run color dialog");
    rightPress(f.panel.colorButtonNumber(4));
    EXPECT_EQ(f.panel.customColor(), QColor(1, 2, 3));
    EXPECT_EQ(f.window->background, QColor(1, 2, 3));
}

// The tool bar's mode button opens its menu two pixels right of its top-right pixel.
TEST(SplitPanel, TheModeMenuOpensBesideItsButton)
{
    PanelFixture f("menupos");
    f.panel.loadSettings();
    f.toolBar.show();
    QToolButton* b = f.panel.modeButton();
    QPoint at(-1, -1);
    QWidget* opened = nullptr;
    QTimer::singleShot(0, [&] {
        opened = QApplication::activePopupWidget();
        if (opened) {
            at = opened->pos();
            opened->close();
        }
    });
    b->click();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, f.panel.modeButtonNumber(1)->window());
    EXPECT_EQ(at, b->mapToGlobal(QPoint(b->width() - 1, 0)) + QPoint(2, 0));
}

// A style change gives the tool bar's buttons the checked entries' pictures again.
TEST(SplitPanel, AStyleChangeShowsTheCheckedEntriesAgain)
{
    PanelFixture f("restyle");
    f.panel.loadSettings();
    f.panel.modeButtonNumber(3)->click();
    f.panel.colorButtonNumber(3)->click();
    for (QToolButton* b : {f.panel.modeButton(), f.panel.backgroundButton()}) {
        b->setIcon(QIcon());
        QEvent change(QEvent::StyleChange);
        QApplication::sendEvent(b, &change);
    }
    EXPECT_EQ(f.iconKey(f.panel.modeButton()), f.iconKey(f.panel.modeButtonNumber(3)));
    EXPECT_EQ(f.iconKey(f.panel.backgroundButton()), f.iconKey(f.panel.colorButtonNumber(3)));
}

TEST(SplitPanel, FollowsTheWindowAndSavesItsState)
{
    PanelFixture f("follow");
    f.panel.loadSettings();
    f.window->setSplitMode(3, 1); // the window changing its mode by itself
    EXPECT_TRUE(f.panel.modeButtonNumber(5)->isChecked());
    EXPECT_EQ(f.iconKey(f.panel.modeButton()), f.iconKey(f.panel.modeButtonNumber(5)));
    f.window->swapped = true;
    f.panel.saveSettings();
    EXPECT_EQ(f.stored("splitModeNum").toInt(), 5);
    EXPECT_TRUE(f.stored("splitSwapped").toBool());
    EXPECT_EQ(f.stored("splitColored").toInt(), 2);
    EXPECT_EQ(f.stored("splitCustomColor").toUInt(), 0xFF1C0C58u);
}

// Before any stored state, the menu checks the button of the window's own
// mode and direction, and the tool bar's button shows its picture.
TEST(SplitPanel, StartsOnTheWindowsOwnMode)
{
    const struct {
        int mode, dir, number;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {2, 1, 4}, {3, 1, 5}};
    for (const auto& c : cases) {
        QWidget toolBar;
        new QHBoxLayout(&toolBar);
        auto window = std::make_shared<FakeSplitWindow>();
        window->mode = c.mode;
        window->dir = c.dir;
        SplitPanel panel;
        panel.init(&toolBar, window, QStringLiteral("SplitPanelTest/start"));
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(panel.modeButtonNumber(n)->isChecked(), n == c.number) << c.mode << "," << c.dir << ": " << n;
        const QPixmap shown = panel.modeButton()->icon().pixmap(16, 16);
        ASSERT_FALSE(shown.isNull()) << c.mode << "," << c.dir;
        EXPECT_EQ(shown.cacheKey(), panel.modeButtonNumber(c.number)->icon().pixmap(16, 16).cacheKey());
    }
}

// A chosen custom colour is saved as colour 4 with its value, and comes back
// from the settings; its menu button is filled with it.
TEST(SplitPanel, TheCustomColourIsSavedAndFillsItsButton)
{
    {
        PanelFixture f("customsave");
        f.panel.loadSettings();
        g_dialogAnswer = QColor(10, 200, 30);
        f.panel.colorButtonNumber(4)->click();
        f.panel.saveSettings();
        EXPECT_EQ(f.stored("splitColored").toInt(), 4);
        EXPECT_EQ(f.stored("splitCustomColor").toUInt(), 0xFF0AC81Eu);
    }
    PanelFixture f("customsave");
    f.panel.loadSettings();
    EXPECT_TRUE(f.panel.colorButtonNumber(4)->isChecked());
    EXPECT_EQ(f.window->background, QColor(10, 200, 30));
    // In its menu row the button shows the colour over the row's own background.
    QToolButton* custom = f.panel.colorButtonNumber(4);
    const QImage row = custom->parentWidget()->grab().toImage();
    EXPECT_EQ(row.pixelColor(custom->geometry().topLeft() + QPoint(1, 1)), QColor(10, 200, 30));
}

#include "SplitPanelTest.moc"
