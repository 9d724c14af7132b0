#include "platform/CodePage.h"

#include <QTextCodec>

#include <atomic>

namespace Orvik::Platform {

namespace {

std::atomic<int> g_codePage{1252};

QTextCodec* codec()
{
    const int cp = g_codePage.load();
    if (cp == 65001)
        return QTextCodec::codecForMib(106); // UTF-8
    QTextCodec* c = QTextCodec::codecForName("windows-" + QByteArray::number(cp));
    if (!c)
        c = QTextCodec::codecForName("CP" + QByteArray::number(cp));
    return c ? c : QTextCodec::codecForMib(4); // Latin-1
}

} // namespace

int ansiCodePage()
{
    return g_codePage.load();
}

void setAnsiCodePage(int codePage)
{
    g_codePage.store(codePage);
}

QString fromAnsiCodePage(const QByteArray& bytes)
{
    return codec()->toUnicode(bytes);
}

QByteArray toAnsiCodePage(const QString& text)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec()->fromUnicode(text.constData(), text.size(), &state);
}

} // namespace Orvik::Platform
