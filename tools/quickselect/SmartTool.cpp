// The Quick Selection tool's parameters, panels and the work-thread steps.
#include "tools/quickselect/SmartTool.h"

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/OrvikParam.h"
#include "tools/base/DataUtils.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Orvik {

namespace {

QString quickText(const char* text)
{
    return QCoreApplication::translate("Tools", text);
}

// A missing key leaves *out untouched, but a value that does not convert has already overwritten
// it, so callers may use *out only when this returns true.
bool readQuickInt(const ToolParameterMap& map, const char* key, int* out)
{
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd())
        return false;
    bool ok = false;
    *out = it->toInt(&ok);
    return ok;
}

QToolButton* quickModeButton(bool checked)
{
    auto* b = new QToolButton;
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setChecked(checked);
    return b;
}

} // namespace

SmartTool::SmartTool(bool secondView, QObject* parent) : ThreadTool(secondView, parent)
{
    // The core keeps the address of the m_labPlane member. Assigning a new plane to that member,
    // as beginStroke does, therefore reaches the pens without setting the pointer again.
    m_core.m_lambda = m_lambda;
    m_core.m_labPlane = &m_labPlane;
}

SmartTool::~SmartTool()
{
    // Stop() has to run in this destructor: by the time the base one runs, m_core and m_labPlane
    // are gone and virtual calls no longer reach this class.
    qWarning("~SmartTool() exec\n");
    // The work thread calls this object's overrides.
    Stop();
}

// buildControls creates the tolerance row last, so a non-null tolerance means the three buttons
// exist as well. Callers test only the returned pointer.
const SmartTool::Controls* SmartTool::controls(bool popup) const
{
    if (popup)
        return contextUI() && m_popupControls.tolerance ? &m_popupControls : nullptr;
    return paramsUI() && m_panelControls.tolerance ? &m_panelControls : nullptr;
}

// ---- parameters

void SmartTool::setLambda(int lambda)
{
    lambda = std::clamp(lambda, 0, kMaxLambda);
    if (lambda == m_lambda)
        return;
    qWarning("SmartTool::setLambda( %d )\n", lambda);
    // Stored before the widgets are updated: their valueChanged comes back into this slot, where
    // the equality test ends the loop. An input of 250 is stored as 100. A running stroke keeps
    // the value beginStroke copied into the core.
    m_lambda = lambda;
    for (bool popup : {false, true})
        if (const Controls* c = controls(popup))
            c->tolerance->setValue(lambda);
    qWarning("SmartTool::setLambda() : lambda = %d\n", m_lambda);
}

void SmartTool::setMode(int mode)
{
    if (mode < kReplace || mode > kSubtract)
        mode = kReplace;
    if (mode == m_mode)
        return;
    m_mode = mode;
    qWarning("SmartTool::setMode( %d )\n", mode);
    for (bool popup : {false, true})
        if (const Controls* c = controls(popup)) {
            // setChecked() does not emit clicked(), so updating both sets of buttons never
            // re-enters modeChanged.
            c->replace->setChecked(mode == kReplace);
            c->add->setChecked(mode == kAdd);
            c->subtract->setChecked(mode == kSubtract);
        }
}

// One slot serves the buttons of the panel and of the pop-up, and sender() tells which was
// clicked. Buttons of a set not built yet are null and cannot match, because a null sender has
// already returned.
void SmartTool::modeChanged()
{
    QObject* s = sender();
    if (!s)
        return;
    for (const Controls* c : {&m_panelControls, &m_popupControls}) {
        if (s == c->replace)
            setMode(kReplace);
        else if (s == c->add)
            setMode(kAdd);
        else if (s == c->subtract)
            setMode(kSubtract);
    }
}

void SmartTool::getToolParameters(ToolParameterMap& map)
{
    ThreadTool::getToolParameters(map);
    map.insert(QStringLiteral("mode"), m_mode);
    map.insert(QStringLiteral("lambda"), m_lambda);
    qWarning("SmartTool::getToolParameters() : lambda = %d\n", m_lambda);
}

void SmartTool::setToolParameters(const ToolParameterMap& map)
{
    ThreadTool::setToolParameters(map);
    // Stored maps come from settings: setMode and setLambda bring the
    // values into range (a negative lambda would make a negative limit).
    int i = 0;
    // A key that is absent or unreadable keeps the present value rather than the default.
    if (readQuickInt(map, "mode", &i))
        setMode(i);
    if (readQuickInt(map, "lambda", &i))
        setLambda(i);
    qWarning("SmartTool::setToolParameters() : lambda = %d\n", m_lambda);
}

void SmartTool::setDefaults()
{
    setMode(kReplace);
    setLambda(kDefaultLambda);
    ThreadTool::setDefaults();
}

// ---- panels

