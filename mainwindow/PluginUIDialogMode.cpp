// Window-wide adjustments: the style's colours and sizes, and the dialog
// mode that strips the window down while a hosted dialog is open.
#include "mainwindow/PluginUI.h"

#include "app/OrvikApplication.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/RollupBar.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/ActionSet.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/ToolRegistry.h"
#include "view/ImageWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

using namespace Orvik;

namespace {

int roundScaled(double x)
{
    // Rounds to the nearest pixel, halves away from zero: 65 at scale 1.5 is 97.5 and gives 98,
    // where a plain cast would give 97.
    return int(std::lround(x));
}

QColor styleColor(const char* name, const QColor& fallback)
{
    return Style::color(Style::extendedRoleByName(QLatin1String(name)), fallback);
}

// The palette comes by value, so the caller's copy keeps its colours. Without auto-fill a plain
// child widget would not paint its background role at all.
void fillWith(QWidget* w, QPalette palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setBrush(role, QBrush(color));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// The first widget of the panel's layout, hidden and taken out.
void detachFirstWidget(QWidget* panel)
{
    // The widget is not deleted: with its parent cleared the panel no longer owns it, so a dialog
    // can hand in the same tool bar at its next opening.
    QLayout* layout = panel->layout();
    if (!layout)
        return;
    // Spacers and nested layouts have no widget and are passed over. The loop ends at the first
    // hit, because removing an item shifts the indexes behind it.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* w = layout->itemAt(i)->widget()) {
            w->hide();
            layout->removeWidget(w);
            w->setParent(nullptr);
            return;
        }
    }
}

} // namespace

void PluginUI::OnStyleChanged()
{
    const QPalette standard = QApplication::style()->standardPalette();
    const double s = Style::scale();
    const QColor window = standard.color(QPalette::Window);
    fillWith(learningTitle, standard, QPalette::Window, styleColor("RollupHeaderColor", window));
    for (QTextEdit* hints : {PLtextInfo, PLtextInfo2}) {
        QPalette p = standard;
        p.setBrush(QPalette::Base, QBrush(styleColor("HintBackground", QColor(136, 136, 136))));
        p.setBrush(QPalette::Text, QBrush(styleColor("HintText", QColor(Qt::white))));
        hints->setPalette(p);
    }
    const QBrush top(styleColor("TopBarBackground", window));
    topRollup->setBackgroundBrushes(top, top);
    QPalette line = standard;
    // A frame line is drawn with the Dark and Light roles, so these two set its colours.
    line.setBrush(QPalette::Dark, QBrush(standard.color(QPalette::Active, QPalette::Midlight)));
    line.setBrush(QPalette::Light, QBrush(window));
    topLine->setPalette(line);

    // At scale 1.5 these are 30, 90, 98 and 8 pixels, which makes each tree 150 high with icons of
    // 90 by 28.
    const int d = roundScaled(20 * s);
    const int f = roundScaled(60 * s);
    const int h = roundScaled(65 * s);
    const int l = roundScaled(5 * s);
    for (QTreeWidget* tree : {treeDrop, treeKeep}) {
        tree->setFixedHeight(5 * d);
        tree->setIconSize(QSize(f, d - 2));
        tree->setIndentation(l);
    }
    treeKeep->setColumnWidth(1, h);
    treeKeep->setColumnWidth(2, h);

    fillWith(filterTitle, standard, QPalette::Window, styleColor("RollupHeaderColor", window));
    // The window starts from its own palette, not the style's, and paints its background in its
    // own Base colour.
    fillWith(this, palette(), QPalette::Window, palette().color(QPalette::Base));
    fillWith(toolsPanel, standard, QPalette::Window, styleColor("ToolBarBackground", QColor()));
}

void PluginUI::updateHistoryHeight()
{
    historyAndLabel->setFixedHeight(roundScaled(250 * Style::scale()));
}

bool PluginUI::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        // The view, its layout and the history panel follow the application's signal.
        if (OrvikApplication* app = OrvikApplication::instance())
            emit app->styleChanged();
        // The base class does not get a style change; the signal passes it on.
        return event->isAccepted();
    }
    if (event->type() == QEvent::StatusTip)
        return showStatusTip(event);
    return QMainWindow::event(event);
}

