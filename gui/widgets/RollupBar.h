#pragma once

#include <QBrush>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QToolButton;

namespace Orvik::GUI {

// Docks one widget along an edge of its parent and rolls it up into an arrow
// button. While rolled up, resting the mouse on the bar for 250 ms shows the
// widget in a frameless pop-up beside the bar; leaving for 350 ms hides it.
class RollupBar : public QWidget {
    Q_OBJECT

public:
    // Edges: 1 left, 2 right, 4 top, 8 bottom; 0 none.
    RollupBar(QWidget* parent, int area, QWidget* content);
    ~RollupBar() override;

    void setArea(int area);
    int dockArea() const { return area; }
    void setContent(QWidget* widget);
    QWidget* contentWidget() const { return content; }
    void setRollupEnabled(bool on);
    bool isRollupEnabled() const { return rollupEnabled; }
    void setExpanded(bool on);
    bool isExpanded() const { return expanded; }
    void setExternalButtons(QAbstractButton* a, QAbstractButton* b);
    void setBackgroundBrushes(const QBrush& expandedBrush, const QBrush& collapsedBrush);
    void updateButtonBackground();
    void setRollupIcon(QAbstractButton* button, bool expandedState);
    void updateIcons();

    QWidget* popupWidget() const { return popup; }
    QToolButton* rollupButton() const { return rollupBtn; }
    QTimer* showTimerForTest() { return &showTimer; }
    QTimer* hideTimerForTest() { return &hideTimer; }

    // Mouse entries still to swallow after a roll-up by the bar's own button.
    static int enterSuppressCount;

public slots:
    void showPopup();
    void hidePopup();

signals:
    void expandChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;

protected slots:
    void my_rollupBtn_clicked();

private:
    void leaveTest();
    void updateExternalVisibility();
    QBoxLayout* barLayout() const;
    QBoxLayout* popupLayout() const;

    int area = 0;
    QWidget* content = nullptr;
    QWidget* popup = nullptr;
    QToolButton* rollupBtn = nullptr;
    bool expanded = true;
    bool rollupEnabled = true;
    QBrush brushExpanded;
    QBrush brushCollapsed;
    bool hasExternalButtons = false;
    QAbstractButton* externalButton1 = nullptr;
    QAbstractButton* externalButton2 = nullptr;
    QTimer showTimer;
    QTimer hideTimer;
};

} // namespace Orvik::GUI
