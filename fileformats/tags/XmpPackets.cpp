/*
 * Works on XMP packets as text: cuts their padding, splits one that is over a byte limit into a
 * main packet and an extension, and merges the two again. Splitting and merging both start from
 * outlineXmp, which parses the text once and notes where the top-level descriptions and properties
 * lie. From those offsets they build a list of edits for applyXmpEdits, so text outside the edits
 * is copied as it stands. withXmpExtension compares MD5 sums first and only then hands over to
 * mergeXmpExtension. No state outlives a call, and offsets are valid only for the very QString
 * that was outlined.
 */
#include "fileformats/tags/XmpPackets.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

// Elements and attributes are recognised by these URIs, not by their prefixes, since a packet may
// bind any prefix to them.
const QString kXmpRdfNs = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kXmpNoteNs = QStringLiteral("http://ns.adobe.com/xmp/note/");
const QString kXmpXmlNs = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// Half-open range of one property element, from its '<' to just past its closing tag; for an
// empty-element tag, to just past "/>".
struct XmpPropertySpan {
    int start = 0;
    int end = 0;
    bool hasExtended = false;
};

// One rdf:Description directly below rdf:RDF. The range start to tagEnd is its start tag, tagEnd
// to end its content with the closing tag; a self-closing one has tagEnd equal to end.
struct XmpDescriptionSpan {
    int start = 0;
    int tagEnd = 0;
    // Zero means the closing tag has not been met yet.
    int end = 0;
    bool selfClosing = false;
    QString qname;
    // Declarations written on this tag itself: enough when the tag is rewritten in place, where
    // outer declarations still apply. Text moved elsewhere needs inScope instead.
    QXmlStreamNamespaceDeclarations own;
    std::map<QString, QString> inScope; // prefix -> URI
    QXmlStreamAttributes attributes;
    std::vector<XmpPropertySpan> elements;
};

struct XmpOutline {
    bool ok = false;
    int rdfClose = -1; // where the closing tag of rdf:RDF starts
    std::vector<XmpDescriptionSpan> descriptions;
};

// Walks the tokens while counting depth. With rdf:RDF at depth 2, descriptions are taken at depth
// 3 and properties at depth 4; anything deeper is simply part of its property's range.
XmpOutline outlineXmp(const QString& text)
{
    XmpOutline out;
    QXmlStreamReader r(text);
    std::vector<QXmlStreamNamespaceDeclarations> scopes;
    // Has three states: -1 before rdf:RDF is found, its depth while inside it, and 0 once it has
    // closed, which matches neither the search for a start nor any depth test.
    int rdfDepth = -1;
    int depth = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        const int offset = int(r.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            // Pushed for each start tag, even with no declarations, so that the pop at the end tag
            // stays in step. The reader reports an end for empty-element tags too.
            scopes.push_back(r.namespaceDeclarations());
            ++depth;
            // A start tag holds no '<' of its own, and the reader stops right after it.
            const int start = text.lastIndexOf(QLatin1Char('<'), offset - 1);
            if (rdfDepth < 0 && r.namespaceUri() == kXmpRdfNs && r.name() == QLatin1String("RDF")) {
                rdfDepth = depth;
            } else if (rdfDepth > 0 && depth == rdfDepth + 1 && r.namespaceUri() == kXmpRdfNs &&
                       r.name() == QLatin1String("Description")) {
                XmpDescriptionSpan d;
                d.start = start;
                d.tagEnd = offset;
                // The offset is just past '>', so a self-closing tag has its slash two characters
                // back.
                d.selfClosing = offset >= 2 && text.at(offset - 2) == QLatin1Char('/');
                d.qname = r.qualifiedName().toString();
                d.own = r.namespaceDeclarations();
                // Runs from the outermost scope inwards, so an inner declaration of a prefix
                // overwrites an outer one.
                for (const QXmlStreamNamespaceDeclarations& scope : scopes)
                    for (const QXmlStreamNamespaceDeclaration& n : scope)
                        d.inScope[n.prefix().toString()] = n.namespaceUri().toString();
                d.attributes = r.attributes();
                out.descriptions.push_back(d);
            } else if (rdfDepth > 0 && depth == rdfDepth + 2 && !out.descriptions.empty()) {
                XmpPropertySpan p;
                p.start = start;
                p.hasExtended = r.namespaceUri() == kXmpNoteNs && r.name() == QLatin1String("HasExtendedXMP");
                out.descriptions.back().elements.push_back(p);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Siblings cannot overlap, so the element that closes at this depth is the last one
            // recorded. A description's end is set only once.
            if (rdfDepth > 0 && depth == rdfDepth + 2 && !out.descriptions.empty() &&
                !out.descriptions.back().elements.empty())
                out.descriptions.back().elements.back().end = offset;
            else if (rdfDepth > 0 && depth == rdfDepth + 1 && !out.descriptions.empty() &&
                     out.descriptions.back().end == 0 && out.descriptions.back().start < offset)
                out.descriptions.back().end = offset;
            else if (depth == rdfDepth) {
                out.rdfClose = text.lastIndexOf(QLatin1Char('<'), offset - 1);
                rdfDepth = 0; // later RDF blocks are no part of this one
            }
            scopes.pop_back();
            --depth;
        }
    }
    // A packet without a complete rdf:RDF counts as failed even when it is well-formed XML,
    // because a merge needs rdfClose as its insertion point.
    out.ok = !r.hasError() && out.rdfClose >= 0;
    return out;
}

