/*
 * Runs polish and unpolish on single widgets and checks what the styles change on them and what
 * they take back. The earlier tests build a style and call it directly, so nothing is installed in
 * the application and the outcome depends on that one object. The two icon tests install a style
 * through InstalledStyle instead, because they ask QApplication::style(), and the former style
 * returns when the guard is destroyed. Dynamic properties such as orvikShape, orvikIcon,
 * unBoldFont and FrameNEED steer polishing, so they are set before the polish call.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleResources.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtCore/private/qobject_p.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orvik::Style;

namespace {

// Qt has no public call that lists an object's event filters, so this reads them from
// QObjectPrivate. The extraData block is allocated on demand and can be null, which counts as
// having no filter and has to be tested before the list is read.
bool filteredBy(QObject* object, QObject* filter)
{
    const QObjectPrivate* d = QObjectPrivate::get(object);
    return d->extraData && d->extraData->eventFilters.contains(filter);
}

} // namespace

// Polish has to switch WA_Hover on for every row. The last column is the state expected after
// unpolish: true for the tool buttons, which keep the attribute, and false for the push buttons
// and the combo box.
TEST(StylePolish, HoverTrackingFollowsPolishExceptForToolButtons)
{
    struct Case {
        const char* style;
        std::function<QWidget*()> make;
        const char* what;
        // Expected value of WA_Hover once unpolish has run, not whether unpolish changes it.
        bool afterUnpolish;
    };
    const Case cases[] = {
        {"OrvikStyle", [] { return new QPushButton; }, "push button", false},
        {"OrvikStyle", [] { return new QToolButton; }, "tool button", true},
        {"ModernStyle", [] { return new QPushButton; }, "push button", false},
        {"ModernDarkShadow", [] { return new QToolButton; }, "tool button", true},
        {"ModernDarkShadow", [] { return new QComboBox; }, "combo box", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(c.style)));
        std::unique_ptr<QWidget> widget(c.make());
        // Starts from a known off state, so a set attribute afterwards can only come from polish
        // and not from the widget's constructor.
        widget->setAttribute(Qt::WA_Hover, false);
        style->polish(widget.get());
        EXPECT_TRUE(widget->testAttribute(Qt::WA_Hover)) << c.style << " " << c.what;
        style->unpolish(widget.get());
        EXPECT_EQ(widget->testAttribute(Qt::WA_Hover), c.afterUnpolish) << c.style << " " << c.what;
    }
}

// The bar starts with a sunken box frame and margins of 3, values that differ from the expected
// ones, so a polish that skipped the frame or the margins would fail here.
TEST(StylePolish, TopBarGetsItsBackgroundAndLosesItsFrame)
{
    for (const char* name : {"OrvikStyle", "ModernDarkShadow"}) {
        std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(name)));
        QFrame bar;
        bar.setFrameStyle(QFrame::Box | QFrame::Sunken);
        bar.setContentsMargins(3, 3, 3, 3);
        bar.setProperty("orvikShape", QStringLiteral("TopBar"));
        style->polish(&bar);
        // frameStyle() combines shape and shadow, so this also requires the shadow to have gone
        // from Sunken to Plain, not just the box to be gone.
        EXPECT_EQ(bar.frameStyle(), QFrame::NoFrame | QFrame::Plain) << name;
        EXPECT_EQ(bar.contentsMargins(), QMargins(0, 0, 0, 0)) << name;
        EXPECT_TRUE(bar.autoFillBackground());
        // The downcast is unchecked, so a name added to the loop must create an OrvikStyle or a
        // class derived from it.
        const QRgb expected =
            static_cast<OrvikStyle*>(style.get())->extendedColor(TopBarBackground, Qt::red).rgb();
        // A palette holds separate colours for its three groups. Checking them all catches a
        // background written for the active window only, which would change colour when the window
        // loses focus or the bar is disabled.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(bar.palette().color(group, QPalette::Window).rgb(), expected) << name << group;
    }
    // The classic style also writes the bar's text white.
    std::unique_ptr<QStyle> classic(createStyle(QStringLiteral("OrvikStyle")));
    QFrame bar;
    bar.setProperty("orvikShape", QStringLiteral("TopBar"));
    classic->polish(&bar);
    EXPECT_EQ(bar.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
}

// Four widgets cover the choices: a combo box and a tree turn bold, a button with unBoldFont set
// stays normal, and a tool button stays normal without needing the property. Only the combo box is
// unpolished, to see its weight return to normal.
TEST(StylePolish, ModernFontsAreBoldUnlessUnboldAndComeBackOnUnpolish)
{
    ModernStyle style;
    QComboBox combo;
    QTreeView tree;
    QPushButton unbold;
    unbold.setProperty("unBoldFont", true);
    QToolButton tool;
    // The casts give the braced list one element type; without them the four different pointer
    // types would not compile in the range-for.
    for (QWidget* w : {static_cast<QWidget*>(&combo), static_cast<QWidget*>(&tree),
                       static_cast<QWidget*>(&unbold), static_cast<QWidget*>(&tool)})
        style.polish(w);
    EXPECT_EQ(combo.font().weight(), QFont::Bold);
    EXPECT_EQ(tree.font().weight(), QFont::Bold);
    EXPECT_EQ(unbold.font().weight(), QFont::Normal);
    EXPECT_EQ(tool.font().weight(), QFont::Normal);
    style.unpolish(&combo);
    EXPECT_EQ(combo.font().weight(), QFont::Normal);
}

// The parent's 17 point font reaches the spin box by inheritance, which separates the two parts of
// the font: polish must replace the family but keep the size at 17, and unpolish must bring the
// inherited family back.
TEST(StylePolish, ShadowStyleWidgets)
{
    ModernDarkShadow style;
    QWidget parent;
    QFont inherited = parent.font();
    inherited.setPointSize(17);
    parent.setFont(inherited);

    auto* spin = new QSpinBox(&parent);
    style.polish(spin);
    EXPECT_EQ(spin->font().family(), QStringLiteral("Roboto Medium"));
    EXPECT_EQ(spin->font().pointSize(), 17);
    EXPECT_EQ(spin->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    // The embedded faces are registered with the application.
    EXPECT_EQ(registerStyleFonts(), 2);
    EXPECT_TRUE(QFontDatabase().families().contains(QStringLiteral("Roboto")));
    style.unpolish(spin);
    EXPECT_EQ(spin->font().family(), inherited.family());

    QTabWidget tabs;
    // Gives the tab widget the style's own palette as its starting point, since this style is not
    // installed and the widget would otherwise start from the application's palette.
    tabs.setPalette(style.standardPalette());
    style.polish(&tabs);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(tabs.palette().color(group, QPalette::Window).rgb(), qRgb(63, 63, 63)) << group;

    QTextEdit plain;
    QTextEdit framed;
    // Has to be set before polish, which decides about the frame: the editor without it loses its
    // frame, this one keeps StyledPanel.
    framed.setProperty("FrameNEED", true);
    style.polish(&plain);
    style.polish(&framed);
    EXPECT_EQ(plain.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(framed.frameShape(), QFrame::StyledPanel);
    style.unpolish(&plain);
    EXPECT_EQ(plain.frameShape(), QFrame::Panel);
}

// Polish installs the style as an event filter on all four windows. Unpolish removes it again
// except from a dialog that is frameless and has no title hint; adding WindowTitleHint to the same
// dialog is enough to have it removed.
TEST(StylePolish, FramelessDialogsKeepTheFilterOnUnpolish)
{
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        // Whether the style is still among the window's filters after unpolish.
        bool kept;
    };
    const Case cases[] = {
        {"frameless dialog", [] { return new QDialog(nullptr, Qt::FramelessWindowHint); }, true},
        {"frameless titled dialog",
         [] { return new QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowTitleHint); }, false},
        {"dialog", [] { return new QDialog; }, false},
        {"main window", [] { return new QMainWindow; }, false},
    };
    for (const char* name : {"OrvikStyle", "ModernDarkShadow"}) {
        std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(name)));
        for (const Case& c : cases) {
            // Declared inside the loop, so the window is destroyed before the style that may still
            // be filtering its events.
            std::unique_ptr<QWidget> window(c.make());
            style->polish(window.get());
            EXPECT_TRUE(filteredBy(window.get(), style.get())) << name << " " << c.what;
            style->unpolish(window.get());
            EXPECT_EQ(filteredBy(window.get(), style.get()), c.kept) << name << " " << c.what;
        }
    }
}

// Asking for a listed icon on behalf of a button has a side effect: the icon's name is written to
// the button's orvikIcon property. The warning icon is requested without a widget, so that path
// must also work when there is nothing to write to.
TEST(StylePolish, StandardIconsComeFromTheStyleFolder)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    QToolButton button;
    const QIcon back = style->standardIcon(QStyle::SP_ArrowBack, nullptr, &button);
    EXPECT_FALSE(back.isNull());
    EXPECT_EQ(button.property("orvikIcon").toString(), QStringLiteral("std/arrow_back"));
    EXPECT_FALSE(style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());

    // Unlisted icons come from the common style and leave the button alone.
    QToolButton other;
    EXPECT_FALSE(style->standardIcon(QStyle::SP_TrashIcon, nullptr, &other).isNull());
    EXPECT_FALSE(other.property("orvikIcon").isValid());
}

// Works in the opposite direction to the standard icon test: here orvikIcon is already on the
// button and polish turns it into a real icon. The icon size is touched only if orvikShape is set
// as well.
TEST(StylePolish, ButtonIconFromItsProperties)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    QToolButton plain;
    plain.setProperty("orvikIcon", QStringLiteral("std/arrow_back"));
    // An unusual size, so that a polish which resized the icon would be noticed.
    plain.setIconSize(QSize(7, 7));
    style->polish(&plain);
    EXPECT_FALSE(plain.icon().isNull());
    EXPECT_EQ(plain.iconSize(), QSize(7, 7)); // no shape: the size is left

    QToolButton shaped;
    shaped.setProperty("orvikIcon", QStringLiteral("std/arrow_back"));
    shaped.setProperty("orvikShape", QStringLiteral("ToolType"));
    style->polish(&shaped);
    EXPECT_EQ(shaped.iconSize(), QSize(16, 16)); // the picture's own size within 512 × 512
}
