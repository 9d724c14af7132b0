/*
 * Checks a pop-up that mirrors a tool's option panel: supported panel widgets get a twin, a change
 * in a twin is copied to the panel, and closing either keeps the changes or puts back the values
 * saved at opening. TwinPanel builds the panel, counts signals and records the answers given on
 * closing. Tests open the pop-up with build, edit it with changeEveryTwin and then read the panel
 * with expectChanged or expectOriginal. The pop-up and its filter are deleted later through the
 * event queue, so tests that watch them disappear call settle first.
 */
#include "tools/base/TwinPropertyUI.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PowerParam.h"
#include "tools/base/ContextUiEvent.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Orvik::TwinPropertyUI;

namespace {

// An options panel with one widget of every mirrored kind, a widget of
// another kind and a separator entry, as a tool builds it.
struct TwinPanel {
    // The window is the parent of the pop-up and its filter. It is declared before ui and so is
    // destroyed after it.
    QWidget window; // stands for the image window
    QWidget host;
    // The panel widgets are children of host, which deletes them.
    QToolButton* modeA = new QToolButton(&host);
    QToolButton* modeB = new QToolButton(&host);
    QToolButton* plain = new QToolButton(&host);
    QCheckBox* check = new QCheckBox(QStringLiteral("Antialias"), &host);
    QComboBox* combo = new QComboBox(&host);
    OrvikParam* param = new OrvikParam(&host);
    OrvikParamDouble* paramDbl = new OrvikParamDouble(&host);
    PowerParam* power = new PowerParam(&host);
    QLabel* label = new QLabel(QStringLiteral("not mirrored"), &host);
    TwinPropertyUI ui;
    int plainClicks = 0;
    // Counts only the check box and the combo box, the two panel widgets connected to it below.
    int panelSignals = 0;
    int updates = 0;
    // One entry for each AcceptContext signal, so the length shows a double answer and the value
    // shows keep (true) or restore (false).
    std::vector<bool> answers;

    TwinPanel()
    {
        // Both share the parent host, so auto-exclusion makes checking one uncheck the other.
        for (QToolButton* b : {modeA, modeB}) {
            b->setCheckable(true);
            b->setAutoExclusive(true);
            b->setProperty("orvikIcon", QStringLiteral("tools/add_select"));
        }
        modeA->setObjectName(QStringLiteral("modeA"));
        modeB->setObjectName(QStringLiteral("modeB"));
        modeA->setChecked(true);
        plain->setText(QStringLiteral("Pick"));
        QObject::connect(plain, &QToolButton::clicked, [this] { ++plainClicks; });
        check->setObjectName(QStringLiteral("Antialias"));
        check->setStatusTip(QStringLiteral("ANTIALIAS_HINT"));
        combo->setWindowTitle(QStringLiteral("Style"));
        combo->addItem(QStringLiteral("Normal"));
        // An item without text stands for a separator. It takes index 1, which puts "Fixed Size"
        // at index 3.
        combo->addItem(QString());
        combo->addItem(QStringLiteral("Fixed Ratio"));
        combo->addItem(QStringLiteral("Fixed Size"));
        param->setRange(0, 250);
        param->setText(QStringLiteral("Feather"));
        param->setIntValue(10);
        paramDbl->setRange(0.5, 15.0, 1);
        // The slider works in whole numbers, here tenths of the value: 0.5 to 15.0 becomes 5 to
        // 150.
        paramDbl->setSliderRange(5, 150);
        paramDbl->setText(QStringLiteral("Blur"));
        paramDbl->setDoubleValue(3.0);
        // The third number is the end of the linear part, which range() hands back as its third
        // result.
        power->setRange(1, 1000, 100);
        power->setText(QStringLiteral("Brush size"));
        power->setValue(50);
        // The panel's own signals must stay quiet while the twins copy in.
        QObject::connect(check, &QCheckBox::toggled, [this] { ++panelSignals; });
        // Connected after the items are added: the first item moves the index from -1 to 0, and
        // that signal would spoil the count.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                         [this] { ++panelSignals; });
        QObject::connect(&ui, &TwinPropertyUI::PropertyUpdated, [this] { ++updates; });
        QObject::connect(&ui, &TwinPropertyUI::AcceptContext, [this](bool ok) { answers.push_back(ok); });
    }

