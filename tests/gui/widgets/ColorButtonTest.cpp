#include "gui/widgets/ColorButton.h"

#include "color/ColorExchange.h"
#include "gui/style/StyleOptions.h"
#include "gui/widgets/ColorDialogHook.h"

#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {
// What the last dialog request contained, and how many there were. The answer stays in place for
// later requests until it is replaced or the log is reset.
struct ButtonHookLog {
    int calls = 0;
    QObject* requester = nullptr;
    QColor initial;
    QString title;
    // What the recorded "dialog" answers, if anything.
    std::optional<Orvik::DataStorage::ColorExchange> answer;
};
// Global because the hook is set to a plain function, which has no object of its own to write to.
ButtonHookLog g_buttonHook;

// Answers by slot name over a direct connection, so the button has its new colour before
// showDialog returns and the test can read it on the next line.
void recordButtonDialog(const Orvik::DataStorage::ColorExchange& initial, QObject* requester, const QString& title)
{
    ++g_buttonHook.calls;
    g_buttonHook.requester = requester;
    g_buttonHook.initial = initial.toQColor();
    g_buttonHook.title = title;
    if (g_buttonHook.answer)
        QMetaObject::invokeMethod(requester, "onColorSelected", Qt::DirectConnection,
                                  Q_ARG(Orvik::DataStorage::ColorExchange, *g_buttonHook.answer));
}

// Installs the recording runner for one test.
struct RecordedButtonHook {
    RecordedButtonHook()
    {
        // Clears counts and, above all, an answer left by an earlier test, which would otherwise
        // change this test's button.
        g_buttonHook = ButtonHookLog();
        saved = Orvik::GUI::colorDialogHook;
        Orvik::GUI::colorDialogHook = &recordButtonDialog;
    }
    ~RecordedButtonHook() { Orvik::GUI::colorDialogHook = saved; }
    Orvik::GUI::ColorDialogRunner saved;
};

// Records swatch drawings instead of painting them. Everything else goes on to the Fusion base
// style, including a swatch element whose option is not a colour button option.
class ButtonRecordingStyle : public QProxyStyle {
public:
    ButtonRecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (const auto* button = Orvik::Style::colorButtonOption(opt); ce == Orvik::Style::CE_ColorButtonSwatch && button) {
            seen = *button;
            ++draws;
            return;
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }
    // Mutable because drawControl is const.
    mutable Orvik::Style::StyleOptionColorButton seen;
    mutable int draws = 0;
};
} // namespace

TEST(ColorButton, SameColourTwiceSignalsOnce)
{
    colorButton button;
    QSignalSpy spy(&button, &colorButton::valueChanged);
    button.setColor(QColor(10, 20, 30));
    button.setColor(QColor(10, 20, 30));
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the packed ARGB value as a signed int; 10, 20, 30 are 0A, 14, 1E behind a
    // full alpha of FF. The cast avoids comparing a negative number.
    EXPECT_EQ(quint32(spy.at(0).at(0).toInt()), 0xFF0A141Eu);
}

TEST(ColorButton, PackedColourKeepsAlphaOnlyWhenClearingIsAllowed)
{
    for (bool allowClear : {false, true}) {
        colorButton button;
        button.setAllowClear(allowClear);
        // The alpha byte 0x80 is 128. It survives with clearing allowed and becomes 255 otherwise.
        button.setColor(int(0x80FF0000u));
        EXPECT_EQ(button.color(), QColor(255, 0, 0, allowClear ? 128 : 255)) << allowClear;
    }
}

