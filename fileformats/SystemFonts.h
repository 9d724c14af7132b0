#pragma once
// Matching the fonts of text layers with the installed fonts: files name
// fonts by PostScript name, the toolkit by family and style.

#include <QFont>
#include <QString>

#include <cstdint>

namespace Orvik::Document::FileFormat {

// Styles the installed font lacks and that would have to be synthesized.
enum SyntheticStyle : std::uint32_t { SyntheticItalic = 1, SyntheticBold = 2 };

// True when the font's family (its first 31 characters) is installed and its
// name table holds a Windows PostScript name, which goes to postScriptName;
// synthetic (when given and true) tells the requested styles the installed
// font lacks. Never throws.
bool findSystemFont(const QFont& font, QString& postScriptName, std::uint32_t* synthetic = nullptr);

// The installed font whose PostScript name matches name best: the exact
// name, then name + "-Regular" for a name without '-', then the longest
// common start; the toolkit's default font when nothing matches.
QFont fontForPostScriptName(const QString& name);

} // namespace Orvik::Document::FileFormat
