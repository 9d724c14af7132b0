/*
 * Gives the ruler and origin tests an owner whose state they can set and read directly, without a
 * real application around it. Rulers and tools ask the host for style, origin and guide tool, and
 * report changes back through its setters, which store the value and keep the counts the tests
 * compare.
 */
#pragma once
// The rulers' owner in small: origin, resolution, ruler style and guide
// tool in the test's hands, counting the changes that reach it.

#include "view/GuideTool.h"
#include "view/ImageWindow.h"
#include "view/MouseInfoPanel.h"
#include "view/RulerHost.h"
#include "view/RulerUnits.h"

#include <QPointer>

namespace Orvik::Test {

class TestGuideTool : public DataView::GuideTool {
public:
    TestGuideTool() : GuideTool(true) {}
    bool editable = true;
    int presses = 0;
    bool CanEdit() override { return editable; }
    void CommitGuides(const QString&) override {}
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const DataView::PenState* pen) override
    {
        // Counted before forwarding, so a press is recorded whatever the base class does with it.
        ++presses;
        GuideTool::mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
    }
};

class TestRulerHost : public DataView::RulerHost {
public:
    explicit TestRulerHost(DataView::ImageWindow* w) : window(w)
    {
        style.background = Qt::white;
        style.text = Qt::black;
        style.marker = QColor(136, 136, 136);
    }
    // The QPointer turns null if the panel was destroyed elsewhere first, and deleting null does
    // nothing, so the panel is never deleted twice.
    ~TestRulerHost() override { delete panel.data(); }

    DataView::ImageWindow* window;
    DataView::RulerStyle style;
    IPoint origin;
    DPoint resolution{72, 72};
    DataView::GuideTool* tool = nullptr;
    bool creation = true;
    // -1 means never set, which tells an untouched value from the 0 a horizontal ruler passes.
    int vertical = -1;
    int unitChanges = 0;
    int originChanges = 0;
    QPointer<DataView::MouseInfoPanel> panel;

    DataView::ImageWindow* RulerWindow() const override { return window; }
    const DataView::RulerStyle& GetRulerStyle() const override { return style; }
    void SetRulerUnit(int unit) override
    {
        style.unit = unit;
        // Counts every call, even with the unit unchanged, so a count of 0 proves that the ruler
        // made no call.
        ++unitChanges;
    }
    IPoint GetOrigin() const override { return origin; }
    void SetOrigin(const IPoint& o) override
    {
        // Setting the same origin again is not a change and leaves the count alone.
        if (o == origin)
            return;
        origin = o;
        ++originChanges;
    }
    DPoint GetResolution() const override { return resolution; }
    DataView::GuideTool* ActiveGuideTool() override { return creation && tool && tool->CanEdit() ? tool : nullptr; }
    void SetNewGuideVertical(int v) override { vertical = v; }
    DataView::MouseInfoPanel* GetInfoPanel(bool create) override
    {
        if (!panel && create)
            panel = new DataView::MouseInfoPanel(this, window);
        return panel;
    }
};

} // namespace Orvik::Test