// Enter and leave come in pairs: entering saves the window's state in members and leaving restores
// it, so a second enter in between would overwrite the saved state with the stripped one. A panel
// means its tool bar replaces the common tools; null means the tool column is only hidden. Leaving
// does not look at panel.
void PluginUI::setDialogMode(bool enter, QWidget* panel)
{
    Document::WorkSpace* ws = m_data ? m_data->workSpace : nullptr;
    if (enter) {
        // The preview shows the cut-out over transparency.
        m_colorView = true;
        // View mode 1 is the only one that needs its layers hidden here; m_viewMode itself stays
        // 1, so that leaving can tell to show the colour layer again.
        if (m_viewMode == 1 && ws) {
            ws->SetLayerVisible(m_data->backgroundTag, false);
            ws->SetLayerVisible(m_data->backgroundColorId, false);
        }
        m_dialogMode = true;
        // The suspend state is unchanged, but the call has to follow the flag so that the keys are
        // set for the new mode.
        suspendHotkeys(!m_interactive);
        setAcceptDrops(false);
        detachFirstWidget(extraToolsPanel);
        m_learningPage = stackedRight->currentWidget() == pageLearning;
        if (m_learningPage)
            stackedRight->setCurrentWidget(pageOption);
        // This is -1 when no tool is active; the range check on leaving then keeps the view
        // without a tool.
        m_savedToolIndex = activeToolIndex();
        mainView->SetTool(nullptr);
        // Mode and tab are read before the split is switched off, otherwise leaving would restore
        // the stripped view.
        m_savedSplitMode = mainView->GetSplitMode();
        m_savedTabIndex = mainView->GetSplitTabbedIndex();
        mainView->SetSplitMode(0, mainView->GetSplitDirection());
        m_savedHistoryExpanded = boxHistory->isExpanded();
        m_savedToolParamsExpanded = boxToolParams->isExpanded();
        boxHistory->doExpand(false, false);
        boxToolParams->doExpand(false, false);
        if (panel) {
            topPanelFile->setEnabled(false);
            topPanelModes->setEnabled(false);
            // The button follows its action; the action also carries the key.
            TActionSet::setActionEnabled(m_actions->applyAction(), false);
            commonToolsPanel->hide();
            splitPanel->hide();
            if (extraToolsPanel->layout())
                extraToolsPanel->layout()->addWidget(panel);
            // detachFirstWidget hid the panel explicitly at the last closing, and adding it to a
            // layout does not undo that.
            panel->show();
            extraToolsPanel->show();
        } else {
            // This disabled state is also the mark by which leaving recognises the variant without
            // a panel.
            serviceTopPanel->setEnabled(false);
            toolsPanel->hide();
            line_6->hide();
        }
        // Lets pending layout and paint events finish before the dialog connects; mouse and key
        // events stay queued meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The window's application-wide filter rests while the dialog is open.
        qApp->removeEventFilter(this);
        return;
    }

    if (m_colorView && m_viewMode == 1 && ws) {
        ws->SetLayerVisible(m_data->backgroundTag, false);
        ws->SetLayerVisible(m_data->backgroundColorId, true);
    }
    m_dialogMode = false;
    suspendHotkeys(!m_interactive);
    setAcceptDrops(true);
    detachFirstWidget(extraToolsPanel);
    qApp->installEventFilter(this);
    // A disabled service panel means the dialog was opened without a panel; otherwise the file and
    // mode panels and the Apply action were the ones switched off.
    if (!serviceTopPanel->isEnabled()) {
        serviceTopPanel->setEnabled(true);
    } else {
        topPanelFile->setEnabled(true);
        topPanelModes->setEnabled(true);
        TActionSet::setActionEnabled(m_actions->applyAction(), true);
    }
    // No branch is needed from here on: showing what the other variant never hid changes nothing.
    extraToolsPanel->hide();
    commonToolsPanel->show();
    splitPanel->show();
    toolsPanel->show();
    line_6->show();
    mainView->SetSplitMode(m_savedSplitMode, mainView->GetSplitDirection());
    mainView->SetSplitTabbedIndex(m_savedTabIndex, true);
    boxHistory->doExpand(m_savedHistoryExpanded, false);
    boxToolParams->doExpand(m_savedToolParamsExpanded, false);
    if (m_savedToolIndex >= 0 && m_savedToolIndex < m_registry->tools().size())
        mainView->SetTool(m_registry->tools()[m_savedToolIndex].face);
    if (m_learningPage)
        stackedRight->setCurrentWidget(pageLearning);
}
