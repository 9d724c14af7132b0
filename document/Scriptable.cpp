/*
 * Supplies do-nothing defaults for UI creation, saving and loading, and a copy constructor that
 * keeps the object name but takes no parent.
 */
#include "document/Scriptable.h"

namespace Orvik::Document {

Scriptable::Scriptable() = default;

Scriptable::Scriptable(const Scriptable& o) : QObject(nullptr), RefCounted(o), Tagged(o)
{
    setObjectName(o.objectName());
}

Scriptable::~Scriptable() = default;

BaseAutomationUI* Scriptable::CreateUI()
{
    return nullptr;
}

void Scriptable::Save(SettingsGroupRW&) const {}

void Scriptable::Load(const SettingsGroupRO&) {}

} // namespace Orvik::Document
