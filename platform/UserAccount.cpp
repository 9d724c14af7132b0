/*
 * Resolves an account's full name through the password database; the no-argument form passes the
 * process's real user id on, and the GECOS parser extracts the name.
 */
#include "platform/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Orvik::Platform {

QString fullNameFromGecos(const char* gecos)
{
    if (!gecos)
        return {};
    const QString field = QString::fromLocal8Bit(gecos);
    return field.section(QLatin1Char(','), 0, 0).trimmed();
}

QString userFullName()
{
    return userFullName(unsigned(getuid()));
}

QString userFullName(unsigned accountId)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(std::size_t(size), '\0');
    passwd entry{};
    passwd* found = nullptr;
    // An unknown id can give 0 with found left null, so both are tested.
    if (getpwuid_r(uid_t(accountId), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return fullNameFromGecos(found->pw_gecos);
}

} // namespace Orvik::Platform