// A property given as an attribute of its description; rdf:about,
// xml:lang and the like are none.
bool isXmpAttributeProperty(const QXmlStreamAttribute& a)
{
    return a.namespaceUri() != kXmpRdfNs && a.namespaceUri() != kXmpXmlNs && !a.namespaceUri().isEmpty();
}

bool isHasExtendedAttribute(const QXmlStreamAttribute& a)
{
    return a.namespaceUri() == kXmpNoteNs && a.name() == QLatin1String("HasExtendedXMP");
}

// Tabs and line breaks are written as character references, because an XML parser turns literal
// ones in an attribute value into spaces.
QString xmpEscaped(const QString& value)
{
    QString out = value.toHtmlEscaped();
    return out.replace(QLatin1Char('\t'), QLatin1String("&#x9;"))
        .replace(QLatin1Char('\n'), QLatin1String("&#xA;"))
        .replace(QLatin1Char('\r'), QLatin1String("&#xD;"));
}

QString xmpDeclaration(const QString& prefix, const QString& uri)
{
    return (prefix.isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:") + prefix + "=\"") +
           xmpEscaped(uri) + '"';
}

// Starts with a space, so results can be appended directly to a tag name or to each other.
QString xmpAttribute(const QXmlStreamAttribute& a)
{
    return ' ' + a.qualifiedName().toString() + "=\"" + xmpEscaped(a.value().toString()) + '"';
}

// Applies (start, end, replacement) edits that do not overlap.
struct XmpEdit {
    int start;
    int end;
    QString text;
};

QString applyXmpEdits(QString text, std::vector<XmpEdit> edits)
{
    // Works from the end of the text to its start: a replacement shifts only what follows it, so
    // the offsets of edits still to come remain valid.
    std::sort(edits.begin(), edits.end(),
              [](const XmpEdit& a, const XmpEdit& b) { return a.start > b.start; });
    for (const XmpEdit& e : edits)
        text.replace(e.start, e.end - e.start, e.text);
    return text;
}

// A property that may be moved, with indexes into the outline. Its size is in UTF-8 bytes, the
// unit of the limit, while the offsets count QString characters.
struct XmpCandidate {
    int description;
    int element; // -1 for an attribute
    int attribute;
    int size;
};

} // namespace

QByteArray fitXmpPadding(const QByteArray& packet, int limit)
{
    if (packet.size() <= limit)
        return packet;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const int trailer = packet.lastIndexOf("<?xpacket end=");
    const int close = trailer < 0 ? -1 : packet.indexOf("?>", trailer);
    // White space is cut only if nothing but white space follows the trailer; otherwise the
    // packet's layout is not the expected one and it is left alone.
    if (close < 0 || !std::all_of(packet.begin() + close + 2, packet.end(), space))
        return packet;
    int padding = trailer;
    while (padding > 0 && space(packet[padding - 1]))
        --padding;
    const QByteArray head = packet.left(padding);
    const QByteArray tail = packet.mid(trailer, close + 2 - trailer);
    // With a limit of 100, a head of 60 and a tail of 19 bytes, up to 21 bytes of padding stay. If
    // head and tail alone exceed the limit, room is 0 and the result is still too long, which the
    // caller must check.
    const int room = std::max(0, limit - head.size() - tail.size());
    return head + packet.mid(padding, std::min(room, trailer - padding)) + tail;
}