    // The order is the row order. The null entry asks for a separator line, and label is of a kind
    // that gets no twin.
    QVector<QWidget*> widgets() const
    {
        return {modeA, modeB, nullptr, plain, check, combo, param, paramDbl, power, label};
    }

    QWidget* build(const TwinPropertyUI::TwinMap& supplied = {})
    {
        return ui.CreateContextUI(widgets(), &window, nullptr, supplied);
    }

    // Null when the widget has no twin or the twin is of another type, so tests assert the result
    // where that is in question.
    template <class T> T* twin(QWidget* w) const { return qobject_cast<T*>(ui.twinOf(w)); }

    // Sends straight to the pop-up, so neither focus nor an active window is needed. It asks ui
    // for the pop-up and therefore works only until the answer is given, after which popup() is
    // null.
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(ui.popup(), &press);
    }

    // Runs the deferred deletions of the pop-up and its filter.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// What the user changes in the pop-up, and what the panel shows after it.
void changeEveryTwin(TwinPanel& p)
{
    // Clicking the twin of modeB must also uncheck modeA on the panel, through the exclusion on
    // both sides.
    p.twin<QToolButton>(p.modeB)->click();
    p.twin<QCheckBox>(p.check)->setChecked(true);
    p.twin<QComboBox>(p.combo)->setCurrentIndex(3);
    auto* param = p.twin<OrvikParam>(p.param);
    // The number fields take two steps: the spin box gets the value, then ParamBoxEndEditing ends
    // the edit as a user would.
    param->spinBox()->setValue(42);
    param->ParamBoxEndEditing();
    auto* dbl = p.twin<OrvikParamDouble>(p.paramDbl);
    dbl->spinBox()->setValue(7.5);
    dbl->ParamBoxEndEditing();
    auto* power = p.twin<PowerParam>(p.power);
    power->spinBox()->setValue(300);
    power->ParamBoxEndEditing();
}

// Reads the panel and not the twins, so it also works once the pop-up is gone.
void expectChanged(const TwinPanel& p)
{
    EXPECT_FALSE(p.modeA->isChecked());
    EXPECT_TRUE(p.modeB->isChecked());
    EXPECT_TRUE(p.check->isChecked());
    EXPECT_EQ(p.combo->currentIndex(), 3);
    EXPECT_EQ(p.param->value(), 42);
    EXPECT_DOUBLE_EQ(p.paramDbl->doubleValue(), 7.5);
    EXPECT_EQ(p.power->value(), 300);
}

// These are the starting values from the TwinPanel constructor and have to change together with
// it.
void expectOriginal(const TwinPanel& p)
{
    EXPECT_TRUE(p.modeA->isChecked());
    EXPECT_FALSE(p.modeB->isChecked());
    EXPECT_FALSE(p.check->isChecked());
    EXPECT_EQ(p.combo->currentIndex(), 0);
    EXPECT_EQ(p.param->value(), 10);
    EXPECT_DOUBLE_EQ(p.paramDbl->doubleValue(), 3.0);
    EXPECT_EQ(p.power->value(), 50);
}

} // namespace

