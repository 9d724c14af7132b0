#pragma once

#include <QString>

namespace Orvik::Platform {

// The full name of the account running the process: the first item of its
// GECOS field; empty when the account has none.
QString userFullName();

// The same for any account; empty when the system knows no such account.
QString userFullName(unsigned accountId);

// The first comma-separated item of a GECOS field, trimmed; empty for null.
QString fullNameFromGecos(const char* gecos);

} // namespace Orvik::Platform
