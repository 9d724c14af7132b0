// The desktop's opener program decides whether an address was opened: it
// starts even when no browser can show the page, and then says so by its
// exit code.
#include "platform/UrlOpener.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QByteArray>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Orvik::Platform;

namespace {

QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    OrvikTest::writeFileBytes(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(UrlOpener, TheOpenersExitDecides)
{
    QTemporaryDir dir;
    const QString seen = dir.filePath(QStringLiteral("seen"));
    const QUrl url(QStringLiteral("https://www.orvik-software.com/en/quillmere-tutorial/howwork/index.php?a=b c"));
    struct Case {
        const char* what;
        QString program;
        std::chrono::milliseconds wait;
        bool opened;
    };
    const Case cases[] = {
        {"a browser took it", script(dir, "ok", "printf '%s' \"$1\" > '" + seen.toUtf8() + "'"),
         std::chrono::seconds(60), true},
        {"no browser", script(dir, "nobrowser", "echo 'xdg-open: no method available' >&2; exit 3"),
         std::chrono::seconds(60), false},
        {"no opener", dir.filePath(QStringLiteral("missing")), std::chrono::seconds(60), false},
        // Still running at the limit: it waits for the browser it started.
        {"waits for the browser", script(dir, "waits", "exec sleep 30"), std::chrono::milliseconds(50), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUrlOpenerCommand(c.program, c.wait);
        EXPECT_EQ(openUrlInDesktop(url), c.opened);
    }
    setUrlOpenerCommand(QString());
    QFile f(seen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), url.toString(QUrl::FullyEncoded));
}

TEST(UrlOpener, TheOpenerHoldsNoneOfOurDescriptors)
{
    QTemporaryDir dir;
    const int fd = ::open("/dev/null", O_RDONLY); // inheritable on purpose
    ASSERT_GE(fd, 3);
    // Its standard streams are the null device, the others closed.
    setUrlOpenerCommand(script(dir, "checks",
                               "for n in 0 1 2; do [ \"$(readlink /proc/$$/fd/$n)\" = /dev/null ] || exit 2; done\n"
                               "[ -e /proc/$$/fd/" + QByteArray::number(fd) + " ] && exit 1; exit 0"),
                        std::chrono::seconds(60));
    // Our standard input is a pipe here, whatever the test runner gave.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int savedIn = ::dup(0);
    ::dup2(pipeFds[0], 0);
    EXPECT_TRUE(openUrlInDesktop(QUrl(QStringLiteral("https://example.org/"))));
    ::dup2(savedIn, 0);
    for (int d : {savedIn, pipeFds[0], pipeFds[1]})
        ::close(d);
    setUrlOpenerCommand(QString());
    ::close(fd);
}

TEST(UrlOpener, AnInstalledHandlerDecidesInsteadOfTheOpener)
{
    QTemporaryDir dir;
    const QUrl url(QStringLiteral("https://example.org/page"));
    for (bool takes : {false, true}) {
        SCOPED_TRACE(takes);
        // The opener would say the opposite.
        setUrlOpenerCommand(script(dir, "opener", takes ? "exit 1" : "exit 0"), std::chrono::seconds(60));
        QUrl seen;
        setUrlHandler([&](const QUrl& u) {
            seen = u;
            return takes;
        });
        EXPECT_EQ(openUrlInDesktop(url), takes);
        EXPECT_EQ(seen, url);
    }
    setUrlHandler({});
    setUrlOpenerCommand(QString());
}