TEST(TwinPropertyUI, BuildsTwinsOfEachKindWithThePanelValues)
{
    TwinPanel p;
    QWidget* popup = p.build();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parentWidget(), &p.window);
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(popup->property("ContextUI").toBool());
    EXPECT_EQ(popup->minimumWidth(), 200);
    auto* layout = popup->findChild<QVBoxLayout*>(QStringLiteral("paramsLayout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 4);

    auto* modeA = p.twin<QToolButton>(p.modeA);
    ASSERT_NE(modeA, nullptr);
    EXPECT_NE(modeA, p.modeA);
    EXPECT_TRUE(modeA->isChecked());
    EXPECT_TRUE(modeA->autoExclusive());
    EXPECT_EQ(modeA->objectName(), QStringLiteral("modeA"));
    EXPECT_EQ(modeA->property("orvikIcon"), QStringLiteral("tools/add_select"));
    // The panel button has no such property, so the twin must not gain one either.
    EXPECT_FALSE(modeA->property("orvikShape").isValid());
    EXPECT_EQ(p.twin<QToolButton>(p.plain)->text(), QStringLiteral("Pick"));
    auto* check = p.twin<QCheckBox>(p.check);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->statusTip(), QStringLiteral("ANTIALIAS_HINT"));
    auto* combo = p.twin<QComboBox>(p.combo);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Fixed Size"));
    // The empty item must arrive as a real separator, which Qt marks through this role, and not as
    // a blank choice.
    EXPECT_TRUE(combo->itemData(1, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"));
    EXPECT_NE(popup->findChild<QLabel*>(), nullptr);
    auto* param = p.twin<OrvikParam>(p.param);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->text(), QStringLiteral("Feather"));
    EXPECT_EQ(param->spinBox()->maximum(), 250);
    EXPECT_EQ(param->value(), 10);
    auto* dbl = p.twin<OrvikParamDouble>(p.paramDbl);
    ASSERT_NE(dbl, nullptr);
    EXPECT_EQ(dbl->spinBox()->decimals(), 1);
    EXPECT_DOUBLE_EQ(dbl->spinBox()->maximum(), 15.0);
    // Both the whole-number slider value and the decimal value are compared, so a twin with a
    // different scale would show up.
    EXPECT_EQ(dbl->value(), p.paramDbl->value());
    EXPECT_DOUBLE_EQ(dbl->doubleValue(), 3.0);
    auto* power = p.twin<PowerParam>(p.power);
    ASSERT_NE(power, nullptr);
    int min = 0, max = 0, linear = 0;
    power->range(&min, &max, &linear);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 1000);
    EXPECT_EQ(linear, 100);
    EXPECT_EQ(power->value(), 50);

    // No twin for another kind, a separator or a stranger; a separator line is drawn.
    EXPECT_EQ(p.ui.twinOf(p.label), nullptr);
    EXPECT_EQ(p.ui.twinOf(nullptr), nullptr);
    EXPECT_EQ(p.ui.twinOf(&p.host), nullptr);
    bool line = false;
    // QLabel is a QFrame too, so finding a frame proves nothing; the shape has to be a horizontal
    // line.
    for (const QFrame* f : popup->findChildren<QFrame*>())
        line = line || f->frameShape() == QFrame::HLine;
    EXPECT_TRUE(line);
    auto* defaults = popup->findChild<QPushButton*>(QStringLiteral("Defaults"));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->text(), QStringLiteral("Set Defaults"));
    EXPECT_EQ(defaults->statusTip(), QStringLiteral("SET_DEFAULTS_HINT"));

    // While it exists the same pop-up is returned.
    EXPECT_EQ(p.build(), popup);
    ASSERT_NE(p.ui.filter(), nullptr);
    // The filter belongs to the window, not to the pop-up, so deleting the pop-up alone would not
    // remove it.
    EXPECT_EQ(p.ui.filter()->parent(), &p.window);
}

TEST(TwinPropertyUI, TwinChangesReachThePanelQuietly)
{
    TwinPanel p;
    p.build();
    changeEveryTwin(p);
    expectChanged(p);
    EXPECT_EQ(p.panelSignals, 0);
    // Six twins are edited, which gives at least six updates; a lower bound is used because one
    // edit may report more than once.
    EXPECT_GE(p.updates, 6);

    // A plain tool button acts through its own click, once.
    p.twin<QToolButton>(p.plain)->click();
    EXPECT_EQ(p.plainClicks, 1);
}

