#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QToolButton;

namespace Orvik {
class SettingsGroupRW;
}
namespace Orvik::DataStorage {
class ColorExchange;
}

namespace Orvik::GUI {

class SplitViewTarget;

// Three tool-bar buttons over the image window: a menu of view modes (tabs,
// or two views side by side or stacked, two variants each), a swap of the
// two views and a menu of canvas colours (white, the style's gray, black,
// a custom colour). Follows the window's mode and keeps mode, swap and
// colour in the settings.
class SplitPanel : public QObject {
    Q_OBJECT

public:
    explicit SplitPanel(QObject* parent = nullptr);
    ~SplitPanel() override;

    // The panel keeps the target; settingsGroup is a sub-path of the run's
    // settings group (empty: its root).
    void init(QWidget* toolBar, std::shared_ptr<SplitViewTarget> target, const QString& settingsGroup = QString());

    // Where the settings are read and written; by default the run's group
    // of the application (with init's sub-path). Null from the opener: the
    // panel keeps its state and saves nothing.
    using SettingsOpener = std::function<std::unique_ptr<SettingsGroupRW>()>;
    void setSettingsOpener(SettingsOpener opener) { m_openSettings = std::move(opener); }
    void loadSettings();
    void saveSettings();
    void setCustomColor(const QColor& color);
    QColor customColor() const { return m_customColor; }
    QColor grayColor() const { return m_grayColor; }

    QToolButton* modeButton() const { return m_modeButton; }
    QToolButton* swapButton() const { return m_swapButton; }
    QToolButton* backgroundButton() const { return m_backgroundButton; }
    QMenu* modeMenu() const { return m_modeMenu; }
    QMenu* colorMenu() const { return m_colorMenu; }
    // Mode buttons by their settings number 1..5; colour buttons 1..4.
    QToolButton* modeButtonNumber(int n) const;
    QToolButton* colorButtonNumber(int n) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void customColorMenuExec(QPoint pt);
    // Where the colour dialog answers.
    void onColorSelected(Orvik::DataStorage::ColorExchange color);

private slots:
    void setSplitMode();
    void splitModeChanged(int mode);
    void splitDirectionChanged(int dir);
    void menuExec();
    void Retranslate();

private:
    void buildMenus(QWidget* toolBar);
    QToolButton* menuButton(QWidget* row, const char* iconName, bool checkable);
    QToolButton* buttonFor(int mode, int dir) const;
    void followWindow(int mode, int dir);
    void applyColorButton(QToolButton* button);
    void applyModeButton(QToolButton* button);
    void refreshCustomButton();
    bool runColorDialog();
    QToolButton* checkedColorButton() const;
    QToolButton* checkedModeButton() const;
    std::unique_ptr<SettingsGroupRW> openSettings() const;

    std::shared_ptr<SplitViewTarget> m_window;
    QString m_settingsGroup;
    QToolButton* m_modeButton = nullptr;
    QToolButton* m_swapButton = nullptr;
    QToolButton* m_backgroundButton = nullptr;
    QMenu* m_modeMenu = nullptr;
    QMenu* m_colorMenu = nullptr;
    QToolButton* m_tabsButton = nullptr;
    QToolButton* m_vert1Button = nullptr;
    QToolButton* m_vert2Button = nullptr;
    QToolButton* m_hor1Button = nullptr;
    QToolButton* m_hor2Button = nullptr;
    QToolButton* m_whiteButton = nullptr;
    QToolButton* m_grayButton = nullptr;
    QToolButton* m_blackButton = nullptr;
    QToolButton* m_customButton = nullptr;
    QColor m_grayColor;
    QColor m_customColor;
    bool m_dialogAnswered = false;
    SettingsOpener m_openSettings;
};

} // namespace Orvik::GUI
