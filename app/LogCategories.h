#pragma once

#include <QLoggingCategory>

namespace Orvik {

// Categories of the application services. Created on first use with every
// level on, so that the logger's rules alone decide what is written.
const QLoggingCategory& lcKernel(); // "lib.kernel"
const QLoggingCategory& lcMt();     // "lib.mt"

} // namespace Orvik
