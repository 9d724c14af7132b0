/*
 * Answers modal dialogs from inside their own event loop, because the calls that open them do not
 * return until someone answers. A test arms answerModal first and then makes the blocking call;
 * the timer finds the dialog, reads what the checks need or presses a button, and so releases the
 * caller. The integer that comes back tells how the dialog was left. Where the kind of dialog
 * matters, a style is installed beforehand. The geometry checks build a box or dialog directly and
 * measure it without an answer.
 */
#include "gui/AskSaveChanges.h"
#include "gui/OrvikMessageBox.h"
#include "gui/RoundedShadowdedDialog.h"
#include "gui/style/StyleServices.h"

#include "StyleTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Runs answer on the modal dialog once it is up.
void answerModal(std::function<void(QWidget*)> answer)
{
    // On the heap and without a parent, because answerModal returns before the dialog exists; the
    // timer polls every 5 ms and disposes of itself after its one answer.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before answering, so that events handled during the answer cannot fire it
            // again. deleteLater keeps the timer alive while it is still running this lambda,
            // which holds answer.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

// Any how other than 0 or 1 calls closeWindow by name through the meta-object, so a renamed slot
// would still compile and only fail at run time.
void closeModalBy(QWidget* modal, int how)
{
    if (how == 0)
        QTest::keyClick(modal, Qt::Key_Escape);
    else if (how == 1)
        QTest::keyClick(modal, Qt::Key_Return);
    else
        QMetaObject::invokeMethod(modal, "closeWindow");
}
} // namespace

TEST(OrvikMessageBox, AnswersTheClickedStandardButtonOrZeroWhenClosed)
{
    answerModal([](QWidget* w) { qobject_cast<OrvikMessageBox*>(w)->button(QDialogButtonBox::No)->click(); });
    EXPECT_EQ(OrvikMessageBox::question(nullptr, QStringLiteral("T"), QStringLiteral("Sure?"),
                                        QMessageBox::Yes | QMessageBox::No),
              0x10000);
    answerModal([](QWidget* w) { closeModalBy(w, 0); });
    EXPECT_EQ(OrvikMessageBox::question(nullptr, QStringLiteral("T"), QStringLiteral("Sure?"),
                                        QMessageBox::Yes | QMessageBox::No),
              0);
    // Closing answers 0 even when Ok is the only button, so a caller can tell a closed box from an
    // accepted one.
    answerModal([](QWidget* w) { closeModalBy(w, 2); });
    EXPECT_EQ(OrvikMessageBox::warning(nullptr, QStringLiteral("T"), QStringLiteral("Hm"), QMessageBox::Ok), 0);
}