TEST(TwinPropertyUI, EscRestoresThePanelAndAnswersOnce)
{
    TwinPanel p;
    // Guarded pointers, because both objects are deleted during the test and the pointers must
    // turn null then.
    QPointer<QWidget> popup = p.build();
    QPointer<Orvik::GUI::ContextUiEvent> filter = p.ui.filter();
    popup->show();
    changeEveryTwin(p);
    const int before = p.updates;

    p.key(Qt::Key_Escape);
    expectOriginal(p);
    EXPECT_EQ(p.answers, std::vector<bool>{false});
    // Putting back the whole panel reports one update, not one for each widget.
    EXPECT_EQ(p.updates, before + 1);
    EXPECT_EQ(p.panelSignals, 0);
    // The pop-up is forgotten at once, although the widget itself lives until settle runs.
    EXPECT_EQ(p.ui.popup(), nullptr);
    EXPECT_EQ(p.ui.twinOf(p.check), nullptr);

    // A second key before the pop-up is gone, and the hide that deletes it,
    // answer nothing more.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent through the saved pointer, since key() would find no pop-up any more.
    QCoreApplication::sendEvent(popup, &again);
    TwinPanel::settle();
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(filter.isNull());
    EXPECT_EQ(p.answers, std::vector<bool>{false});
    expectOriginal(p);

    // The next request builds a new pop-up with a new filter.
    QWidget* next = p.build();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(p.ui.filter(), nullptr);
    EXPECT_FALSE(p.ui.filter()->closed);
}

