#pragma once
// The Windows 8-bit ("ANSI") code page that byte texts of the Windows
// formats are in, such as the ASCII texts of ICC profiles. Windows-1252
// unless set otherwise (a machine fact, injectable for tests).

#include <QByteArray>
#include <QString>

namespace Orvik::Platform {

int ansiCodePage();
// 65001 is UTF-8; a code page without a codec falls back to Latin-1.
void setAnsiCodePage(int codePage);

QString fromAnsiCodePage(const QByteArray& bytes);
// Characters the code page lacks become '?'.
QByteArray toAnsiCodePage(const QString& text);

} // namespace Orvik::Platform
