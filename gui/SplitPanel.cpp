#include "gui/SplitPanel.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "color/ColorExchange.h"
#include "gui/SplitViewTarget.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorDialogHook.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace Orvik::GUI {

namespace {

const QColor kDefaultCustom(28, 12, 88);
constexpr int kRoleGray = 119;

// The (mode, direction) a mode button asks for; direction -1 keeps the
// window's.
struct ModeEntry {
    const char* icon;
    int mode, dir;
};
constexpr ModeEntry kModes[5] = {{"splitmodes/split_tabs", 1, -1},
                                 {"splitmodes/split_vert1", 2, 0},
                                 {"splitmodes/split_vert2", 3, 0},
                                 {"splitmodes/split_hor1", 2, 1},
                                 {"splitmodes/split_hor2", 3, 1}};
constexpr const char* kColorIcons[4] = {"splitmodes/split_back_white", "splitmodes/split_back_gray",
                                        "splitmodes/split_back_black", "splitmodes/split_back_custom"};

void fillWith(QToolButton* button, const QColor& color)
{
    QPalette p = button->palette();
    p.setBrush(QPalette::All, QPalette::Window, color);
    p.setBrush(QPalette::All, QPalette::Button, color);
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

QToolButton* barButton(QWidget* toolBar)
{
    auto* b = new QToolButton(toolBar);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    if (auto* box = qobject_cast<QBoxLayout*>(toolBar->layout()))
        box->addWidget(b, 0, Qt::AlignCenter);
    else if (toolBar->layout())
        toolBar->layout()->addWidget(b);
    return b;
}

} // namespace

SplitPanel::SplitPanel(QObject* parent) : QObject(parent), m_customColor(kDefaultCustom) {}

SplitPanel::~SplitPanel() = default;

QToolButton* SplitPanel::modeButtonNumber(int n) const
{
    QToolButton* const buttons[5] = {m_tabsButton, m_vert1Button, m_vert2Button, m_hor1Button, m_hor2Button};
    return n >= 1 && n <= 5 ? buttons[n - 1] : nullptr;
}

QToolButton* SplitPanel::colorButtonNumber(int n) const
{
    QToolButton* const buttons[4] = {m_whiteButton, m_grayButton, m_blackButton, m_customButton};
    return n >= 1 && n <= 4 ? buttons[n - 1] : nullptr;
}

QToolButton* SplitPanel::menuButton(QWidget* row, const char* iconName, bool checkable)
{
    auto* b = new QToolButton(row);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(checkable);
    Style::setWidgetShape(b, iconName, "None");
    row->layout()->addWidget(b);
    row->layout()->setAlignment(b, Qt::AlignCenter);
    connect(b, &QToolButton::clicked, this, &SplitPanel::setSplitMode);
    return b;
}

void SplitPanel::buildMenus(QWidget* toolBar)
{
    m_grayColor = Style::color(kRoleGray, QColor(0x88, 0x88, 0x88));
    auto makeMenu = [&](QMenu*& menu, QToolButton** buttons, const char* const* icons, int count) {
        menu = new QMenu(toolBar);
        Style::setButtonShape(menu, "ToolType");
        auto* group = new QButtonGroup(menu);
        group->setExclusive(true);
        auto* row = new QWidget(menu);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        for (int i = 0; i < count; ++i) {
            buttons[i] = menuButton(row, icons[i], true);
            group->addButton(buttons[i]);
        }
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(row);
        menu->addAction(action);
    };
    QToolButton* modes[5];
    const char* modeIcons[5];
    for (int i = 0; i < 5; ++i)
        modeIcons[i] = kModes[i].icon;
    makeMenu(m_modeMenu, modes, modeIcons, 5);
    m_tabsButton = modes[0];
    m_vert1Button = modes[1];
    m_vert2Button = modes[2];
    m_hor1Button = modes[3];
    m_hor2Button = modes[4];
    buttonFor(m_window->splitMode(), m_window->splitDirection())->setChecked(true);
    connect(m_window->signalSource(), SIGNAL(SplitModeChanged(int)), this, SLOT(splitModeChanged(int)));
    connect(m_window->signalSource(), SIGNAL(SplitDirectionChanged(int)), this, SLOT(splitDirectionChanged(int)));

    QToolButton* colors[4];
    makeMenu(m_colorMenu, colors, kColorIcons, 4);
    m_whiteButton = colors[0];
    m_grayButton = colors[1];
    m_blackButton = colors[2];
    m_customButton = colors[3];
    m_grayButton->setChecked(true);
    refreshCustomButton();
    // Its right-click menu sets or resets the custom colour.
    m_customButton->installEventFilter(this);
}

void SplitPanel::init(QWidget* toolBar, std::shared_ptr<SplitViewTarget> target, const QString& settingsGroup)
{
    m_window = std::move(target);
    m_settingsGroup = settingsGroup;
    buildMenus(toolBar);
    m_modeButton = barButton(toolBar);
    m_swapButton = barButton(toolBar);
    m_backgroundButton = barButton(toolBar);
    Style::setButtonShape(m_modeButton, "None");
    Style::setButtonShape(m_backgroundButton, "None");
    applyModeButton(checkedModeButton());
    applyColorButton(checkedColorButton());
    Style::setWidgetShape(m_swapButton, "splitmodes/split_swap", "None");
    connect(m_swapButton, &QToolButton::clicked, this, &SplitPanel::setSplitMode);
    for (QToolButton* b : {m_modeButton, m_backgroundButton}) {
        connect(b, &QToolButton::clicked, this, &SplitPanel::menuExec);
        b->installEventFilter(this);
    }
    Retranslate();
    if (OrvikApplication* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &SplitPanel::Retranslate);
}

QToolButton* SplitPanel::buttonFor(int mode, int dir) const
{
    if (mode == 2)
        return dir == 1 ? m_hor1Button : m_vert1Button;
    if (mode == 3)
        return dir == 1 ? m_hor2Button : m_vert2Button;
    return m_tabsButton;
}

QToolButton* SplitPanel::checkedModeButton() const
{
    for (int n = 1; n <= 5; ++n)
        if (modeButtonNumber(n)->isChecked())
            return modeButtonNumber(n);
    return nullptr;
}

QToolButton* SplitPanel::checkedColorButton() const
{
    for (int n = 1; n <= 4; ++n)
        if (colorButtonNumber(n)->isChecked())
            return colorButtonNumber(n);
    return nullptr;
}

void SplitPanel::applyModeButton(QToolButton* button)
{
    if (button && m_modeButton)
        m_modeButton->setIcon(button->icon());
}

void SplitPanel::applyColorButton(QToolButton* button)
{
    if (!button || !m_backgroundButton)
        return;
    m_backgroundButton->setIcon(button->icon());
    m_backgroundButton->setPalette(button->palette());
    m_backgroundButton->setAutoFillBackground(true);
}

void SplitPanel::refreshCustomButton()
{
    if (m_customButton)
        fillWith(m_customButton, m_customColor);
}

void SplitPanel::setCustomColor(const QColor& color)
{
    m_customColor = color;
    refreshCustomButton();
    if (m_customButton && m_customButton->isChecked()) {
        applyColorButton(m_customButton);
        m_window->setBackgroundColor(m_customColor);
    }
}

void SplitPanel::onColorSelected(Orvik::DataStorage::ColorExchange color)
{
    m_dialogAnswered = true;
    setCustomColor(color.toQColor());
}

bool SplitPanel::runColorDialog()
{
    m_dialogAnswered = false;
    colorDialogHook(DataStorage::ColorExchange(m_customColor), this,
                    QCoreApplication::translate("ColorDialog", "Select Color"));
    return m_dialogAnswered;
}

void SplitPanel::setSplitMode()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button || (button->isCheckable() && !button->isChecked()))
        return;
    for (int n = 1; n <= 5; ++n) {
        if (button != modeButtonNumber(n))
            continue;
        const ModeEntry& e = kModes[n - 1];
        m_window->setSplitMode(e.mode, e.dir < 0 ? m_window->splitDirection() : e.dir);
        applyModeButton(button);
        m_modeMenu->hide();
        return;
    }
    if (button == m_swapButton) {
        if (m_window->splitMode() != 0)
            m_window->setSwapped(!m_window->isSwapped());
        return;
    }
    if (button == m_customButton) {
        if (!runColorDialog()) {
            // Cancelled: the button of the canvas's colour stays checked
            // and the menu stays open.
            const QColor now = m_window->backgroundColor();
            if (now == m_grayColor)
                m_grayButton->setChecked(true);
            else if (now == QColor(Qt::black))
                m_blackButton->setChecked(true);
            else if (now == QColor(Qt::white))
                m_whiteButton->setChecked(true);
            return;
        }
    } else if (button == m_whiteButton) {
        m_window->setBackgroundColor(Qt::white);
    } else if (button == m_grayButton) {
        m_window->setBackgroundColor(m_grayColor);
    } else if (button == m_blackButton) {
        m_window->setBackgroundColor(Qt::black);
    } else {
        return;
    }
    applyColorButton(button);
    m_colorMenu->hide();
}

