#include "tools/base/ContextUiEvent.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHideEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Orvik::GUI::ContextUiEvent;

namespace {

// Records every answer of the filter.
struct AnswerLog {
    std::vector<bool> answers;
    void attach(ContextUiEvent& filter)
    {
        QObject::connect(&filter, &ContextUiEvent::accept, [this](bool ok) { answers.push_back(ok); });
    }
};

// A frameless window with the filter installed, as a tool's pop-up.
struct FilteredPopup {
    QObject statusSink;
    ContextUiEvent filter{&statusSink};
    QWidget popup{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    AnswerLog log;

    FilteredPopup()
    {
        popup.resize(200, 80);
        popup.installEventFilter(&filter);
        log.attach(filter);
    }

    // Whether the key went no further than the filter (seen with a KeyWitness).
    bool sendKey(int key, Qt::KeyboardModifiers mods)
    {
        sawKey = false;
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(&popup, &press);
        return !sawKey;
    }

    void deactivate()
    {
        QEvent e(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&popup, &e);
    }

    bool sawKey = false;
};

// Notes whether a key press reached the widget behind the filter.
class KeyWitness : public QObject {
public:
    explicit KeyWitness(bool* saw) : saw_(saw) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            *saw_ = true;
        return false;
    }

private:
    bool* saw_;
};

class StatusSink : public QObject {
public:
    QStringList tips;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::StatusTip)
            tips << static_cast<QStatusTipEvent*>(e)->tip();
        return QObject::event(e);
    }
};

class FrameRecordingStyle : public QProxyStyle {
public:
    std::vector<QRect> frames;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override
    {
        if (pe == PE_FrameMenu)
            const_cast<FrameRecordingStyle*>(this)->frames.push_back(opt->rect);
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
};

} // namespace

TEST(ContextUiEvent, KeysAnswerOnlyForEscReturnAndEnter)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int answer; // -1 none, 0 false, 1 true
        bool consumed;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 0, true},       {Qt::Key_Return, Qt::NoModifier, 1, true},
        {Qt::Key_Enter, Qt::NoModifier, 1, true},        {Qt::Key_Enter, Qt::KeypadModifier, 1, true},
        {Qt::Key_Return, Qt::ShiftModifier, -1, false},  {Qt::Key_Escape, Qt::ControlModifier, -1, false},
        {Qt::Key_Return, Qt::KeypadModifier, -1, false}, {Qt::Key_A, Qt::NoModifier, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(int(c.mods));
        FilteredPopup f;
        KeyWitness witness(&f.sawKey);
        // Installed first, so it runs after the filter under test.
        f.popup.removeEventFilter(&f.filter);
        f.popup.installEventFilter(&witness);
        f.popup.installEventFilter(&f.filter);
        const bool consumed = f.sendKey(c.key, c.mods);
        EXPECT_EQ(consumed, c.consumed);
        if (c.answer < 0) {
            EXPECT_TRUE(f.log.answers.empty());
            EXPECT_FALSE(f.filter.closed);
        } else {
            ASSERT_EQ(f.log.answers.size(), 1u);
            EXPECT_EQ(f.log.answers[0], c.answer == 1);
            EXPECT_TRUE(f.filter.closed);
        }
    }
}

TEST(ContextUiEvent, AnswersOncePerShowing)
{
    FilteredPopup f;
    f.popup.show();
    f.sendKey(Qt::Key_Escape, Qt::NoModifier);
    // The hide after Esc, a second key and a deactivation say nothing more.
    f.sendKey(Qt::Key_Return, Qt::NoModifier);
    f.deactivate();
    f.popup.hide();
    ASSERT_EQ(f.log.answers.size(), 1u);
    EXPECT_FALSE(f.log.answers[0]);

    // The owner clears the flag when it shows the pop-up again.
    f.filter.closed = false;
    f.popup.show();
    f.popup.hide();
    ASSERT_EQ(f.log.answers.size(), 2u);
    EXPECT_TRUE(f.log.answers[1]);
}