TEST(TwinPropertyUI, ReturnHideAndDeactivationKeepTheChanges)
{
    // Three ways of closing that must all count as accepting. Only the key goes through key(); the
    // others act on the widget itself.
    const std::pair<const char*, std::function<void(TwinPanel&, QWidget*)>> ways[] = {
        {"Return", [](TwinPanel& p, QWidget*) { p.key(Qt::Key_Return); }},
        {"hide", [](TwinPanel&, QWidget* popup) { popup->hide(); }},
        {"deactivation",
         [](TwinPanel&, QWidget* popup) {
             // Sent by hand, so the result does not depend on the platform's window handling.
             QEvent e(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(popup, &e);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        TwinPanel p;
        QPointer<QWidget> popup = p.build();
        // The pop-up must be visible first, as hiding a widget that was never shown sends no hide
        // event.
        popup->show();
        changeEveryTwin(p);
        way.second(p, popup);
        EXPECT_EQ(p.answers, std::vector<bool>{true});
        expectChanged(p);
        TwinPanel::settle();
        EXPECT_TRUE(popup.isNull());
        // Counted again after deletion, because closing and deleting the pop-up must not add a
        // second answer.
        EXPECT_EQ(p.answers.size(), 1u);
    }
}

TEST(TwinPropertyUI, DefaultsResetTheToolAndTheTwinsFollow)
{
    TwinPanel p;
    int defaults = 0;
    // The tool resets its panel as it does from its own defaults button.
    QObject::connect(&p.ui, &TwinPropertyUI::SetDefaults, [&] {
        ++defaults;
        p.check->setChecked(true);
        p.param->setIntValue(99);
        p.power->setValue(20);
        p.modeB->setChecked(true);
    });
    QWidget* popup = p.build();
    // Starts the count afresh, so the zero checked below covers the defaults click alone.
    p.updates = 0;
    popup->findChild<QPushButton*>(QStringLiteral("Defaults"))->click();
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(p.twin<QCheckBox>(p.check)->isChecked());
    EXPECT_EQ(p.twin<OrvikParam>(p.param)->value(), 99);
    EXPECT_EQ(p.twin<PowerParam>(p.power)->value(), 20);
    EXPECT_TRUE(p.twin<QToolButton>(p.modeB)->isChecked());
    // The twins were set quietly: nothing was copied back.
    EXPECT_EQ(p.updates, 0);
    EXPECT_EQ(p.param->value(), 99);
}

TEST(TwinPropertyUI, DisablingAPanelWidgetDisablesItsTwinAtTheNextChange)
{
    TwinPanel p;
    p.build();
    p.param->setEnabled(false);
    // The enabled state is not watched: the twin stays enabled until some twin changes.
    EXPECT_TRUE(p.twin<OrvikParam>(p.param)->isEnabled());
    // A change in one twin refreshes the enabled state of the others too, here the one for param.
    p.twin<QCheckBox>(p.check)->setChecked(true);
    EXPECT_FALSE(p.twin<OrvikParam>(p.param)->isEnabled());
    EXPECT_TRUE(p.twin<QCheckBox>(p.check)->isEnabled());
}

TEST(TwinPropertyUI, SuppliedTwinsAreUsedAsGiven)
{
    TwinPanel p;
    QWidget own(nullptr, Qt::Popup);
    auto* layout = new QVBoxLayout(&own);
    // Rows are added to the layout found under this name; a pop-up without it is refused, as the
    // next test shows.
    layout->setObjectName(QStringLiteral("paramsLayout"));
    auto* givenCheck = new QCheckBox(&own);
    auto* givenPower = new PowerParam(&own);
    QWidget* popup =
        p.ui.CreateContextUI(p.widgets(), &p.window, &own, {{p.check, givenCheck}, {p.power, givenPower}});
    EXPECT_EQ(popup, &own);
    EXPECT_TRUE(own.property("ContextUI").toBool());
    EXPECT_EQ(p.ui.twinOf(p.check), givenCheck);
    // A power row gets a twin of its own even when one is supplied.
    EXPECT_NE(p.ui.twinOf(p.power), givenPower);
    // Not connected: the caller links it.
    givenCheck->setChecked(true);
    EXPECT_FALSE(p.check->isChecked());
    EXPECT_EQ(p.updates, 0);

    // Its panel widget's value is still saved and put back on Esc.
    p.check->setChecked(true);
    p.key(Qt::Key_Escape);
    EXPECT_FALSE(p.check->isChecked());
}

TEST(TwinPropertyUI, ExistingPopupNeedsItsParamsLayout)
{
    TwinPanel p;
    QWidget bare;
    EXPECT_THROW(p.ui.CreateContextUI(p.widgets(), &p.window, &bare), std::logic_error);
    // The refused call must leave nothing half set up, so no pop-up is registered.
    EXPECT_EQ(p.ui.popup(), nullptr);
}

TEST(TwinPropertyUI, AnswerWithoutPopupDoesNothing)
{
    // build() is not called here, so there is no pop-up to answer for and neither answer may
    // signal or touch the panel.
    TwinPanel p;
    p.ui.AcceptContextUI(false);
    p.ui.AcceptContextUI(true);
    EXPECT_TRUE(p.answers.empty());
    EXPECT_EQ(p.updates, 0);
}

TEST(TwinPropertyUI, CheckableButtonTwinTogglesThePanelOnce)
{
    QWidget window;
    QToolButton panel;
    panel.setCheckable(true);
    int toggles = 0;
    // Unlike the check box above, this button does signal when its twin changes it, and the count
    // shows how often.
    QObject::connect(&panel, &QToolButton::toggled, [&] { ++toggles; });
    TwinPropertyUI ui;
    ui.CreateContextUI({&panel}, &window);
    auto* twin = qobject_cast<QToolButton*>(ui.twinOf(&panel));
    ASSERT_NE(twin, nullptr);
    // Were the state copied and the click passed on as well, the panel would toggle twice and end
    // up unchecked.
    twin->click();
    EXPECT_TRUE(panel.isChecked());
    EXPECT_TRUE(twin->isChecked());
    EXPECT_EQ(toggles, 1);
    // The way back also counts once, from 1 to 2, so twin and panel stay in step.
    twin->click();
    EXPECT_FALSE(panel.isChecked());
    EXPECT_EQ(toggles, 2);
}