TEST(ColorButton, DialogModesDecideWhatOpensTheDialog)
{
    RecordedButtonHook hook;
    // mode, dialogs after a click, dialogs after a double click
    const int cases[][3] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}};
    for (const auto& c : cases) {
        colorButton button;
        button.resize(24, 24);
        button.show();
        button.setDialogMode(c[0]);
        g_buttonHook.calls = 0;
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(g_buttonHook.calls, c[1]) << "mode " << c[0];
        // The single click may have counted a dialog in mode 0, so the count starts again for the
        // double click.
        g_buttonHook.calls = 0;
        QSignalSpy doubleClicks(&button, &colorButton::mouseDblClickEvent);
        QTest::mouseDClick(&button, Qt::LeftButton);
        EXPECT_EQ(g_buttonHook.calls, c[2]) << "mode " << c[0];
        // The double click is reported in all three modes, including those where it opens no
        // dialog.
        EXPECT_EQ(doubleClicks.count(), 1);
    }
    colorButton button;
    button.setColor(QColor(1, 2, 3));
    button.showDialog();
    EXPECT_EQ(g_buttonHook.requester, &button);
    EXPECT_EQ(g_buttonHook.initial, QColor(1, 2, 3));
    EXPECT_EQ(g_buttonHook.title, QStringLiteral("Select Color"));
}

TEST(ColorButton, DisabledOpensNothing)
{
    RecordedButtonHook hook;
    colorButton button;
    button.setEnabled(false);
    button.showDialog();
    EXPECT_EQ(g_buttonHook.calls, 0);
}

TEST(ColorButton, DialogAnswerSetsTheColourButTransparentBlackIsIgnored)
{
    RecordedButtonHook hook;
    colorButton button;
    button.setColor(QColor(1, 2, 3));
    Orvik::DataStorage::ColorExchange transparentBlack(Orvik::DataStorage::ColorSpace_RGB);
    // Entry 3 is the alpha; at 0 the answer is treated as no choice and the old colour stays.
    transparentBlack.values[3] = 0;
    g_buttonHook.answer = transparentBlack;
    button.showDialog();
    EXPECT_EQ(button.color(), QColor(1, 2, 3));
    g_buttonHook.answer = Orvik::DataStorage::ColorExchange(QColor(200, 100, 50));
    button.showDialog();
    EXPECT_EQ(button.color(), QColor(200, 100, 50));
}

TEST(ColorButton, RightClickClearsWhenAllowed)
{
    for (bool allowClear : {false, true}) {
        colorButton button;
        // Mode 2 opens no dialog on clicks, which matters because this test installs no recording
        // hook.
        button.setDialogMode(2);
        button.setAllowClear(allowClear);
        button.setColor(QColor(9, 9, 9));
        button.show();
        QTest::mouseClick(&button, Qt::RightButton);
        EXPECT_EQ(button.color(), allowClear ? QColor(0, 0, 0, 0) : QColor(9, 9, 9)) << allowClear;
    }
}

TEST(ColorButton, StyleDrawsItFromItsOptionUnlessPlain)
{
    // Declared before the button so that it outlives it: setStyle does not take ownership.
    ButtonRecordingStyle style;
    colorButton button;
    button.setStyle(&style);
    button.resize(30, 20);
    button.setColor(QColor(40, 50, 60));
    button.setAnimation(true);
    // Grabbing paints at once, so the draw count can be checked without running the event loop.
    button.grab();
    ASSERT_EQ(style.draws, 1);
    EXPECT_EQ(style.seen.color, QColor(40, 50, 60)); // the identity screen transform
    EXPECT_TRUE(style.seen.animated);
    EXPECT_TRUE(style.seen.framed);
    EXPECT_EQ(style.seen.hasColor, 1);
    EXPECT_EQ(style.seen.swatch, QRect(0, 0, 30, 20));

    button.setPlainLook(true);
    const QImage plain = button.grab().toImage();
    // The count is still 1, so the plain look painted without asking the style for a swatch.
    EXPECT_EQ(style.draws, 1);
    EXPECT_EQ(plain.pixelColor(15, 10), QColor(40, 50, 60));
    // An invalid colour keeps the last display colour; the plain look cross-hatches.
    button.setColor(QColor());
    EXPECT_EQ(button.displayColor(), QColor(40, 50, 60));
    button.setStyle(nullptr);
}
