// The refinement panel's form and bars: object names and texts, relabelling
// on a language change, and the undo and redo tooltips with their keys.
#include "masking/refine/RefineEdgeUI.h"

#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/ParamRowForm.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Orvik;

namespace {

// Every key of every context shown in brackets with its context's initial.
class FormBracketTranslator : public QTranslator {
public:
    // A key "Data" from a context starting with R comes back as "[R:Data]", so an expected text
    // also tells which context was asked. The disambiguation and the plural number are ignored.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QStringLiteral("[%1:%2]").arg(QChar(context[0]), QString::fromUtf8(source));
    }
    // No translation file is loaded, so the base class would call itself empty, and Qt sends no
    // language change event for an empty translator.
    bool isEmpty() const override { return false; }
};

// Tries the known kinds of widget in turn, since they share no common way to read a label. The
// last resort is the "text" property, which gives an empty string where there is none.
QString widgetText(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    // dynamic_cast rather than qobject_cast, as it can also cross to a base that is not a QObject.
    if (auto* p = dynamic_cast<GUI::Detail::ParamRowParts*>(w))
        return p->text();
    // The text is read from the row's first child label; a row without one counts as empty.
    if (auto* p = qobject_cast<GUI::ParamDbl*>(w))
        return p->findChild<QLabel*>() ? p->findChild<QLabel*>()->text() : QString();
    return w->property("text").toString();
}

} // namespace

