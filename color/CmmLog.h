#pragma once
// The colour engine's logging category. For .cpp files only: public
// headers of the engine stay free of Qt logging.

#include <QLoggingCategory>

namespace Orvik::CMM {

// "lib.cmm", created on first use with every level on; the logger's rules
// decide what is written.
const QLoggingCategory& cmmLog();

} // namespace Orvik::CMM
