/*
 * Checks that ANSI bytes and QString convert into each other under one shared code page, 1252
 * unless a test sets another.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace Orvik::Platform;

TEST(CodePage, Windows1252ByDefault)
{
    ASSERT_EQ(ansiCodePage(), 1252);
    EXPECT_EQ(fromAnsiCodePage(QByteArray("\x80 caf\xE9", 6)), QString::fromUtf8("€ café"));
    EXPECT_EQ(toAnsiCodePage(QString::fromUtf8("€ café")), QByteArray("\x80 caf\xE9", 6));
    // Code page 1252 has no Omega, so a question mark stands in.
    EXPECT_EQ(toAnsiCodePage(QString::fromUtf8("Ω")), QByteArray("?"));
}

TEST(CodePage, Injectable)
{
    setAnsiCodePage(1251);
    EXPECT_EQ(fromAnsiCodePage(QByteArray("\xC0", 1)), QString::fromUtf8("А"));
    setAnsiCodePage(65001);
    EXPECT_EQ(toAnsiCodePage(QString::fromUtf8("é")), QByteArray("\xC3\xA9"));
    setAnsiCodePage(99999); // no such code page: bytes are Latin-1
    EXPECT_EQ(fromAnsiCodePage(QByteArray("\x80\xE9", 2)), QString::fromUtf8("\u0080é"));
    // Back to the default, which the other test asserts.
    setAnsiCodePage(1252);
}
