#pragma once
// Texts that carry a character code of their own (the EXIF user comment,
// the GPS processing method and area), shared by the tag and WebP readers
// and writers.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace Orvik::Document::FileFormat {

// The text after a "UNICODE" character code, read in the byte order of its
// directory; any other value as it is.
QVariant decodeUnicodeText(const QVariant& value, bool big);
// A text with its character code put back: ASCII when every character is,
// else UNICODE in `order` (kByteOrderMM or kByteOrderII).
QByteArray userCommentBytes(const QString& text, std::uint16_t order);

} // namespace Orvik::Document::FileFormat