TEST(ContextUiEvent, HideAndDeactivationKeepTheChanges)
{
    FilteredPopup hidden;
    hidden.popup.show();
    hidden.popup.hide(); // as Qt does on a click outside a pop-up
    EXPECT_EQ(hidden.log.answers, std::vector<bool>{true});

    FilteredPopup left;
    left.popup.show();
    left.deactivate();
    EXPECT_EQ(left.log.answers, std::vector<bool>{true});

    // A pop-up not on screen is not ended by a deactivation.
    FilteredPopup invisible;
    invisible.deactivate();
    EXPECT_TRUE(invisible.log.answers.empty());
}

TEST(ContextUiEvent, ComboListInsideThePopupDoesNotEndIt)
{
    FilteredPopup f;
    auto* layout = new QVBoxLayout(&f.popup);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    layout->addWidget(combo);
    f.popup.show();
    combo->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    f.deactivate();
    EXPECT_TRUE(f.log.answers.empty());
    combo->hidePopup();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    f.deactivate();
    EXPECT_EQ(f.log.answers, std::vector<bool>{true});
}

TEST(ContextUiEvent, ForwardsStatusTipsAndPaintsTheMenuFrame)
{
    StatusSink sink;
    ContextUiEvent filter(&sink);
    FrameRecordingStyle style;
    QWidget popup(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    popup.setStyle(&style);
    popup.resize(210, 90);
    popup.installEventFilter(&filter);

    QStatusTipEvent tip(QStringLiteral("PEN_SIZE_PARAM_HINT"));
    QCoreApplication::sendEvent(&popup, &tip);
    EXPECT_EQ(sink.tips, QStringList{QStringLiteral("PEN_SIZE_PARAM_HINT")});

    popup.grab();
    ASSERT_FALSE(style.frames.empty());
    EXPECT_EQ(style.frames.back(), QRect(0, 0, 210, 90));
    popup.setStyle(nullptr);
}

TEST(ContextUiEvent, PopupPositionStaysInsideTheRightAndBottomEdges)
{
    const QRect screen(0, 0, 1920, 1080); // right 1919, bottom 1079
    const QSize size(200, 100);
    struct Case {
        QPoint cursor;
        QPoint expected;
    };
    const Case cases[] = {
        {{500, 400}, {498, 398}},    // room everywhere: 2 px up and left of the pointer
        {{1900, 400}, {1718, 398}},  // right edge: ends one pixel inside
        {{500, 1070}, {498, 978}},   // bottom edge
        {{1919, 1079}, {1718, 978}}, // the corner
        {{0, 0}, {-2, -2}},          // left and top edges are not tested
        {{1717, 400}, {1715, 398}},  // p.x + w + 1 = 1916: fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x());
        SCOPED_TRACE(c.cursor.y());
        EXPECT_EQ(Orvik::GUI::popupPosition(c.cursor, size, screen), c.expected);
    }
    // A screen that does not start at the origin.
    EXPECT_EQ(Orvik::GUI::popupPosition({3800, 10}, size, QRect(1920, 0, 1920, 1080)), QPoint(3638, 8));
}

TEST(ContextUiEvent, ShowPopupAtCursorPlacesAndShows)
{
    Orvik::GUI::showPopupAtCursor(nullptr);

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    QWidget popup(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    popup.setMinimumSize(200, 100);
    popup.resize(150, 120); // the larger of hint and size counts in each direction

    QCursor::setPos(screen, avail.right() - 10, avail.top() + 50);
    ASSERT_EQ(QCursor::pos(screen), QPoint(avail.right() - 10, avail.top() + 50));
    Orvik::GUI::showPopupAtCursor(&popup);
    EXPECT_TRUE(popup.isVisible());
    const QSize used(std::max(popup.sizeHint().width(), 200), std::max(popup.sizeHint().height(), 120));
    EXPECT_EQ(popup.pos(), QPoint(avail.right() - used.width() - 1, avail.top() + 48));

    QCursor::setPos(screen, avail.left() + 1, avail.top() + 1);
    Orvik::GUI::showPopupAtCursor(&popup);
    EXPECT_EQ(popup.pos(), QPoint(avail.left() - 1, avail.top() - 1));
    popup.hide();
}
