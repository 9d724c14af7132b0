/*
 * Reports edits as commands and frames panels in titled boxes. SendCommand() stores the edited
 * object's parameters in a temporary settings group and emits them with WriteCommand;
 * addGradientGroup() moves a panel's layout into a group box and gives the panel a new outer
 * layout around it.
 */
#include "gui/BaseAutomationUI.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/Scriptable.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "gui/style/StyleServices.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orvik::Document {

BaseAutomationUI::BaseAutomationUI(QWidget* parent) : QWidget(parent) {}

void BaseAutomationUI::SendCommand(const Scriptable* owner, const char* tag, WorkSpace* WS)
{
    if (!recording)
        return;
    SettingsMap map;
    SettingsGroupRW group(&map, QString::fromUtf8(tag));
    // Without an owner the command still goes out, with a group that holds no saved parameters.
    if (owner)
        owner->Save(group);
    emit WriteCommand(tag, WS, &group);
}

QGroupBox* BaseAutomationUI::addGradientGroup(BaseAutomationUI* panel, int typeId, const char* slot)
{
    auto* box = new QGroupBox;
    const char* name = adjustmentDisplayName(typeId);
    box->setTitle(name ? QCoreApplication::translate("Adjustments", name) : QString());
    if (QLayout* own = panel->layout())
        box->setLayout(own); // taken from the panel with its widgets
    if (slot) {
        auto* button = new QPushButton(QCoreApplication::translate("Brushes", "Defaults"));
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(7, 6, 7, 0);
        rowLayout->addWidget(button, 0, Qt::AlignLeft);
        if (!box->layout())
            box->setLayout(new QVBoxLayout);
        box->layout()->addWidget(row);
        connect(button, SIGNAL(clicked(bool)), panel, slot);
    }
    // Possible only now that the old layout has moved to the box: a widget holds one layout and
    // refuses a second.
    auto* outer = new QVBoxLayout(panel);
    if (Style::isModernStyle())
        outer->setContentsMargins(0, 4, 1, 4);
    else
        outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(box);
    return box;
}

} // namespace Orvik::Document
