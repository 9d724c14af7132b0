#pragma once

#include <QLoggingCategory>

namespace Orvik::GPU {

// The views' log category, "lib.dv".
const QLoggingCategory& lcDv();

} // namespace Orvik::GPU
