/*
 * Checks a tab button and a tool button style by painting them into a pixmap. grab() forces the
 * paint, and a recording style or icon engine planted beforehand keeps what was asked of it. The
 * checks then read those records and, for the icon, single pixels of the picture.
 */
#include "WidgetTestSupport.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/OrvikStyledPushBTab.h"
#include "gui/widgets/OrvikToolButtonStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(OrvikStyledPushBTab, HandsTheStyleItsTabRecord)
{
    // Declared before the tab so that it outlives it: QWidget::setStyle does not take ownership.
    RecordingStyle style;
    OrvikStyledPushBTab tab;
    tab.setStyle(&style);
    tab.setText(QStringLiteral("Before"));
    tab.setChecked(true);
    tab.resize(80, 20);
    tab.grab();
    ASSERT_TRUE(style.viewTab.has_value());
    EXPECT_EQ(style.viewTab->type, QStyleOption::SO_ToolButton);
    EXPECT_FALSE(style.viewTab->flag);
    EXPECT_TRUE(style.viewTab->checked);
    EXPECT_TRUE(style.viewTab->enabled);
    EXPECT_EQ(style.viewTab->text, QStringLiteral("Before"));
    // The record has a text member of its own that hides the inherited one. The label goes only
    // into the new member, and the inherited one stays empty.
    EXPECT_TRUE(style.viewTab->QStyleOptionToolButton::text.isEmpty());
    EXPECT_EQ(style.viewTab->rect, tab.rect());
}

TEST(OrvikStyledPushBTab, KeepsItsHeightAtEveryScale)
{
    OrvikStyledPushBTab tab;
    EXPECT_TRUE(tab.isCheckable());
    EXPECT_TRUE(tab.autoExclusive());
    EXPECT_TRUE(tab.isFlat());
    for (double factor : {1.0, 1.5, 2.0}) {
        Orvik::Style::scaleWidget(&tab, factor, false);
        EXPECT_EQ(tab.height(), OrvikStyledPushBTab::TabHeight) << factor;
        EXPECT_EQ(tab.maximumHeight(), OrvikStyledPushBTab::TabHeight) << factor;
    }
}

namespace {
// Records the modes its pixmaps were asked in.
class ModeRecordingEngine : public QIconEngine {
public:
    explicit ModeRecordingEngine(QList<QIcon::Mode>* modes) : m_modes(modes) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode mode, QIcon::State) override
    {
        m_modes->append(mode);
        p->fillRect(r, Qt::red);
    }
    // Goes through paint(), so a mode is recorded whether a pixmap is asked for or the icon is
    // painted directly.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    // Clones write to the same list, which must therefore outlive each copy of the icon.
    QIconEngine* clone() const override { return new ModeRecordingEngine(m_modes); }

private:
    QList<QIcon::Mode>* m_modes;
};
} // namespace

TEST(OrvikToolButtonStyle, DrawsTheBareIconInTheButtonsMode)
{
    OrvikToolButtonStyle style;
    QList<QIcon::Mode> modes;
    QToolButton button;
    button.setStyle(&style);
    button.setAutoRaise(true);
    button.setIcon(QIcon(new ModeRecordingEngine(&modes)));
    button.setIconSize(QSize(16, 16));
    button.resize(40, 40);
    const QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    button.grab();
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0], QIcon::Normal);
    EXPECT_EQ(modes[1], QIcon::Disabled);
    // The icon is centred and nothing but the icon is drawn.
    EXPECT_EQ(enabled.pixelColor(20, 20), QColor(Qt::red));
    // A 16 × 16 icon centred in 40 × 40 covers 12 … 27 each way, so (12, 12) is its first pixel
    // and (10, 10) lies outside.
    EXPECT_EQ(enabled.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_NE(enabled.pixelColor(10, 10), QColor(Qt::red));
}