// Estimates how many properties must go, then builds both parts for real and measures the main
// one, moving one more property per round until it fits.
SplitXmp splitXmpPacket(const QByteArray& packet, int limit)
{
    const QString text = QString::fromUtf8(packet);
    const XmpOutline outline = outlineXmp(text);
    if (!outline.ok || outline.descriptions.empty())
        return {};
    std::vector<XmpCandidate> candidates;
    for (int d = 0; d < int(outline.descriptions.size()); ++d) {
        const XmpDescriptionSpan& desc = outline.descriptions[d];
        for (int e = 0; e < int(desc.elements.size()); ++e)
            if (!desc.elements[e].hasExtended)
                candidates.push_back(
                    {d, e, -1,
                     text.midRef(desc.elements[e].start, desc.elements[e].end - desc.elements[e].start)
                         .toUtf8()
                         .size()});
        for (int a = 0; a < desc.attributes.size(); ++a)
            if (isXmpAttributeProperty(desc.attributes[a]) && !isHasExtendedAttribute(desc.attributes[a]))
                candidates.push_back({d, -1, a, xmpAttribute(desc.attributes[a]).toUtf8().size()});
    }
    // The stable sort keeps properties of equal size in document order, so the same packet gives
    // the same split.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const XmpCandidate& a, const XmpCandidate& b) { return a.size > b.size; });

    // Moves the longest properties first: the fewest leave the main packet.
    const int overhead = 128;
    // For a packet of 70000 bytes, a limit of 65000 and sizes 4000, 3000 and 500, the estimate
    // goes 70128, 66128, 63128, so the first round moves two.
    int estimate = packet.size() + overhead;
    std::size_t moved = 0;
    while (moved < candidates.size() && estimate > limit)
        estimate -= candidates[moved++].size;
    for (;; ++moved) {
        // Having moved every candidate is still a valid try; only beyond that is there nothing
        // left to give up.
        if (moved > candidates.size())
            return {};
        std::vector<std::vector<bool>> elementMoved(outline.descriptions.size());
        std::vector<std::vector<bool>> attributeMoved(outline.descriptions.size());
        for (std::size_t d = 0; d < outline.descriptions.size(); ++d) {
            elementMoved[d].assign(outline.descriptions[d].elements.size(), false);
            attributeMoved[d].assign(std::size_t(outline.descriptions[d].attributes.size()), false);
        }
        for (std::size_t i = 0; i < moved; ++i)
            (candidates[i].element >= 0
                 ? elementMoved[std::size_t(candidates[i].description)][std::size_t(candidates[i].element)]
                 : attributeMoved[std::size_t(candidates[i].description)]
                                 [std::size_t(candidates[i].attribute)]) = true;

        QString extension =
            QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"") + kXmpRdfNs + "\">";
        std::vector<XmpEdit> edits;
        // Index in edits of the first description's start tag, whose text gets the GUID later.
        std::size_t noted = 0;
        for (std::size_t d = 0; d < outline.descriptions.size(); ++d) {
            const XmpDescriptionSpan& desc = outline.descriptions[d];
            // The start tag is rebuilt for every description: its own declarations and staying
            // attributes, without an old HasExtendedXMP.
            QString tag = '<' + desc.qname;
            for (const QXmlStreamNamespaceDeclaration& n : desc.own)
                tag += xmpDeclaration(n.prefix().toString(), n.namespaceUri().toString());
            QString movedAttributes, movedElements;
            for (int a = 0; a < desc.attributes.size(); ++a) {
                if (isHasExtendedAttribute(desc.attributes[a]))
                    continue;
                (attributeMoved[d][std::size_t(a)] ? movedAttributes : tag) +=
                    xmpAttribute(desc.attributes[a]);
            }
            for (std::size_t e = 0; e < desc.elements.size(); ++e) {
                const XmpPropertySpan& p = desc.elements[e];
                if (p.hasExtended || elementMoved[d][e]) {
                    edits.push_back({p.start, p.end, QString()});
                    if (!p.hasExtended)
                        movedElements += text.midRef(p.start, p.end - p.start);
                }
            }
            if (d == 0) {
                const auto note = desc.inScope.find(QStringLiteral("xmpNote"));
                if (note == desc.inScope.end() || note->second != kXmpNoteNs)
                    tag += xmpDeclaration(QStringLiteral("xmpNote"), kXmpNoteNs);
                tag += QStringLiteral(" xmpNote:HasExtendedXMP=\"");
                // Taken after the element edits and just before the tag's edit is pushed, so it is
                // exactly the index that edit receives.
                noted = edits.size();
            }
            tag += desc.selfClosing ? QStringLiteral("/>") : QStringLiteral(">");
            edits.push_back({desc.start, desc.tagEnd, tag});
            // A description that gives nothing away gets no counterpart in the extension.
            if (movedAttributes.isEmpty() && movedElements.isEmpty())
                continue;
            extension += QStringLiteral("<rdf:Description rdf:about=\"") +
                         xmpEscaped(desc.attributes.value(kXmpRdfNs, QStringLiteral("about")).toString()) +
                         '"';
            // Moved elements are raw text that still uses the packet's prefixes, so all those in
            // scope are declared again, except the two the wrapper already declares.
            for (const auto& [prefix, uri] : desc.inScope)
                if (prefix != QLatin1String("x") && prefix != QLatin1String("rdf"))
                    extension += xmpDeclaration(prefix, uri);
            extension += movedAttributes + '>' + movedElements + QStringLiteral("</rdf:Description>");
        }
        extension += QStringLiteral("</rdf:RDF></x:xmpmeta>");
        SplitXmp out;
        out.extension = extension.toUtf8();
        // The GUID depends on the finished extension, so the extension must not change after this.
        out.guid = QCryptographicHash::hash(out.extension, QCryptographicHash::Md5).toHex().toUpper();
        QString& tag = edits[noted].text;
        // The value was left open after its opening quote. The search text is 16 characters long,
        // so the insertion lands right behind it and adds the closing quote.
        tag.insert(tag.lastIndexOf(QLatin1String("HasExtendedXMP=\"")) + 16,
                   QString::fromLatin1(out.guid) + '"');
        out.main = applyXmpEdits(text, edits).toUtf8();
        if (out.main.size() <= limit)
            return out;
    }
}