void SplitPanel::followWindow(int mode, int dir)
{
    QToolButton* b = buttonFor(mode, dir);
    if (b->isChecked())
        return;
    b->setChecked(true);
    applyModeButton(b);
}

void SplitPanel::splitModeChanged(int)
{
    followWindow(m_window->splitMode(), m_window->splitDirection());
}

void SplitPanel::splitDirectionChanged(int dir)
{
    followWindow(m_window->splitMode(), dir);
}

void SplitPanel::menuExec()
{
    auto* b = qobject_cast<QToolButton*>(sender());
    QMenu* menu = b == m_modeButton ? m_modeMenu : b == m_backgroundButton ? m_colorMenu : nullptr;
    if (!menu)
        return;
    menu->exec(b->mapToGlobal(QPoint(b->width() - 1, 0)) + QPoint(2, 0));
}

void SplitPanel::Retranslate()
{
    if (!m_modeButton || !m_swapButton || !m_backgroundButton)
        return;
    m_modeButton->setToolTip(QCoreApplication::translate("SplitPanel", "To set a tab mode or anything split mode"));
    m_swapButton->setToolTip(QCoreApplication::translate("SplitPanel", "To swap views in split mode"));
    m_backgroundButton->setToolTip(QCoreApplication::translate("SplitPanel", "To set a color of view background"));
}

