// The English catalogue as the refinement dialog and the chroma-key panel
// show it: labels, view modes, tool tips, and hint keys that must never
// reach the hint panel untranslated.
#include "document/UndoTree.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/PowerParam.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initMaskingTextResources()
{
    Q_INIT_RESOURCE(app_resources);
}

namespace MaskingPanelTextsTest {

using namespace Orvik;
using Orvik::ns_ChromaKey::ChromaKeyUI;

// Every translated hint opens with this markup and a raw key does not, so the last test also uses
// it as the sign of a translated tip.
const QString kHintStart = QStringLiteral("<FONT COLOR=\"#18115A\"><b>");

// Wraps a title the way a one-part hint begins, with two breaks before the body:
// hintHead("Hardness") gives kHintStart, then "Hardness</b></FONT><br><br>". A hint whose title is
// followed by a single break can't be built with it and is spelled out in its test.
QString hintHead(const char* title)
{
    return kHintStart + QLatin1String(title) + QStringLiteral("</b></FONT><br><br>");
}

// Looks a label up by object name among the row's descendants. A missing label yields a
// placeholder such as "<no label MinValueText>", so the comparison fails with a readable text and
// no null pointer is followed.
QString dualLabel(OrvikDualParam* row, const char* name)
{
    QLabel* label = row->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Every status tip of a widget tree, with the widget's name for the message.
void collectStatusTips(QWidget* root, std::vector<std::pair<QString, QString>>& out)
{
    // A null root adds nothing. Entries already in out are kept, so several trees can be gathered
    // into one vector.
    if (!root)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so the root has to be added for its own tip to be
    // checked.
    widgets.prepend(root);
    for (QWidget* w : widgets)
        if (!w->statusTip().isEmpty())
            out.emplace_back(w->objectName(), w->statusTip());
}

// Both panels after the interface switched to English.
struct EnglishPanels : ::testing::Test {
    // Declared before the panels and therefore destroyed after them.
    QTranslator english;
    std::unique_ptr<RefineEdgeUI> refine;
    std::unique_ptr<ChromaKeyUI> chroma;

    // Builds the panels before the translator is installed, so the English texts that the tests
    // read must come through Retranslate and not from construction. If the catalogue fails to
    // load, the assertion ends SetUp and the test body is skipped, but TearDown still runs.
    void SetUp() override
    {
        // The catalogue is read from a ":/" resource path, so the resources have to be registered
        // before the load.
        initMaskingTextResources();
        ASSERT_TRUE(english.load(QStringLiteral(":/translate/Translations/quillmere_en.qm")));
        refine = std::make_unique<RefineEdgeUI>();
        chroma = std::make_unique<ChromaKeyUI>();
        // Installing a translator does not alter strings already stored in widgets. Each panel has
        // to fetch its texts again afterwards, which is why this comes before the Retranslate
        // calls.
        QCoreApplication::installTranslator(&english);
        // What the application's language change runs in each panel.
        refine->Retranslate();
        chroma->Retranslate();
    }
    // The application object outlives the fixture, so a translator left installed would change the
    // texts seen by later tests.
    void TearDown() override { QCoreApplication::removeTranslator(&english); }
};

// Checks short texts for equality and longer hints mostly by their heads, through two tables whose
// values are read from the dialog when each table is initialised.
TEST_F(EnglishPanels, RefinementDialogShowsTheEnglishTexts)
{
    Ui_RefineEdgeUIClass& f = refine->form();
    const struct {
        const char* what;
        QString shown;
        QString expected;
    } texts[] = {
        {"data label", f.labelData->text(), QStringLiteral("Adjust:")},
        {"mask choice", f.btnUseMask->text(), QStringLiteral("Cutout")},
        {"radius row", f.pwrEdgeRadius->text(), QStringLiteral("Radius")},
        {"decontamination row", f.vDecontame->text(), QStringLiteral("Edges Recovery")},
        {"smooth row", f.vSmooth->text(), QStringLiteral("Smoothness")},
        {"reset button", f.btnDefault->text(), QStringLiteral("Reset")},
        {"threshold label", dualLabel(f.vThresTrans, "MinValueText"), QStringLiteral("Threshold")},
        {"view mode 1", f.cbViewMode->itemText(1), QStringLiteral("Grayscale")},
        {"view mode 2", f.cbViewMode->itemText(2), QStringLiteral("Trimap")},
        {"view mode 7", f.cbViewMode->itemText(7), QStringLiteral("On Custom Background")},
        {"top-bar stroke box", refine->strokeBox()->text(), QStringLiteral("Show Selection")},
        {"top-bar size label", refine->sizeLabel()->text(), QStringLiteral("Size")},
        {"top-bar hardness label", refine->hardLabel()->text(), QStringLiteral("Hardness")},
        {"blue pen", refine->toolEntries().at(ToolUtils::PlusTool).button->toolTip(), QStringLiteral("Refine Radius")},
        {"red pen", refine->toolEntries().at(ToolUtils::MinusTool).button->toolTip(), QStringLiteral("Restore Edge")},
        {"hand", refine->toolEntries().at(ToolUtils::HandTool).button->toolTip(), QStringLiteral("Hand")},
        {"undo", refine->undoButton()->toolTip(), QStringLiteral("Undo (Ctrl+Z)")},
        // The dialog's undo step as the history shows it.
        {"undo step", Document::UndoRedoTree::DisplayText(QStringLiteral("Refine")), QStringLiteral("Refine Edges")},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row, each named
    // by its "what" text.
    for (const auto& t : texts)
        EXPECT_EQ(t.shown, t.expected) << t.what;

    // Only the head is compared for these hints, so their bodies can be reworded without touching
    // the table. A changed title or a different number of breaks after it still fails.
    const struct {
        const char* what;
        QString tip;
        QString head;
    } hints[] = {
        {"frameViewMode", f.frameViewMode->statusTip(), hintHead("View Mode")},
        {"frameUseData", f.frameUseData->statusTip(), hintHead("Area to Adjust")},
        {"vDesaturate", f.vDesaturate->statusTip(), hintHead("Desaturation")},
        {"top-bar hardness", refine->hardSlider()->statusTip(), hintHead("Hardness")},
        {"eraser", refine->toolEntries().at(ToolUtils::EraseTool).button->statusTip(), hintHead("Eraser")},
    };
    for (const auto& h : hints)
        EXPECT_TRUE(h.tip.startsWith(h.head)) << h.what << ": " << h.tip.toStdString();

    // Two titled parts in one hint, each title with a single break.
    EXPECT_EQ(f.vThresTrans->statusTip(),
              kHintStart + QStringLiteral("Threshold</b></FONT><br>The parameter specifies the brightness/color range "
                                          "of pixels that will be deleted when increasing the parameter.<br><br>  ") +
                  kHintStart +
                  QStringLiteral("Transition</b></FONT><br>The parameter increases the smoothness of the "
                                 "transition within the specified area."));
    EXPECT_TRUE(refine->toolEntries().at(ToolUtils::PlusTool).button->statusTip().contains(
        QStringLiteral("area of \u200B\u200Bedge refinement")));
}

// Covers the texts that the chroma-key panel sets for itself. Some labels match the refinement
// dialog's, but two hints are compared in full here because their bodies belong to this panel.
TEST_F(EnglishPanels, ChromaPanelShowsTheEnglishTexts)
{
    ns_ChromaKey::ChromaKeyUIClass& f = *chroma->form();
    const struct {
        const char* what;
        QString shown;
        QString expected;
    } texts[] = {
        {"keys label", f.lChromaKey->text(), QStringLiteral("Colors")},
        {"first dual label", dualLabel(f.vDropValue, "MinValueText"), QStringLiteral("Drop Colors")},
        {"second dual label", dualLabel(f.vDropValue, "MaxValueText"), QStringLiteral("Keep Colors")},
        {"background item", f.cbUseLumen->itemText(1), QStringLiteral("Non-Uniform")},
        {"decontamination row", f.vDecontame->text(), QStringLiteral("Edges Recovery")},
        {"smart blur row", f.vSmartBlur->text(), QStringLiteral("Blur")},
        {"view mode label", f.lViewMode->text(), QStringLiteral("View Mode:")},
        {"view mode 2", f.cbViewMode->itemText(2), QStringLiteral("Trimap")},
        {"view mode 7", f.cbViewMode->itemText(7), QStringLiteral("On Custom Background")},
        // Same key as the refinement dialog's, a body of its own.
        {"view mode hint", f.frameViewMode->statusTip(),
         hintHead("View Mode") + QStringLiteral("Choose how to display the selection/object in the Image Window.")},
        {"desaturation hint", f.vDesaturate->statusTip(),
         hintHead("Desaturation") + QStringLiteral(" The parameter decreases the color saturation of the "
                                                   "semi-transparent pixels on the edges of the extracted object.")},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.shown, t.expected) << t.what;
    // The row has two labels but one hint, whose single title joins both names with a slash.
    EXPECT_TRUE(f.vDropValue->statusTip().startsWith(hintHead("Drop Colors/Keep Colors")));
}

// Sweeps the tips of both panels rather than a chosen list, so a newly added control is covered
// without a change here.
TEST_F(EnglishPanels, NoStatusTipIsAnUntranslatedHintKey)
{
    // The tool bar and top bar are gathered separately from the dialog. A widget reached twice
    // would only have its tip checked twice.
    std::vector<std::pair<QString, QString>> tips;
    collectStatusTips(refine.get(), tips);
    collectStatusTips(refine->toolBarWidget(), tips);
    collectStatusTips(refine->topBarWidget(), tips);
    collectStatusTips(chroma.get(), tips);
    // The blur-radius row is never shown and has no English hint.
    ASSERT_TRUE(chroma->form()->vBlurRadius->isHidden());
    // This exemption rests on the assertion above: once the row can be shown, its key needs a
    // translation. The whole tip is compared, so no other key slips through with it.
    const QString neverShown = QStringLiteral("BlurRadius_HINT");

    int hints = 0;
    for (const auto& [name, tip] : tips) {
        if (tip == neverShown)
            continue;
        // Counted after the exemption, so the final check proves that at least one real hint was
        // examined and the loop did not pass on an empty list.
        ++hints;
        // Two checks, because a raw key such as "Example_HINT" fails both, while an untranslated
        // sentence without that suffix is caught only by the missing opening markup.
        EXPECT_FALSE(tip.endsWith(QLatin1String("_HINT"))) << name.toStdString() << ": " << tip.toStdString();
        EXPECT_TRUE(tip.startsWith(kHintStart)) << name.toStdString() << ": " << tip.toStdString();
    }
    EXPECT_GT(hints, 0);
}

} // namespace MaskingPanelTextsTest
