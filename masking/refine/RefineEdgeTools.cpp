// The panel's tool slots: tool buttons, pen size and hardness, the brush
// pop-up, undo and redo of the marks, and the marks' visibility.
#include "masking/refine/RefineEdgeUI.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/PowerParam.h"
#include "tools/base/ContextUiEvent.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariant>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Orvik {

namespace {

// The lower bound is applied last, so it wins if the bounds are ever crossed.
int clampTo(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

} // namespace

// Makes one tool current: moves the window to it, checks its button alone, loads its pen settings
// and updates the top bar. It does nothing without an image window.
void RefineEdgeUI::toolBtnClicked(bool checked, int toolId)
{
    if (!imageWindow)
        return;
    // An id of -1 means "the button that was clicked". sender() still finds it through the
    // connecting lambda, because that lambda runs with this object as its context. With no match
    // the id stays -1 and the next test ends the call.
    if (toolId == -1) {
        for (const auto& [id, e] : toolMap)
            if (e.button && e.button == sender())
                toolId = id;
    }
    if (toolId <= 0)
        return;
    const auto it = toolMap.find(toolId);
    if (it == toolMap.end())
        return;
    QToolButton* button = it->second.button;
    if (!checked) {
        // The button that was already down stays down: one tool is always chosen.
        if (button)
            button->setChecked(true);
        return;
    }
    // The pen buttons share one tool object, so going from one pen to another would otherwise hand
    // the window the pointer it already has.
    imageWindow->SetTool(nullptr);
    // setChecked does not emit clicked, so this loop cannot re-enter the slot.
    for (const auto& [id, e] : toolMap)
        if (e.button)
            e.button->setChecked(id == toolId);
    // Without an image the button is still checked, but the window gets no tool.
    imageWindow->SetTool(imageWindow->HasImage() ? it->second.tool : nullptr);
    const bool pen = it->second.tool == &tools.penTool();
    if (pen) {
        tools.selectPen(toolId);
        const PenSettings& p = tools.penSettings(toolId);
        // Loading the chosen pen must not look like user input: unblocked, the sliders would call
        // toolSizeChanged and toolHardChanged and write back into the settings being read.
        const QSignalBlocker sizeQuiet(topSize), hardQuiet(topHard);
        topSize->setNonLinearRange(p.sizeMin, p.sizeMax, 100);
        topSize->setValue(p.size);
        topHard->setRange(p.hardMin, p.hardMax);
        topHard->setValue(p.hard);
    }
    const bool shown = button && button->isChecked();
    topCurrentTool->setIcon(shown ? button->icon() : QIcon());
    topCurrentTool->setToolTip(shown ? button->toolTip() : QString());
    topCurrentTool->setStatusTip(shown ? button->statusTip() : QString());
    topSizeLabel->setVisible(pen);
    topSize->setVisible(pen);
    topHardLabel->setVisible(pen);
    topHard->setVisible(pen);
}

// Common path for the top bar, the pop-up and changeToolSize. The slider is updated silently to
// avoid a loop. What is stored is the size SetPenSize returns, not the one requested, limited to
// the current pen's range.
void RefineEdgeUI::toolSizeChanged(int value)
{
    {
        const QSignalBlocker quiet(topSize);
        topSize->setValue(value);
    }
    const int kept = tools.penTool().SetPenSize(value);
    PenSettings& p = tools.penSettings(tools.currentPenId());
    p.size = clampTo(kept, p.sizeMin, p.sizeMax);
}

// Takes a percentage: 80 becomes a ratio of 0.8. The shape is updated after the ratio is set, and
// the stored value is clamped to the pen's range.
void RefineEdgeUI::applyHardness(int value)
{
    {
        const QSignalBlocker quiet(topHard);
        topHard->setValue(value);
    }
    tools.penTool().SetHardnessRatio(float(value) / 100.0f);
    tools.penTool().UpdatePenShape();
    PenSettings& p = tools.penSettings(tools.currentPenId());
    p.hard = clampTo(value, p.hardMin, p.hardMax);
}

void RefineEdgeUI::toolHardChanged(int value)
{
    applyHardness(value);
}

// Works only while a pen button is checked. The step may be negative; with a range of 1 to 100,
// size 3 and step -5 give 1. At the end of the range the size does not change and nothing is
// called.
void RefineEdgeUI::changeToolSize(int step)
{
    const auto it = std::find_if(toolMap.begin(), toolMap.end(), [this](const auto& entry) {
        return entry.second.button && entry.second.button->isChecked() && entry.second.tool == &tools.penTool();
    });
    if (it == toolMap.end())
        return;
    const PenSettings& p = tools.penSettings(tools.currentPenId());
    const int size = clampTo(p.size + step, p.sizeMin, p.sizeMax);
    if (size != p.size)
        toolSizeChanged(size);
}

void RefineEdgeUI::toolUndoRedoChanged(bool recalc)
{
    checkUndoRedo();
    // The zero timer puts the recalculation off until control returns to the event loop, after the
    // current signal has been handled. Since this object is the receiver, the call is dropped if
    // the panel is gone by then.
    if (recalc)
        QTimer::singleShot(0, this, &RefineEdgeUI::paramChanged);
}

void RefineEdgeUI::checkUndoRedo()
{
    topUndo->setEnabled(tools.canUndo());
    topRedo->setEnabled(tools.canRedo());
}

void RefineEdgeUI::doUndo()
{
    if (tools.canUndo())
        tools.undo();
}

void RefineEdgeUI::doRedo()
{
    if (tools.canRedo())
        tools.redo();
}

// Switches both mark layers together, skipping any that the viewport is not connected to.
void RefineEdgeUI::setMarksVisible(bool visible)
{
    if (!imageWindow)
        return;
    GPU::FastViewport* v = imageWindow->CurrentViewport();
    if (!v)
        return;
    for (DataStorage::DataPyramid* p : {&tools.redMarks(), &tools.blueMarks()})
        if (v->IsConnected(p))
            v->SetSourceActive(p, visible, true);
}

// Serves the check boxes of both the top bar and the pop-up. The top bar's box holds the state
// that the other methods read.
void RefineEdgeUI::showClicked(bool checked)
{
    {
        const QSignalBlocker quiet(topShowStroke);
        topShowStroke->setChecked(checked);
    }
    setMarksVisible(checked);
}

// With the box unchecked, the marks follow the signal: shown on true, hidden again on false. With
// it checked they are already visible and stay so.
void RefineEdgeUI::showChanged(bool painting)
{
    if (!topShowStroke->isChecked())
        setMarksVisible(painting);
}

// Builds the brush pop-up on first use and reuses it afterwards. Its controls act at once through
// the same slots as the top bar, so the values on opening are remembered for a cancel.
void RefineEdgeUI::ExecContextUI()
{
    if (!imageWindow)
        return;
    if (!contextUI) {
        auto* popup = new QWidget(imageWindow, Qt::Popup | Qt::FramelessWindowHint);
        popup->setProperty("ContextUI", true);
        popup->setMinimumWidth(200);
        popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* layout = new QVBoxLayout(popup);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->setSpacing(2);
        int lo = 0, hi = 0, middle = 0;
        topSize->getRange(lo, hi, middle);
        contextSize = new PowerParam(popup);
        contextSize->setRange(lo, hi, middle);
        contextSize->setStatusTip(topSize->statusTip());
        contextSize->setText(topSizeLabel->text());
        contextHard = new OrvikParam(popup);
        topHard->getRange(lo, hi, middle);
        contextHard->setRange(lo, hi);
        contextHard->setStatusTip(topHard->statusTip());
        contextHard->setText(topHardLabel->text());
        contextShow = new QCheckBox(popup);
        contextShow->setStatusTip(topShowStroke->statusTip());
        contextShow->setText(topShowStroke->text());
        layout->addWidget(contextSize);
        layout->addWidget(contextHard);
        layout->addWidget(contextShow);
        connect(contextSize, &PowerParam::valueChanged, this, &RefineEdgeUI::toolSizeChanged);
        connect(contextHard, qOverload<int>(&OrvikParam::valueChanged), this, &RefineEdgeUI::toolHardChanged);
        connect(contextShow, &QCheckBox::clicked, this, &RefineEdgeUI::showClicked);
        contextUI = popup;
    }
    if (!contextFilter) {
        contextFilter = new GUI::ContextUiEvent(imageWindow);
        contextUI->installEventFilter(contextFilter);
        connect(contextFilter, &GUI::ContextUiEvent::accept, this, &RefineEdgeUI::AcceptContextUI);
    }
    savedSize = topSize->value();
    savedHard = topHard->value();
    {
        // Filling in the starting values must not count as a change by the user. The check box
        // below needs no blocker, as only its clicked signal is connected.
        const QSignalBlocker sizeQuiet(contextSize), hardQuiet(contextHard);
        contextSize->setValue(savedSize);
        contextHard->setValue(savedHard);
    }
    contextShow->setChecked(topShowStroke->isChecked());
    contextFilter->closed = false;
    GUI::showPopupAtCursor(contextUI);
}

// Accepting needs no work beyond hiding the pop-up, since changes were applied live. Cancelling
// puts back the saved size and hardness; the marks' visibility is not rolled back.
void RefineEdgeUI::AcceptContextUI(bool accepted)
{
    if (!accepted) {
        toolSizeChanged(savedSize);
        applyHardness(savedHard);
    }
    if (contextUI)
        contextUI->hide();
}

} // namespace Orvik