TEST(RefineEdgeForm, ObjectNamesTextsAndStatusTips)
{
    RefineEdgeUI panel;
    EXPECT_EQ(panel.objectName(), QStringLiteral("RefineEdgeUIClass"));
    EXPECT_GE(panel.minimumWidth(), 250);
    // A null text or hint means that the value is not checked, not that it must be empty.
    const struct {
        const char* name;
        const char* className;
        const char* text;
        const char* hint;
    } rows[] = {
        {"frameUseData", "QFrame", nullptr, "SelectionOrMask_HINT"},
        {"labelData", "QLabel", "Data", nullptr},
        {"btnUseSelect", "QRadioButton", "Selection", nullptr},
        {"btnUseMask", "QRadioButton", "Mask", nullptr},
        {"frameViewMode", "QFrame", nullptr, "ViewMode_HINT"},
        {"lViewMode", "QLabel", "View Mode:", nullptr},
        {"cbViewMode", "QComboBox", nullptr, nullptr},
        {"vToolSize", "PowerParam", "Tool Size", "ToolSize_HINT"},
        {"vToolHard", "OrvikParam", "Tool Hardness", "Tool Hardness_HINT"},
        {"btnShowStroke", "QCheckBox", "Stroke Visibility", "StrokeVisibility_HINT"},
        {"toolsParams", "QWidget", nullptr, nullptr},
        {"line_2", "QFrame", nullptr, nullptr},
        {"radiusParams", "QWidget", nullptr, nullptr},
        {"pwrEdgeRadius", "PowerParam", "Edge Radius", "EdgeRadius_HINT"},
        {"vThresTrans", "OrvikDualParam", nullptr, "Threshold_Transition_HINT"},
        {"lineRadius", "QFrame", nullptr, nullptr},
        {"vSmooth", "OrvikParam", "Smooth", "Smooth_HINT"},
        {"vFeather", "Orvik::GUI::ParamDbl", "Feather", "Feather_HINT"},
        {"vContrast", "OrvikParam", "Contrast", "Contrast_HINT"},
        {"vShift", "OrvikParam", "Shift", "Shift_HINT"},
        {"line_5", "QFrame", nullptr, nullptr},
        {"vDecontame", "OrvikParam", "Decontamination", "Decontame_HINT"},
        {"vDesaturate", "OrvikParam", "Desaturation", "Desaturate_HINT"},
        {"line", "QFrame", nullptr, nullptr},
        {"btnBox", "QDialogButtonBox", nullptr, nullptr},
        {"btnDefault", "QPushButton", "Reset All", "ResetAll_HINT"},
    };
    for (const auto& r : rows) {
        auto* w = panel.findChild<QWidget*>(QLatin1String(r.name));
        // Stops the test at a missing widget, which the lines below would otherwise dereference.
        ASSERT_NE(w, nullptr) << r.name;
        // findChild() matched the name alone. The meta object gives the widget's own class, so a
        // plain base class in its place fails here.
        EXPECT_STREQ(w->metaObject()->className(), r.className) << r.name;
        if (r.text) {
            EXPECT_EQ(widgetText(w), QLatin1String(r.text)) << r.name;
        }
        if (r.hint) {
            // No translator is installed in this test, so the tips are the bare keys.
            EXPECT_EQ(w->statusTip(), QLatin1String(r.hint)) << r.name;
        }
    }
    // The panel is never shown, so isVisible() would be false for its children anyway; isHidden()
    // tells those hidden on purpose.
    EXPECT_TRUE(panel.form().wToolPanel->isHidden());
    EXPECT_TRUE(panel.form().vDecontame->isHidden());
    EXPECT_EQ(panel.form().btnBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    ASSERT_EQ(panel.form().cbViewMode->count(), 8);
    EXPECT_EQ(panel.form().cbViewMode->itemText(2), QStringLiteral("Direct 3 Map"));
    // An entry carries a number as its data besides its text; for entry 5 it is 5.
    EXPECT_EQ(panel.form().cbViewMode->itemData(5).toInt(), 5);

    // The tool bar: five exclusive checkable buttons, the blue pen down.
    const auto& tools = panel.toolEntries();
    // An assertion, so that a wrong number of tools ends the test before the lookups by id.
    ASSERT_EQ(tools.size(), 5u);
    EXPECT_TRUE(tools.at(ToolUtils::PlusTool).button->isChecked());
    EXPECT_EQ(tools.at(ToolUtils::MinusTool).button->toolTip(), QStringLiteral("Minus Refine Tool"));
    EXPECT_EQ(tools.at(ToolUtils::HandTool).button->statusTip(), QStringLiteral("HandTool_HINT"));
    // Two buttons with different ids hold the same tool.
    EXPECT_EQ(tools.at(ToolUtils::MinusTool).tool, tools.at(ToolUtils::EraseTool).tool);
    for (const auto& [id, e] : tools)
        EXPECT_TRUE(e.button->autoExclusive() && e.button->isCheckable()) << id;

    // The top bar's box shows the form's text, not one of its own.
    EXPECT_EQ(panel.strokeBox()->text(), panel.form().btnShowStroke->text());
    EXPECT_EQ(panel.strokeBox()->statusTip(), QStringLiteral("StrokeVisibility_HINT"));
    EXPECT_EQ(panel.sizeLabel()->statusTip(), QStringLiteral("ToolSize_HINT"));
    EXPECT_TRUE(panel.undoButton()->toolTip().endsWith(QStringLiteral(" (Ctrl+Z)")));
    EXPECT_EQ(panel.undoButton()->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_EQ(panel.undoButton()->statusTip(), QStringLiteral("BTN_UNDO_HINT"));
    // Only the start is compared, because the usual redo keys differ between platforms.
    EXPECT_TRUE(panel.redoButton()->toolTip().startsWith(QStringLiteral("Redo (")));
}

TEST(RefineEdgeForm, LanguageChangeRelabelsEverything)
{
    RefineEdgeUI panel;
    FormBracketTranslator language;
    // The translator is installed just for the one call. The widgets keep the strings they were
    // given, so the texts can be read after it is removed, and no other test sees it.
    QCoreApplication::installTranslator(&language);
    panel.Retranslate();
    QCoreApplication::removeTranslator(&language);

    Ui_RefineEdgeUIClass& f = panel.form();
    // The initials check the context as well as the key: the zoom button takes its tooltip from a
    // context in U and its status tip from one in D. The undo key stands outside the brackets,
    // since it is added after translation.
    const struct {
        QString shown, expected;
    } texts[] = {
        {f.labelData->text(), "[R:Data]"},
        {f.btnUseMask->text(), "[R:Mask]"},
        {f.vDecontame->text(), "[R:Decontamination]"},
        {f.vDecontame->statusTip(), "[R:Decontame_HINT]"},
        {f.vSmooth->text(), "[R:Smooth]"},
        {f.lViewMode->text(), "[R:View Mode:]"},
        {f.vFeather->statusTip(), "[R:Feather_HINT]"},
        {f.cbViewMode->itemText(1), "[D:Direct]"},
        {f.cbViewMode->itemText(7), "[D:On Background]"},
        {panel.sizeLabel()->text(), "[R:Tool Size]"},
        {panel.hardSlider()->statusTip(), "[R:Tool Hardness_HINT]"},
        {panel.strokeBox()->text(), "[R:Stroke Visibility]"},
        {panel.toolEntries().at(ToolUtils::PlusTool).button->toolTip(), "[R:Plus Refine Tool]"},
        {panel.toolEntries().at(ToolUtils::ZoomTool).button->toolTip(), "[U:Zoom Tool]"},
        {panel.toolEntries().at(ToolUtils::ZoomTool).button->statusTip(), "[D:ZoomTool_HINT]"},
        {panel.undoButton()->toolTip(), "[C:Undo] (Ctrl+Z)"},
        {panel.redoButton()->statusTip(), "[C:BTN_REDO_HINT]"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.shown, t.expected);

    // With no translator left the plain keys must return, which shows that labels are made from
    // their keys each time and not from the text on display.
    panel.Retranslate();
    EXPECT_EQ(f.labelData->text(), QStringLiteral("Data"));
    EXPECT_EQ(panel.undoButton()->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
}