TEST(OrvikMessageBox, KindsShowTheirIconAndLongTextWrapsInsideTheMinimumWidth)
{
    // 1 to 4 are QMessageBox's Information, Warning, Critical and Question; NoIcon is 0 and has
    // its own check below.
    for (int kind : {1, 2, 3, 4})
        EXPECT_FALSE(
            OrvikMessageBox(QMessageBox::Icon(kind), "t", "x", QMessageBox::Ok).iconLabel()->pixmap(Qt::ReturnByValue).isNull())
            << kind;
    OrvikMessageBox none(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
    EXPECT_TRUE(none.iconLabel()->pixmap(Qt::ReturnByValue).isNull());

    // 80 × 5 = 400 characters, far too many for one line at this width, so the label has to wrap.
    const QString longText = QStringLiteral("word ").repeated(80);
    OrvikMessageBox box(QMessageBox::Information, QStringLiteral("Title"), longText, QMessageBox::Ok);
    box.show();
    // The style scales the minimum width with the interface.
    EXPECT_EQ(box.width(), qRound(450 * Orvik::Style::scale()));
    EXPECT_TRUE(box.textLabel()->wordWrap());
    EXPECT_EQ(box.textLabel()->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(box.textLabel()->textInteractionFlags() & Qt::TextSelectableByMouse); // to copy an address
    EXPECT_LE(box.textLabel()->geometry().right(), box.width());
    // More than two line heights shows that the text did wrap, beyond merely being allowed to.
    EXPECT_GT(box.textLabel()->height(), box.textLabel()->fontMetrics().height() * 2);
    // The content starts under the title bar.
    EXPECT_GE(box.iconLabel()->geometry().top(), int(27 * Orvik::Style::scale()));
}

// Each kind function opens a box with the style's picture of its own kind.
TEST(OrvikMessageBox, KindFunctionsShowTheirKindsIcon)
{
    using Run = int (*)(QWidget*, const QString&, const QString&, int);
    const std::pair<Run, QStyle::StandardPixmap> kinds[] = {
        {&OrvikMessageBox::information, QStyle::SP_MessageBoxInformation},
        {&OrvikMessageBox::warning, QStyle::SP_MessageBoxWarning},
        {&OrvikMessageBox::critical, QStyle::SP_MessageBoxCritical},
        {&OrvikMessageBox::question, QStyle::SP_MessageBoxQuestion},
    };
    // Pictures of the kinds already run; each new one is compared with all of them, 0 + 1 + 2 + 3
    // = 6 comparisons in total.
    std::vector<QImage> seen;
    for (const auto& [run, picture] : kinds) {
        QImage shown;
        answerModal([&shown](QWidget* w) {
            auto* box = qobject_cast<OrvikMessageBox*>(w);
            // Copied out before the click, since the click ends the dialog and the comparison
            // happens after run has returned.
            shown = box->iconLabel()->pixmap(Qt::ReturnByValue).toImage();
            box->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(run(nullptr, QStringLiteral("T"), QStringLiteral("x"), QMessageBox::Ok), int(QMessageBox::Ok));
        // Takes the style's picture through scaling and format conversion to match the label's,
        // because QImage equality also compares size and format.
        const QImage expected = QApplication::style()
                                    ->standardIcon(picture)
                                    .pixmap(QSize(31, 31))
                                    .scaled(shown.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    .toImage()
                                    .convertToFormat(shown.format());
        EXPECT_EQ(shown, expected) << picture;
        for (const QImage& before : seen)
            EXPECT_NE(shown, before) << picture; // the kinds' pictures are told apart
        seen.push_back(shown);
    }
}

TEST(AskSaveChanges, AnswersByButtonKeyOrClose)
{
    InstalledStyle style("ModernDarkShadow", 1.0);
    // 0 Escape, 1 Enter, 2 title-bar close.
    const std::pair<int, int> cases[] = {{0, 0x400000}, {1, 0x800}, {2, 0x400000}};
    for (const auto& [how, expected] : cases) {
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        answerModal([how = how](QWidget* w) { closeModalBy(w, how); });
        EXPECT_EQ(Orvik::GUI::askSaveChanges(nullptr, QStringLiteral("cat.png")), expected) << how;
    }
    // The ampersand of the mnemonic is part of text(), so it belongs in the match. If no button
    // matched, the dialog would stay open and the call below would keep blocking, as answerModal
    // acts only once.
    answerModal([](QWidget* w) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Don't apply"))
                b->click();
    });
    EXPECT_EQ(Orvik::GUI::askSaveChanges(nullptr, QString()), 0x800000);
}

// Under a classic style the question comes in a plain fixed-size dialog,
// answered the same way.
TEST(AskSaveChanges, AClassicStyleAsksInAPlainDialog)
{
    InstalledStyle style("DarkStyle", 1.0);
    ASSERT_FALSE(Orvik::Style::isModernStyle());
    const Qt::WindowFlags plain =
        Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint;
    // 0 Escape, 1 Enter.
    for (const auto& [how, expected] : {std::pair<int, int>{0, 0x400000}, {1, 0x800}}) {
        // Each flag starts at the value that fails its check, so a handler that does not run
        // cannot pass.
        bool rounded = true, flagsSet = false, questionInLayout = false;
        QString title;
        answerModal([&, how = how](QWidget* w) {
            rounded = qobject_cast<Orvik::GUI::FileOptionsDialog*>(w) != nullptr;
            // Masked with plain, so further flags on the dialog do not matter.
            flagsSet = (w->windowFlags() & plain) == plain;
            title = w->windowTitle();
            auto* question = w->findChild<QLabel*>(QStringLiteral("question"));
            // indexOf gives -1 for a widget that this layout does not hold itself; it does not
            // search nested layouts.
            questionInLayout = question && w->layout() && w->layout()->indexOf(question) >= 0;
            closeModalBy(w, how);
        });
        EXPECT_EQ(Orvik::GUI::askSaveChanges(nullptr, QStringLiteral("cat.png")), expected) << how;
        EXPECT_FALSE(rounded) << how;
        EXPECT_TRUE(flagsSet) << how;
        EXPECT_TRUE(questionInLayout) << how;
        EXPECT_EQ(title, QStringLiteral("Attention")) << how;
    }
}

TEST(AskSaveChanges, QuestionNamesTheDocumentOnlyWhenThereIsOne)
{
    for (const auto& [name, text] :
         {std::pair<QString, QString>{QString(), QStringLiteral("Do you want to apply the changes?")},
          {QStringLiteral("cat.png"), QStringLiteral("Do you want to apply the changes to cat.png?")}}) {
        QString seen;
        QStringList order;
        answerModal([&](QWidget* w) {
            seen = w->findChild<QLabel*>(QStringLiteral("question"))->text();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                order << b->text();
            // Escape comes last, after the texts are read, and lets askSaveChanges return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        Orvik::GUI::askSaveChanges(nullptr, name);
        EXPECT_EQ(seen, text);
        EXPECT_EQ(order.size(), 3);
    }
}

TEST(RoundedShadowdedDialog, ContentStartsUnderTheTitleBarAndCentresOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    Orvik::GUI::RoundedShadowdedDialog dialog(&parent);
    const QPoint centre = dialog.frameGeometry().center();
    // One pixel of tolerance, since halving an odd difference in size cannot centre exactly.
    EXPECT_LE((centre - parent.frameGeometry().center()).manhattanLength(), 1);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("content"));
    layout->addWidget(label);
    dialog.setContentLayout(layout);
    dialog.resize(200, 100);
    // The dialog is not shown, so its layout has to be activated by hand before positions can be
    // measured.
    dialog.layout()->activate();
    // 27 pixels, scaled with the layout like the title bar itself.
    const int top = dialog.contentWidget()->mapTo(&dialog, QPoint(0, 0)).y();
    EXPECT_GE(top, int(27 * Orvik::Style::scale()));
    // The two bounds allow for either rounding: at a scale of 1.25 the title bar is 33.75 pixels,
    // so 33 to 35 pass.
    EXPECT_LE(top, qRound(27 * Orvik::Style::scale()) + 1);
    // No event loop runs in this test, so objects queued with deleteLater would otherwise stay
    // queued past its end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
