#include "platform/UserAccount.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace Orvik::Platform;

TEST(UserAccount, FullNameIsTheFirstGecosItem)
{
    const struct {
        const char* gecos;
        const char* name;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"Ada Lovelace,Room 1,555-1234,,", "Ada Lovelace"},
        {" Ada ", "Ada"},
        {",Room 1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fullNameFromGecos(c.gecos), QString::fromUtf8(c.name)) << (c.gecos ? c.gecos : "null");
    EXPECT_FALSE(userFullName().contains(QLatin1Char(',')));
}

TEST(UserAccount, AnAccountTheSystemDoesNotKnowHasNoName)
{
    unsigned id = 3999999000u;
    while (::getpwuid(uid_t(id)))
        ++id;
    EXPECT_EQ(userFullName(id), QString());
    const passwd* own = ::getpwuid(::getuid());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(userFullName(unsigned(::getuid())), fullNameFromGecos(own->pw_gecos));
}
