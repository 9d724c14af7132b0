/*
 * Loads a settings map from an XML document and writes it back, to a file or to a caller's byte
 * array. read keeps a stack of open elements and turns nesting into slash-separated keys; toXml
 * walks the sorted entries and turns keys into nested groups again, with SettingsValueCodec
 * translating the values both ways. A marker key stands for an empty group. Changes touch only the
 * map in memory until sync, which the destructor also calls, stores it if m_modified is set.
 */
#include "app/SettingsXML.h"

#include "app/LogCategories.h"
#include "app/SettingsValueCodec.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Orvik {

namespace {

// One per thread, so loads running in parallel do not overwrite each other's message; a successful
// read clears it.
thread_local QString t_lastError;

// Last part of a key that stands for a group without values. The '@' makes it fail isXmlName, so
// toXml has to test for it separately.
const QString kEmptyGroupKey = QStringLiteral("@{nil}@");

// Value names are written as attribute names, so an empty name, a leading digit, blanks and most
// punctuation are refused.
bool isXmlName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name[0];
    if (!(first.isLetter() || first == QLatin1Char('_')))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

// Whether XML 1.0 can hold text: no lone surrogate, no control character but
// tab, line feed and carriage return, no U+FFFE or U+FFFF. The stream writer
// stops at the first such character and leaves a document that cannot be read.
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

enum ElementKind { Group = 0, Item = 1, Array = 2, ArrayItem = 3, Other = 4 };

struct OpenElement {
    int kind;
    QString name;
    // Once set on a group, its end tag adds no marker key.
    bool hasContent;
};

int classify(QStringView name)
{
    if (name.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
        return Group;
    if (name.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0)
        return Item;
    if (name.compare(QLatin1String("array"), Qt::CaseInsensitive) == 0)
        return Array;
    if (name.compare(QLatin1String("aitem"), Qt::CaseInsensitive) == 0)
        return ArrayItem;
    return Other;
}

QString currentPath(const QVector<OpenElement>& stack)
{
    QString path;
    for (const OpenElement& e : stack) {
        // Other elements, the root among them, add nothing: group b in group a below the root
        // gives "a/b/".
        if (e.kind == Group || e.kind == Array)
            path += e.name + QLatin1Char('/');
    }
    return path;
}

} // namespace

SettingsXML::SettingsXML(const QString& fileName, bool loadNow) : m_fileName(fileName)
{
    if (loadNow)
        load();
}

// The array stays the caller's and must outlive this object, because the destructor may still
// write to it.
SettingsXML::SettingsXML(QByteArray* data, bool loadNow) : m_data(data)
{
    if (loadNow)
        load();
}

SettingsXML::~SettingsXML()
{
    sync();
}

int SettingsXML::status() const
{
    return m_status;
}

QString SettingsXML::lastError()
{
    return t_lastError;
}

QString SettingsXML::sourceName() const
{
    return m_data ? QString::number(quintptr(m_data)) : m_fileName;
}

// Nothing is cleared first: entries read are added to those present, and those read before an
// error remain.
bool SettingsXML::load()
{
    bool ok = false;
    if (m_data) {
        QBuffer buffer(m_data);
        ok = buffer.open(QIODevice::ReadOnly) && read(buffer);
    } else {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly))
            ok = read(file);
        else
            t_lastError = QStringLiteral("Error: can't open: ") + file.errorString();
    }
    // read stores through setValue, which sets the flag; without this reset, loading alone would
    // cause a write on destruction. It also applies after a failed load, so an unreadable document
    // is not replaced unless a value changes later.
    m_modified = false;
    m_status = ok ? 0 : 1;
    if (!ok && !t_lastError.isEmpty())
        qCWarning(lcKernel).noquote() << QStringLiteral("SettingsXML::load(%1): %2").arg(sourceName(), t_lastError);
    return ok;
}