void SmartTool::buildControls(QWidget* panel, Controls& c, bool popup)
{
    // Without a vertical box layout nothing is created, c stays null and controls() reports the
    // set as missing.
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    if (!layout)
        return;
    c.replace = quickModeButton(m_mode == kReplace);
    c.add = quickModeButton(m_mode == kAdd);
    c.subtract = quickModeButton(m_mode == kSubtract);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, popup ? 4 : 0);
    row->setSpacing(4);
    row->addStretch();
    // Owned by the row layout, so the group goes away together with the row it makes exclusive.
    auto* group = new QButtonGroup(row);
    group->setExclusive(true);
    for (QToolButton* b : {c.replace, c.add, c.subtract}) {
        connect(b, &QToolButton::clicked, this, &SmartTool::modeChanged);
        group->addButton(b);
        row->addWidget(b);
    }
    row->addStretch();
    layout->insertLayout(0, row);
    Style::setWidgetShape(c.replace, "tools/new_select", "None");
    Style::setWidgetShape(c.add, "tools/add_select", "None");
    Style::setWidgetShape(c.subtract, "tools/sub_select", "None");

    c.tolerance = new OrvikParam(panel);
    c.tolerance->setRange(0, kMaxLambda);
    c.tolerance->setValue(m_lambda);
    // Connected after the range and value are set, so the set-up itself does not call setLambda.
    connect(c.tolerance, QOverload<int>::of(&OrvikParam::valueChanged), this, &SmartTool::setLambda);
    // Goes in just before the layout's last item, which stays at the bottom. Two items plus the
    // mode row make a count of 3, so the tolerance lands at index 2.
    layout->insertWidget(std::max(layout->count() - 1, 0), c.tolerance);
}

QWidget* SmartTool::CreateParamsUI()
{
    // Must be read before the base call, after which the panel exists; otherwise the controls
    // would never be added, or be added again on each call.
    const bool fresh = !paramsUI();
    QWidget* panel = ThreadTool::CreateParamsUI();
    if (!panel)
        return nullptr;
    if (fresh)
        buildControls(panel, m_panelControls, false);
    Retranslate();
    return paramsUI();
}

QWidget* SmartTool::CreateContextUI()
{
    const bool fresh = !contextUI();
    QWidget* popup = ThreadTool::CreateContextUI();
    if (!popup)
        return nullptr;
    if (fresh)
        buildControls(popup, m_popupControls, true);
    Retranslate();
    // The pop-up edits the live values, so these copies are what AcceptContextUI(false) goes back
    // to. Opened at 25 and dragged to 60, a cancel restores 25 in the panel too.
    m_savedLambda = m_lambda;
    m_savedMode = m_mode;
    return contextUI();
}

void SmartTool::AcceptContextUI(bool ok)
{
    if (!ok) {
        setLambda(m_savedLambda);
        setMode(m_savedMode);
    }
    ThreadTool::AcceptContextUI(ok);
}

void SmartTool::Retranslate()
{
    ThreadTool::Retranslate();
    for (bool popup : {false, true}) {
        const Controls* c = controls(popup);
        if (!c)
            continue;
        c->replace->setToolTip(quickText("Replace"));
        c->add->setToolTip(quickText("Add"));
        c->subtract->setToolTip(quickText("Subtract"));
        c->tolerance->setText(quickText("Tolerance"));
        c->replace->setStatusTip(quickText("SMART_MODE_REPLACE_HINT"));
        c->add->setStatusTip(quickText("SMART_MODE_ADD_HINT"));
        c->subtract->setStatusTip(quickText("SMART_MODE_SUBTRACT_HINT"));
        c->tolerance->setStatusTip(quickText("SMART_TOLERANCE_HINT"));
    }
}

// ---- window and queueing

void SmartTool::AttachWindow(DataView::ToolHost* window)
{
    ThreadTool::AttachWindow(window);
}

void SmartTool::DetachWindow()
{
    ThreadTool::DetachWindow();
    // Nothing large is kept while the tool is not in use.
    m_core.m_selectionCopy = DataStorage::DataChannel();
    m_core.m_regionMap = DataStorage::DataChannel();
    m_labPlane = DataStorage::PixelPlane();
}

bool SmartTool::selectionHasContent() const
{
    const Document::WorkSpace* ws = m_context ? m_context->workSpace : nullptr;
    const Document::DocumentData* doc = ws ? ws->GetDocument().get() : nullptr;
    if (!doc)
        return false;
    // Id 0 stands for no active selection and is not looked up.
    const auto id = std::uint32_t(ws->GetActiveLayers().activeSelection);
    const Document::Selection* s = id ? doc->FindSelection(id, false).get() : nullptr;
    return s && !s->CurrentBounds().isEmpty();
}

void SmartTool::PostJob(const StrokeEvent& event)
{
    if (m_mode == kSubtract && !selectionHasContent())
        setMode(kReplace);
    StrokeEvent queued = event;
    // The mode travels with the event, and the work thread reads it from there instead of m_mode.
    // Switching buttons later does not alter events already queued.
    queued.toolId = m_mode;
    ThreadTool::PostJob(queued);
}

// ---- work thread

void SmartTool::DrawOne(const StrokeEvent& press)
{
    // beginStroke opens the flag only once the selection copy and the Lab plane are filled. After
    // a refused stroke the pens would otherwise work on old channels.
    if (!transactionOpen())
        return;
    qWarning("SmartTool::DrawOne() : ni.toolType = %d\n", press.toolId);
    m_core.penCircle(press.toolId, float(press.point.x), float(press.point.y), m_strokeRadius);
}

void SmartTool::DrawPair(const StrokeEvent& earlier, const StrokeEvent& later)
{
    if (!transactionOpen())
        return;
    qWarning("SmartTool::DrawPair() : ni2.toolType = %d\n", later.toolId);
    m_core.penStroke(later.toolId, float(earlier.point.x), float(earlier.point.y), float(later.point.x),
                     float(later.point.y), m_strokeRadius);
}

void SmartTool::Apply(int mode)
{
    if (!transactionOpen())
        return;
    // The result stays in the core's selection copy and dirty region until copyToDocument moves it
    // into the document.
    m_core.Apply(mode);
}

} // namespace Orvik
