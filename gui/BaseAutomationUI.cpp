#include "gui/BaseAutomationUI.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/Scriptable.h"

namespace Orvik::Document {

BaseAutomationUI::BaseAutomationUI(QWidget* parent) : QWidget(parent) {}

void BaseAutomationUI::SendCommand(const Scriptable* owner, const char* tag, WorkSpace* WS)
{
    if (!recording)
        return;
    SettingsMap map;
    SettingsGroupRW group(&map, QString::fromUtf8(tag));
    if (owner)
        owner->Save(group);
    emit WriteCommand(tag, WS, &group);
}

} // namespace Orvik::Document
