#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace Orvik::GUI {

// Runs the box's height between collapsed and expanded.
class cAnimationHelper : public QVariantAnimation {
    Q_OBJECT

public:
    explicit cAnimationHelper(QObject* parent);

protected:
    void updateCurrentValue(const QVariant& value) override;
};

// The header row; its colours follow the style's roll-up roles.
class RollupHeaderWidget : public QWidget {
    Q_OBJECT

public:
    explicit RollupHeaderWidget(QWidget* parent);
    void applyPalette();

protected:
    bool event(QEvent* e) override;
};

// A collapsible panel: a bold caption with an expander over one content
// widget. A widget created with the box as parent becomes its content,
// replacing (and deleting) the previous one.
class RollupBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit RollupBox(QWidget* parent = nullptr);

    void setContent(QWidget* widget, bool deleteOld);
    QWidget* contentWidget() const { return content; }
    bool isExpanded() const { return expanded; }
    void setAnimated(bool on) { animated = on; }
    bool isAnimated() const { return animated; }
    QString text() const;
    void setText(const QString& text);
    int expandedHeight() const;
    void setBoxHeight(int h);

    cAnimationHelper* animationHelper() const { return animation; }
    QWidget* headerWidget() const;
    QToolButton* expanderButton() const { return expander; }
    QToolButton* menuToolButton() const { return menuButton; }

public slots:
    void setChecked(bool checked);
    void doExpand(bool val, bool animate = true);
    void doRollup(bool val, bool animate = true) { doExpand(!val, animate); }

signals:
    void CheckClicked(bool flag);
    void expandChanged(bool val, bool animate);
    void expandClicked(bool val);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void childEvent(QChildEvent* e) override;

private slots:
    void OnExpandToggled(bool on);

private:
    int collapsedHeight() const;
    bool animationRunning() const;
    void fitContent();

    cAnimationHelper* animation = nullptr;
    QLabel* title = nullptr;
    QToolButton* expander = nullptr;
    QToolButton* menuButton = nullptr;
    RollupHeaderWidget* header = nullptr;
    QWidget* body = nullptr;
    QPointer<QWidget> content;
    QCheckBox* checkBox = nullptr;
    bool expanded = false;
    bool animated = true;
    bool busy = true;
};

} // namespace Orvik::GUI
