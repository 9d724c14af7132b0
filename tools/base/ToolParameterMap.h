#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace Orvik {

// A tool's settings by key; the main window keeps one per tool id and
// stores it in the tools' settings groups.
using ToolParameterMap = QMap<QString, QVariant>;

} // namespace Orvik
