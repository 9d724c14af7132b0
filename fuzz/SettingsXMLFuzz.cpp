// XML settings documents: any document is read or refused without fault, and
// the entries read are written as a document that reads back as the same
// entries. Entries the writer cannot hold (it warns and skips them) and the
// empty-group markers of groups that have content are left out of the
// comparison.

#include "FuzzSupport.h"

#include "app/SettingsValueCodec.h"
#include "app/SettingsXML.h"

#include <cstddef>
#include <cstdint>

namespace {

const QString kEmptyGroupKey = QStringLiteral("@{nil}@");

bool isXmlName(const QString& name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

// Text XML 1.0 can hold: no lone surrogate, no control character but tab,
// line feed and carriage return, no U+FFFE or U+FFFF.
bool isXmlText(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF ||
                   (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)) {
            return false;
        }
    }
    return true;
}

bool groupsStorable(const QStringList& groups)
{
    for (const QString& g : groups)
        if (g.isEmpty() || !isXmlText(g))
            return false;
    return true;
}

// A value entry the writer can hold: no empty group on its path, group names
// and the value's text XML can hold, an XML name.
bool storableValue(const QString& key, const QVariant& value)
{
    QStringList groups = key.split(QLatin1Char('/'));
    const QString name = groups.takeLast();
    return groupsStorable(groups) && name != kEmptyGroupKey && isXmlName(name) &&
           isXmlText(Orvik::SettingsValueCodec::encode(value));
}

bool isMarker(const QString& key)
{
    QStringList groups = key.split(QLatin1Char('/'));
    groups.removeLast();
    return key.endsWith(QLatin1Char('/') + kEmptyGroupKey) && groupsStorable(groups);
}

QMap<QString, QVariant> storable(const QMap<QString, QVariant>& entries)
{
    QMap<QString, QVariant> out;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (storableValue(it.key(), it.value())) {
            out.insert(it.key(), it.value());
        } else if (isMarker(it.key())) {
            // The marker of a group stays only while nothing the writer
            // writes lies inside it: values it skips leave the group empty,
            // a sub-group (even an empty one) does not.
            const QString prefix = it.key().left(it.key().size() - kEmptyGroupKey.size());
            bool hasContent = false;
            for (auto other = entries.lowerBound(prefix); other != entries.constEnd() && other.key().startsWith(prefix);
                 ++other)
                hasContent = hasContent ||
                             (other.key() != it.key() &&
                              (storableValue(other.key(), other.value()) || isMarker(other.key())));
            if (!hasContent)
                out.insert(it.key(), it.value());
        }
    }
    return out;
}

std::string show(const QString& key, const QVariant& v)
{
    return key.toStdString() + " = " + OrvikFuzz::describe(v);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvikFuzz::quietQtMessages();
    Orvik::registerSettingsValueTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik;
    QByteArray document(reinterpret_cast<const char*>(data), int(size));
    QMap<QString, QVariant> read;
    {
        SettingsXML store(&document, true);
        if (store.status() != 0)
            return 0;
        read = store.entries();
    }
    const QMap<QString, QVariant> expected = storable(read);
    QByteArray written = SettingsXML::toXml(read);
    QMap<QString, QVariant> back;
    {
        SettingsXML store(&written, true);
        OrvikFuzz::check(store.status() == 0, "the written document is refused: " +
                                                  SettingsXML::lastError().toStdString() + "\n--- written:\n" +
                                                  written.toStdString());
        back = store.entries();
    }
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        OrvikFuzz::check(back.contains(it.key()), "entry lost: " + show(it.key(), it.value()));
        OrvikFuzz::check(OrvikFuzz::sameValue(it.value(), back.value(it.key())),
                         "entry reads back as another value: " + show(it.key(), it.value()) + " -> " +
                             OrvikFuzz::describe(back.value(it.key())));
    }
    for (auto it = back.constBegin(); it != back.constEnd(); ++it)
        OrvikFuzz::check(expected.contains(it.key()), "entry appeared: " + show(it.key(), it.value()));
    return 0;
}