std::unique_ptr<SettingsGroupRW> SplitPanel::openSettings() const
{
    if (m_openSettings)
        return m_openSettings();
    if (OrvikApplication* app = OrvikApplication::instance())
        return std::make_unique<SettingsGroupRW>(app->settingsGroup(m_settingsGroup));
    return nullptr;
}

void SplitPanel::loadSettings()
{
    const std::unique_ptr<SettingsGroupRW> stored = openSettings();
    if (!stored || !m_window)
        return;
    const SettingsGroupRO& group = *stored;
    const int mode = group.value(QStringLiteral("splitModeNum"), 1).toInt();
    const bool swapped = group.value(QStringLiteral("splitSwapped"), false).toBool();
    const int colored = group.value(QStringLiteral("splitColored"), 2).toInt();
    m_customColor = QColor::fromRgba(group.value(QStringLiteral("splitCustomColor"), kDefaultCustom.rgba()).toUInt());
    refreshCustomButton();
    if (mode >= 2 && mode <= 5)
        m_window->setSplitMode(kModes[mode - 1].mode, kModes[mode - 1].dir);
    else
        m_window->setSplitMode(1, m_window->splitDirection());
    if (m_window->isSwapped() != swapped)
        m_window->setSwapped(swapped);
    if (colored == 4) {
        m_customButton->setChecked(true);
        setCustomColor(m_customColor);
        return;
    }
    if (colored == 2) {
        m_grayButton->setChecked(true);
        m_window->setBackgroundColor(m_grayColor);
    } else if (colored == 3) {
        m_blackButton->setChecked(true);
        m_window->setBackgroundColor(Qt::black);
    } else {
        m_whiteButton->setChecked(true);
        m_window->setBackgroundColor(Qt::white);
    }
    applyColorButton(checkedColorButton());
}

void SplitPanel::saveSettings()
{
    if (!m_modeMenu)
        return;
    const std::unique_ptr<SettingsGroupRW> stored = openSettings();
    if (!stored)
        return;
    SettingsGroupRW& group = *stored;
    auto numberOf = [](QToolButton* checked, auto lookup, int count) {
        for (int n = 1; n <= count; ++n)
            if (checked && lookup(n) == checked)
                return n;
        return -1;
    };
    group.setValue(QStringLiteral("splitModeNum"),
                   numberOf(checkedModeButton(), [this](int n) { return modeButtonNumber(n); }, 5));
    group.setValue(QStringLiteral("splitSwapped"), m_window->isSwapped());
    group.setValue(QStringLiteral("splitColored"),
                   numberOf(checkedColorButton(), [this](int n) { return colorButtonNumber(n); }, 4));
    group.setValue(QStringLiteral("splitCustomColor"), m_customColor.rgba());
}

bool SplitPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (button == m_customButton)
            customColorMenuExec(static_cast<QMouseEvent*>(event)->globalPos());
        else
            button->click();
        return true;
    }
    if (event->type() == QEvent::StyleChange) {
        if (button == m_modeButton) {
            applyModeButton(checkedModeButton());
            return true;
        }
        if (button == m_backgroundButton) {
            QToolButton* checked = checkedColorButton();
            if (!checked) {
                m_grayButton->setChecked(true);
                checked = m_grayButton;
            }
            applyColorButton(checked);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SplitPanel::customColorMenuExec(QPoint pt)
{
    QMenu menu;
    QAction* run = menu.addAction(QStringLiteral("Run color dialog"));
    QAction* set = menu.addAction(QStringLiteral("Set custom color"));
    QAction* reset = menu.addAction(QStringLiteral("Reset to default"));
    QAction* chosen = menu.exec(pt);
    if (chosen == run) {
        m_customButton->click();
    } else if (chosen == set) {
        m_customButton->setChecked(true);
        setCustomColor(m_customColor);
        m_colorMenu->hide();
    } else if (chosen == reset) {
        setCustomColor(kDefaultCustom);
    }
}

} // namespace Orvik::GUI