QByteArray mergeXmpExtension(const QByteArray& packet, const QByteArray& extension)
{
    const QString text = QString::fromUtf8(packet);
    const QString more = QString::fromUtf8(extension);
    const XmpOutline main = outlineXmp(text);
    const XmpOutline added = outlineXmp(more);
    if (!main.ok || !added.ok)
        return packet;
    std::vector<XmpEdit> edits;
    for (const XmpDescriptionSpan& desc : main.descriptions) {
        bool named = false;
        QString tag = '<' + desc.qname;
        for (const QXmlStreamNamespaceDeclaration& n : desc.own)
            tag += xmpDeclaration(n.prefix().toString(), n.namespaceUri().toString());
        for (const QXmlStreamAttribute& a : desc.attributes) {
            if (isHasExtendedAttribute(a))
                named = true;
            else
                tag += xmpAttribute(a);
        }
        // The start tag is rewritten only if it carried the attribute.
        if (named)
            edits.push_back({desc.start, desc.tagEnd, tag + (desc.selfClosing ? "/>" : ">")});
        for (const XmpPropertySpan& p : desc.elements)
            if (p.hasExtended)
                edits.push_back({p.start, p.end, QString()});
    }
    // The extension's descriptions declare all they use: they leave their
    // own wrapper behind.
    QString inserted;
    // These go into another document, so each start tag declares its whole scope, not just its own
    // declarations.
    for (const XmpDescriptionSpan& desc : added.descriptions) {
        QString tag = '<' + desc.qname;
        for (const auto& [prefix, uri] : desc.inScope)
            tag += xmpDeclaration(prefix, uri);
        for (const QXmlStreamAttribute& a : desc.attributes)
            if (!isHasExtendedAttribute(a))
                tag += xmpAttribute(a);
        tag += desc.selfClosing ? QStringLiteral("/>") : QStringLiteral(">");
        std::vector<XmpEdit> inner;
        // Ranges are made relative to the content cut out below: with tagEnd at 200, an element at
        // 230 to 260 becomes 30 to 60.
        for (const XmpPropertySpan& p : desc.elements)
            if (p.hasExtended)
                inner.push_back({p.start - desc.tagEnd, p.end - desc.tagEnd, QString()});
        inserted += tag + applyXmpEdits(more.mid(desc.tagEnd, desc.end - desc.tagEnd), inner);
    }
    // An empty range makes this a pure insertion, just before the closing rdf:RDF tag.
    edits.push_back({main.rdfClose, main.rdfClose, inserted});
    return applyXmpEdits(text, edits).toUtf8();
}

bool isXmpExtensionGuid(const QByteArray& extension, const QByteArray& guid)
{
    return !guid.isEmpty() &&
           QCryptographicHash::hash(extension, QCryptographicHash::Md5).toHex().compare(guid, Qt::CaseInsensitive) == 0;
}

QByteArray withXmpExtension(const QByteArray& packet, const QByteArray& extension)
{
    if (extension.isEmpty())
        return packet;
    const QByteArray md5 = QCryptographicHash::hash(extension, QCryptographicHash::Md5).toHex();
    const QString text = QString::fromUtf8(packet);
    // The loop binds directly to a member of the temporary outline, which keeps the whole outline
    // alive; going through a function that returns a reference would not.
    for (const XmpDescriptionSpan& desc : outlineXmp(text).descriptions)
        for (const QXmlStreamAttribute& a : desc.attributes)
            if (isHasExtendedAttribute(a) && a.value().compare(QLatin1String(md5), Qt::CaseInsensitive) == 0)
                return mergeXmpExtension(packet, extension);
    // The GUID as an element's text.
    if (text.contains(QLatin1String(md5), Qt::CaseInsensitive) &&
        text.contains(QLatin1String("HasExtendedXMP")))
        return mergeXmpExtension(packet, extension);
    return packet;
}

} // namespace Orvik::Document::FileFormat
