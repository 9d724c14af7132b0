#pragma once
// The window's hint and learning-page texts as plain functions, so their
// rewriting is checked without a window.
#include <QString>

class QByteArray;
class QUrl;

namespace Orvik::MainWindow {

// The catalogues write every hint title in one placeholder colour; it turns
// black on the one light style and white on the others.
QString hintForStyle(QString html, const QString& styleName);

// A learning file's bytes decoded by the charset the HTML declares (a byte
// order mark or a meta charset, else ISO-8859-1), then its sizes scaled and
// its pictures pointed at the program's resources.
QString learningPageHtml(const QByteArray& bytes, double scale);

// Hands http and https links to Orvik::openUrl; anything else is refused.
bool openLearningLink(const QUrl& url);

} // namespace Orvik::MainWindow