bool SettingsXML::read(QIODevice& device)
{
    QXmlStreamReader xml(&device);
    QVector<OpenElement> stack;
    int expectedItems = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const int kind = classify(xml.name());
            const QXmlStreamAttributes attributes = xml.attributes();
            if (kind == Other) {
                // Kept on the stack so that its end tag pops this entry and not that of an
                // enclosing group.
                stack.append({kind, xml.name().toString(), false});
                continue;
            }
            if (attributes.isEmpty()) {
                // raiseError puts the reader into its error state, so the break leads to the
                // message built after the loop.
                xml.raiseError(QStringLiteral("Expectied Attributes"));
                break;
            }
            if (kind == Group) {
                const QString name = attributes.value(QLatin1String("name")).toString();
                if (name.isEmpty()) {
                    xml.raiseError(QStringLiteral("Expectied Group Name"));
                    break;
                }
                stack.append({kind, name, false});
            } else if (kind == Item) {
                // The attribute's name is the key and its value the encoded text; further
                // attributes are ignored.
                const QXmlStreamAttribute& a = attributes.first();
                setValue(currentPath(stack) + a.name().toString(), SettingsValueCodec::decode(a.value().toString()));
                stack.append({kind, QString(), false});
            } else if (kind == Array) {
                const QString name = attributes.value(QLatin1String("name")).toString();
                if (name.isEmpty()) {
                    xml.raiseError(QStringLiteral("Expectied Array Name"));
                    break;
                }
                bool ok = false;
                const int size = attributes.value(QLatin1String("size")).toInt(&ok);
                // A new array is also an error while an earlier one still lacks items.
                if (!ok || size < 1 || expectedItems > 0) {
                    xml.raiseError(QStringLiteral("Invalid Array Size"));
                    break;
                }
                expectedItems = size;
                stack.append({kind, name, false});
            } else {
                if (attributes.size() != 2 || expectedItems < 1) {
                    xml.raiseError(QStringLiteral("Invalid Array item"));
                    break;
                }
                // The second attribute is taken as the value, so idx has to be written first: idx
                // 2 followed by x in array "list" gives the key "list/2/x".
                const QXmlStreamAttribute& a = attributes[1];
                setValue(currentPath(stack) + attributes.value(QLatin1String("idx")).toString() + QLatin1Char('/')
                             + a.name().toString(),
                         SettingsValueCodec::decode(a.value().toString()));
                --expectedItems;
                stack.append({kind, QString(), false});
            }
        } else if (token == QXmlStreamReader::EndElement && !stack.isEmpty()) {
            const OpenElement& top = stack.last();
            const bool parentIsGroup = stack.size() >= 2 && stack[stack.size() - 2].kind == Group;
            bool flag = false;
            if (top.kind == Item && parentIsGroup) {
                flag = true;
            } else if (top.kind == Group && !top.hasContent) {
                // The group is still on the stack, so currentPath includes its own name; popping
                // it earlier would put the marker into the parent.
                setValue(currentPath(stack) + kEmptyGroupKey, QString());
                flag = true;
            }
            if (flag) {
                // All enclosing elements are marked, so a group that holds just an empty group
                // gets no marker of its own.
                for (int i = 0; i + 1 < stack.size(); ++i)
                    stack[i].hasContent = true;
            }
            stack.removeLast();
        }
    }
    if (xml.hasError()) {
        t_lastError = QStringLiteral("Error[%1]: %2 (L: %3, C: %4)")
                          .arg(int(xml.error()))
                          .arg(xml.errorString())
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber());
        return false;
    }
    t_lastError.clear();
    return true;
}

// Writes only group and item elements, so arrays read from a document are stored again as numbered
// groups.
QByteArray SettingsXML::toXml(const QMap<QString, QVariant>& entries)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Orvik"));
    QStringList open;
    // The map's order keeps keys with the same group prefix together, so a group's element is not
    // opened a second time.
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        QStringList groups = it.key().split(QLatin1Char('/'));
        const QString name = groups.takeLast();
        if (groups.contains(QString())) {
            // An unnamed group element would stop every later read of the document.
            qCWarning(lcKernel) << "SettingsXML: key with an empty group name not storable, skipped:" << it.key();
            continue;
        }
        if (name != kEmptyGroupKey && !isXmlName(name)) {
            // As an attribute name it would make the whole document unreadable.
            // Checked before its groups open: they would read back as empty groups.
            qCWarning(lcKernel) << "SettingsXML: value name not storable, skipped:" << it.key();
            continue;
        }
        const QString text = name == kEmptyGroupKey ? QString() : SettingsValueCodec::encode(it.value());
        if (!isXmlText(text) || !std::all_of(groups.cbegin(), groups.cend(), isXmlText)) {
            qCWarning(lcKernel) << "SettingsXML: value or group name with characters XML cannot hold, skipped:"
                                << it.key();
            continue;
        }
        int depth = 0;
        // Groups shared with the previous entry stay open: after "a/b/x", the key "a/c/y" shares
        // one level, so b is closed and c opened.
        while (depth < open.size() && depth < groups.size() && open[depth] == groups[depth])
            ++depth;
        while (open.size() > depth) {
            xml.writeEndElement();
            open.removeLast();
        }
        for (int i = depth; i < groups.size(); ++i) {
            xml.writeStartElement(QStringLiteral("group"));
            xml.writeAttribute(QStringLiteral("name"), groups[i]);
            open << groups[i];
        }
        // On its own, the marker leaves a group element without children, from which read creates
        // it again.
        if (name == kEmptyGroupKey)
            continue;
        // The attribute has to follow at once, while the writer still accepts attributes for this
        // element.
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(name, text);
    }
    // Also closes the groups still open and the root element.
    xml.writeEndDocument();
    return out;
}

void SettingsXML::sync()
{
    if (!m_modified)
        return;
    const QByteArray document = toXml(m_entries);
    if (m_data) {
        *m_data = document;
        m_status = 0;
        m_modified = false;
        return;
    }
    const QFileInfo info(m_fileName);
    QDir().mkpath(info.absolutePath());
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed write
    // leaves the old document in place.
    QSaveFile file(m_fileName);
    // commit() does not notice a failure of the final flush of its buffer and
    // would rename a cut document over the old one: flush first and check.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.flush() &&
                    file.commit();
    if (!ok) {
        // m_modified stays set on failure, so the next sync, at the latest the destructor's, tries
        // again.
        m_status = 1;
        qCWarning(lcKernel).noquote()
            << QStringLiteral("SettingsXML::sync(%1): %2").arg(m_fileName, file.errorString());
        return;
    }
    m_status = 0;
    m_modified = false;
}

} // namespace Orvik
