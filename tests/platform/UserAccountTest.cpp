#include "platform/UserAccount.h"

#include <gtest/gtest.h>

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
