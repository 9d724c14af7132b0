#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <utility>

namespace Orvik {

// Descriptor values kept in settings: an enumeration (type code, value code)
// and a unit float (unit code, value). Codes pack up to four 8-bit
// characters, the first in the most significant byte.
struct AdobeEnumerated : std::pair<quint32, quint32> {
    using std::pair<quint32, quint32>::pair;
};
struct AdobeUntF : std::pair<quint32, double> {
    using std::pair<quint32, double>::pair;
};

quint32 packFourCC(const QString& text);
QString unpackFourCC(quint32 code);

// Registers the two types (with pair conversion) once per process.
void registerSettingsValueTypes();

// The text form of values in XML settings documents. Every value written
// comes back equal: texts that would read as another type, and values with no
// exact plain form, are written in the data-stream form.
namespace SettingsValueCodec {

QString encode(const QVariant& value);
QVariant decode(const QString& text);

// Largest decoded data-stream form accepted from a document.
inline constexpr int kMaxStreamBytes = 16 * 1024 * 1024;

} // namespace SettingsValueCodec

} // namespace Orvik

Q_DECLARE_METATYPE(Orvik::AdobeEnumerated)
Q_DECLARE_METATYPE(Orvik::AdobeUntF)
