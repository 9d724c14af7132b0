// Text layers both ways: the type tool tree of a "TySh" block read into an
// editable text layer (a hidden "⚠ " copy beside the pixels when something
// cannot be represented), and the tree built back from a text layer with
// the engine data other programs expect.

#include "fileformats/psd/PsdText.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/layers/TextLayer.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/SystemFonts.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdFileStruct.h"

#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {

// The position in this table is the style number kept in the layer's warp, so reading and writing
// both depend on the order. Entry 0 is also the answer for anything unknown in either direction.
const char* const kWarpKeys[16] = {"warpNone",       "warpArc",        "warpArcLower", "warpArcUpper",
                                   "warpArch",       "warpBulge",      "warpShellLower", "warpShellUpper",
                                   "warpFlag",       "warpWave",       "warpFish",     "warpRise",
                                   "warpFisheye",    "warpInflate",    "warpSqueeze",  "warpTwist"};

// NaN and infinities become 0 here, because std::clamp passes NaN through and rounding a NaN to an
// integer has no defined result.
double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// A path that leads nowhere gives a fresh empty node instead of null. That is why callers can
// dereference the result at once and test its content afterwards.
ContainerNode::ptr_t at(const ContainerNode& c, const QByteArray& path)
{
    ContainerNode::ptr_t found = c.findPath(path);
    return found ? found : makeContainerNode();
}

// A null container gives null data, so lookups can be chained through optional children and
// checked once at the end with nodeHasContent.
DataNode::ptr_t dataOf(const ContainerNode::ptr_t& c, const char* name)
{
    return c ? c->getData(QByteArray(name)) : DataNode::ptr_t();
}

// Gives the path step for the i-th element of a list, so 2 becomes "[2]". The export names the
// same elements with plain numbers.
QByteArray indexed(int i)
{
    return "[" + QByteArray::number(i) + "]";
}

// Ascent and leading of a font on the layout's device, less the height of
// "^" for box text (whose first line starts at the box's top).
double firstLineOffset(const QFont& font, QPaintDevice* device, bool box)
{
    // The metrics are taken on the given device, so a point size turns into pixels at that
    // device's resolution. The reader and the writer have to pass the same kind of device to get
    // matching offsets.
    const QFontMetricsF m(font, device);
    double d = m.ascent() + m.leading();
    if (box)
        d -= m.tightBoundingRect(QStringLiteral("^")).height();
    return d;
}

// Only the minima are kept, since they are the top left corner of the transformed bounding box,
// the one point needed to convert between a layer position and a matrix translation.
struct Corners {
    double minX = 0, minY = 0;
};

// The smallest coordinates of the four corners of the text rectangle
// (moved by g and the first line offset d) under the 2x2 matrix m.
Corners cornersUnder(const double m[4], double w, double h, double g, double d)
{
    // The matrix is row by row: x' = m[0]*x + m[1]*y. With the identity, w = 100, h = 20, g = 50
    // and d = 16, the corners run from (-50, -16) to (50, 4), so the result is (-50, -16). The
    // import adds this to the translation and the export subtracts it, so both must use the same g
    // and d.
    const double xs[4] = {-g, -g, w - g, w - g};
    const double ys[4] = {h - d, -d, -d, h - d};
    Corners c{1e300, 1e300};
    for (int i = 0; i < 4; ++i) {
        c.minX = std::min(c.minX, m[0] * xs[i] + m[1] * ys[i]);
        c.minY = std::min(c.minY, m[2] * xs[i] + m[3] * ys[i]);
    }
    return c;
}

// The four values are alpha, red, green, blue in that order, each limited to 0..1, so {1, 1, 0, 0}
// is opaque red. Fewer than four values give the fallback instead of a partly read colour.
QBrush brushOf(const ContainerNode::ptr_t& fill, const QBrush& fallback)
{
    const DataNode::ptr_t values = dataOf(fill, "Values");
    if (!nodeHasContent(values) || nodeValueCount(values) < 4)
        return fallback;
    const auto channel = [&](int i) { return std::clamp(finiteOr0(nodeValueAsDouble(values, i)), 0.0, 1.0); };
    QColor c;
    c.setRgbF(channel(1), channel(2), channel(3), channel(0));
    return QBrush(c);
}

// Values for whatever a style run leaves out. They start as set here and are then overwritten from
// the first entry of the style sheet set; font is an index into the fonts loaded from the font
// set.
struct CharDefaults {
    int font = 0;
    double size = 12.0;
    bool underline = false;
    bool strike = false;
    QFont::Capitalization caps = QFont::MixedCase;
    QTextCharFormat::VerticalAlignment baseline = QTextCharFormat::AlignNormal;
    QBrush foreground{Qt::black};
};

// The fallback applies only when the value is absent. A value that is present decides alone: 2
// gives capitals, and other numbers give mixed case even if the default is capitals.
QFont::Capitalization capsOf(const DataNode::ptr_t& d, QFont::Capitalization fallback)
{
    if (!nodeHasContent(d))
        return fallback;
    return nodeValueAsInt(d) == 2 ? QFont::AllUppercase : QFont::MixedCase;
}

// As with the capitals, a present value other than 1 or 2 means the normal baseline and does not
// fall back to the default.
QTextCharFormat::VerticalAlignment baselineOf(const DataNode::ptr_t& d, QTextCharFormat::VerticalAlignment fallback)
{
    if (!nodeHasContent(d))
        return fallback;
    const int v = nodeValueAsInt(d);
    return v == 1 ? QTextCharFormat::AlignSuperScript
                  : v == 2 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
}

// A run length from a file, kept within what is left of the text.
int clampedRun(const DataNode::ptr_t& lengths, int i, long long left)
{
    // The value is limited to a range that long long can hold before it is rounded, because
    // llround has no defined result beyond it. After that it is held between 0 and what is left:
    // with 12 characters left, 50 becomes 12 and -3 becomes 0. A negative remainder counts as 0,
    // which keeps the clamp bounds in order.
    const double v = finiteOr0(nodeValueAsDouble(lengths, i));
    return int(std::clamp<long long>(std::llround(std::clamp(v, -1e18, 1e18)), 0, std::max<long long>(left, 0)));
}

} // namespace

// A key that is not in the table, an empty one included, reads as 0, which means no warp.
int warpStyleFromKey(const QByteArray& key)
{
    for (int i = 0; i < 16; ++i)
        if (key == kWarpKeys[i])
            return i;
    return 0;
}

// A style outside 1..15 is written as "warpNone", so a bad number cannot index past the table.
QByteArray warpStyleToKey(int style)
{
    return QByteArray(kWarpKeys[style >= 1 && style <= 15 ? style : 0]);
}

// Returns true only when a complete text layer was added. False has two meanings: nothing was
// added, because the text or a run's paragraph properties are missing, or a hidden marked copy was
// added because something could not be represented. The text is collected first, then paragraph
// and character formats, then the document is filled, and the transform comes last because it
// needs the laid out size.
bool PsdFileStruct::importTextLayer(DocumentData& document, PsdLayerRecord& r, std::vector<std::uint32_t>& active,
                                    std::uint32_t parentId)
{
    if (!nodeHasContent(r.typeTool))
        return false;
    const ContainerNode& root = *r.typeTool;
    const ContainerNode::ptr_t engine = at(root, "TxLr/EngineData/EngineDict");
    const DataNode::ptr_t textNode = dataOf(at(*engine, "Editor"), "Text");
    // One closing line break is dropped, since the last block of a QTextDocument needs no
    // separator. The run lengths in the file may still count it, and the run loops below allow for
    // one character more than the text has.
    QString text = nodeHasContent(textNode) ? textNode->valueAt(0).toString() : QString();
    if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty()) {
        qCWarning(fileFormatLog()) << "Text not found";
        return false;
    }
    bool incomplete = false;
    // Records that the result will differ from the file but lets the import go on. The flag is
    // looked at once, at the end, where it turns the layer into the hidden copy.
    const auto mark = [&](const char* why) {
        qCWarning(fileFormatLog()) << why;
        incomplete = true;
    };
    TextLayer::DataPtr holder = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* data = holder.data();
    QTextDocument& doc = *data->document;
    // Undo is off while the document is filled, so that the user cannot undo the import step by
    // step; it is switched on again once the content is complete.
    doc.setUndoRedoEnabled(false);

    // A missing orientation passes as horizontal; only a value that is present and different marks
    // the layer.
    const DataNode::ptr_t orientation = dataOf(at(root, "TxLr/Ornt"), "Ornt");
    if (nodeHasContent(orientation) && nodeValueAsByteArray(orientation) != "Hrzn")
        mark("Orient != Horizontal");
    if (const DataNode::ptr_t aa = dataOf(engine, "AntiAlias"); nodeHasContent(aa))
        data->antialias = aa->valueAt(0).toUInt() != 0;

    // This starting position holds only when no usable transform follows. Box bounds replace it,
    // while a point base is added to it: a record at left 40 with a base of 5 starts at 45.
    DPoint origin{double(r.rect.left), double(r.rect.top)};
    const ContainerNode::ptr_t cookie = at(*engine, "Rendered/Shapes/Children/[0]/Cookie/Photoshop");
    const DataNode::ptr_t boxBounds = dataOf(cookie, "BoxBounds");
    const DataNode::ptr_t pointBase = dataOf(cookie, "PointBase");
    if (nodeHasContent(boxBounds)) {
        origin = DPoint{finiteOr0(nodeValueAsDouble(boxBounds, 0)), finiteOr0(nodeValueAsDouble(boxBounds, 1))};
        // The third and fourth values are taken as width and height, which fits the {0, 0, width,
        // height} the export writes.
        data->boxSize = DPoint{std::clamp(finiteOr0(nodeValueAsDouble(boxBounds, 2)), 0.0, 300000.0),
                               std::clamp(finiteOr0(nodeValueAsDouble(boxBounds, 3)), 0.0, 300000.0)};
    } else if (nodeHasContent(pointBase)) {
        origin.x += finiteOr0(nodeValueAsDouble(pointBase, 0));
        origin.y += finiteOr0(nodeValueAsDouble(pointBase, 1));
    } else {
        mark("BoxBounds or PointBase not found");
    }
    // Both sides must be positive, so bounds with a zero width or height are handled as point
    // text, which has no wrapping width.
    const bool box = data->boxSize.x > 0 && data->boxSize.y > 0;
    if (box)
        doc.setTextWidth(data->boxSize.x);
    // The resolution has to be set before the next line reads it, as the sizes and spacings below
    // are converted with it.
    data->SetDPI(xResolution, yResolution);
    // At the fallback of 72 a pixel equals a point and the conversions change nothing. At 300 a
    // stored size of 50 pixels becomes 50 * 72 / 300 = 12 points.
    const double dpiY = data->dpi.y > 0 ? data->dpi.y : 72.0;

    std::vector<QFont> fonts;
    const ContainerNode::ptr_t fontSet = at(root, "TxLr/EngineData/ResourceDict/FontSet");
    for (int i = 0; i < int(fontSet->children().size()); ++i) {
        const DataNode::ptr_t name = dataOf(fontSet->getChild(indexed(i)), "Name");
        if (nodeHasContent(name))
            fonts.push_back(fontForPostScriptName(name->valueAt(0).toString()));
    }
    // At least one font must exist, because the default font is taken from index 0 and that index
    // is also the last fallback for a style run.
    if (fonts.empty()) {
        mark("FontSet not found");
        fonts.emplace_back();
    }
    const int fontCount = int(fonts.size());
    // The range test is made on the double, so NaN, negative and too large numbers fail it and
    // give the fallback before any conversion to int. The fallbacks passed in are 0 or an index
    // already checked here, so the result can index fonts directly.
    const auto fontIndex = [&](const DataNode::ptr_t& d, int fallback) {
        if (!nodeHasContent(d))
            return fallback;
        const double v = nodeValueAsDouble(d);
        return v >= 0 && v < fontCount ? int(v) : fallback;
    };

    CharDefaults defaults;
    const ContainerNode::ptr_t sheet = at(root, "TxLr/EngineData/ResourceDict/StyleSheetSet/[0]/StyleSheetData");
    if (nodeHasContent(sheet)) {
        defaults.font = fontIndex(sheet->getData("Font"), 0);
        if (const DataNode::ptr_t size = sheet->getData("FontSize"); nodeHasContent(size))
            defaults.size = finiteOr0(nodeValueAsDouble(size)) * 72.0 / dpiY;
        defaults.underline = nodeValueAsBool(sheet->getData("Underline"));
        defaults.strike = nodeValueAsBool(sheet->getData("Strikethrough"));
        defaults.caps = capsOf(sheet->getData("FontCaps"), defaults.caps);
        defaults.baseline = baselineOf(sheet->getData("FontBaseline"), defaults.baseline);
        defaults.foreground = brushOf(sheet->getChild("FillColor"), defaults.foreground);
    }
    {
        // The default font serves text without a format of its own, and its style strategy carries
        // the layer's antialiasing choice.
        QFont font = fonts[0];
        font.setStyleStrategy(QFont::StyleStrategy(data->antialias ? QFont::PreferAntialias | QFont::PreferQuality
                                                                   : QFont::NoAntialias | QFont::PreferQuality));
        doc.setDefaultFont(font);
    }

    // Paragraph runs; a line break inside a paragraph becomes a block
    // boundary with no spacing or indent on either side of it.
    struct Paragraph {
        // Counts the closing break as well as the visible characters, so the lengths add up to
        // positions in the text.
        int length;
        QTextBlockFormat format;
    };
    std::vector<Paragraph> paragraphs;
    // The first run's raw code is kept because the transform needs it later to find which point of
    // the text the anchor stands for.
    int firstJustification = 0;
    {
        const double s = 72.0 / dpiY;
        // Indents and spacings are stored in pixels and become whole points, so 30 at 144 dpi
        // gives 15. The export multiplies by the inverse factor.
        const auto points = [&](const DataNode::ptr_t& d) {
            return double(roundClamped(finiteOr0(nodeValueAsDouble(d)) * s, -100000, 100000));
        };
        const ContainerNode::ptr_t runs = at(*engine, "ParagraphRun");
        const DataNode::ptr_t lengths = dataOf(runs, "RunLengthArray");
        const int n = nodeValueCount(lengths);
        const long long textLength = text.size();
        // Holds the index of the last character of the current run, hence the start at -1. For
        // "ab\rcd" with lengths 3 and 3 it becomes 2, the position of the break, and then 5, which
        // is past the text and marks the last run.
        long long p = -1;
        // Tells whether the previous run ended in a line break inside a paragraph, in which case
        // the current block only continues that paragraph.
        bool soft = false;
        for (int i = 0; i < n; ++i) {
            const int L = clampedRun(lengths, i, textLength - p);
            ContainerNode::ptr_t props = at(*runs, "RunArray/" + indexed(i) + "/ParagraphSheet/Properties");
            // A run without its own properties takes the sheet with the same index from the shared
            // set. If that has none either, the import gives up; no layer has been created yet, so
            // nothing has to be undone.
            if (!nodeHasContent(props))
                props = at(root, "TxLr/EngineData/ResourceDict/ParagraphSheetSet/" + indexed(i) + "/Properties");
            if (!nodeHasContent(props))
                return false;
            QTextBlockFormat f;
            // The codes 0, 1, 2 and 6 are the ones the export writes. Other codes leave the
            // alignment unset, and Qt's default applies.
            if (const DataNode::ptr_t j = props->getData("Justification"); nodeHasContent(j)) {
                const int code = nodeValueAsInt(j);
                if (i == 0)
                    firstJustification = code;
                if (code == 0)
                    f.setAlignment(Qt::AlignLeft);
                else if (code == 1)
                    f.setAlignment(Qt::AlignRight);
                else if (code == 2)
                    f.setAlignment(Qt::AlignHCenter);
                else if (code == 6)
                    f.setAlignment(Qt::AlignJustify);
            }
            // A missing key leaves the property unset in the format instead of storing a zero.
            const auto apply = [&](const char* key, void (QTextBlockFormat::*set)(qreal)) {
                if (const DataNode::ptr_t d = props->getData(key); nodeHasContent(d))
                    (f.*set)(points(d));
            };
            apply("FirstLineIndent", &QTextBlockFormat::setTextIndent);
            apply("StartIndent", &QTextBlockFormat::setLeftMargin);
            apply("EndIndent", &QTextBlockFormat::setRightMargin);
            apply("SpaceBefore", &QTextBlockFormat::setTopMargin);
            apply("SpaceAfter", &QTextBlockFormat::setBottomMargin);
            p += L;
            // The continuation of a broken paragraph must not start with a first line indent or
            // top spacing, or a plain line break would show as a new paragraph.
            const auto unsoft = [&] {
                if (soft) {
                    f.setTextIndent(0);
                    f.setTopMargin(0);
                }
            };
            // This run reaches the end of the text, so it is the last one used, and further
            // entries in the file are ignored. An empty run at this point adds no block.
            if (p >= textLength) {
                if (L > 0) {
                    if (soft) {
                        f.setTextIndent(0);
                        f.setTopMargin(0);
                        f.setBottomMargin(0);
                    }
                    paragraphs.push_back({L, f});
                }
                break;
            }
            // The character at the end of the run decides the kind of break. '\r' closes the
            // paragraph and character 3 is a break inside it. Both are replaced by characters that
            // insertText turns into a new block, one for one, so positions and run lengths stay
            // valid.
            const ushort c = text.at(int(p)).unicode();
            unsoft();
            if (c == '\r') {
                text[int(p)] = QLatin1Char('\n');
                soft = false;
            } else if (c == 3) {
                // The lower spacing is removed on this side of the break, and the soft flag lets
                // the next run remove its indent and upper spacing.
                f.setBottomMargin(0);
                text[int(p)] = QChar(0x2029);
                soft = true;
            }
            paragraphs.push_back({L, f});
        }
        if (paragraphs.empty())
            mark("Block's formats not found");
    }

    // Style runs.
    std::vector<int> styleLengths;
    std::vector<QTextCharFormat> formats;
    // Baseline shift is not kept per character. The first one found moves the whole text through
    // the first line offset, and a later run that differs by more than 1e-4 marks the layer.
    double firstShift = 0;
    bool shiftSeen = false;
    {
        const ContainerNode::ptr_t runs = at(*engine, "StyleRun");
        const DataNode::ptr_t lengths = dataOf(runs, "RunLengthArray");
        const int m = nodeValueCount(lengths);
        // The extra one stands for the closing break that was cut from the text but may still be
        // counted in the run lengths.
        long long left = text.size() + 1;
        for (int j = 0; j < m; ++j) {
            const int L = clampedRun(lengths, j, left);
            left -= L;
            styleLengths.push_back(L);
            const ContainerNode::ptr_t D = at(*runs, "RunArray/" + indexed(j) + "/StyleSheet/StyleSheetData");
            if (!nodeHasContent(D)) {
                qCWarning(fileFormatLog()) << "Char's formats not found";
                continue;
            }
            for (const auto& [key, message] : {std::pair<const char*, const char*>{"HorizontalScale", "Detected Horizontal Scale: "},
                                               {"VerticalScale", "Detected Vertical Scale: "}}) {
                const DataNode::ptr_t d = D->getData(key);
                // Scales within a tenth of 1 are ignored, so 1.05 passes and 1.2 marks the layer.
                // The test is written as a negated comparison so that NaN also counts as a
                // deviation.
                if (nodeHasContent(d) && !(std::fabs(nodeValueAsDouble(d) - 1.0) <= 0.1)) {
                    qCWarning(fileFormatLog()) << message << nodeValueAsDouble(d);
                    incomplete = true;
                }
            }
            QFont font = fonts[std::size_t(fontIndex(D->getData("Font"), defaults.font))];
            // Keeps the size in pixels as stored, because tracking is relative to it; size holds
            // the same value in points. Without a stored size raw stays 0, and so does the letter
            // spacing.
            double raw = 0;
            double size = defaults.size;
            if (const DataNode::ptr_t d = D->getData("FontSize"); nodeHasContent(d)) {
                raw = finiteOr0(nodeValueAsDouble(d));
                size = raw * 72.0 / dpiY;
            }
            // Qt accepts only positive point sizes, so for a size outside this range the font
            // keeps the one it came with.
            if (size > 0 && size < 100000)
                font.setPointSizeF(size);
            // The flags only add weight or slant. When they are off, the style that came with the
            // font found by its name is left alone.
            if (nodeValueAsBool(D->getData("FauxBold")))
                font.setWeight(QFont::Bold);
            if (nodeValueAsBool(D->getData("FauxItalic")))
                font.setItalic(true);
            QTextCharFormat f;
            // The font has to be set first: setFont writes the font's own underline, strikeout,
            // capitalization and letter spacing into the format and would replace the values set
            // after it.
            f.setFont(font);
            f.setFontUnderline(defaults.underline || nodeValueAsBool(D->getData("Underline")));
            f.setFontStrikeOut(defaults.strike || nodeValueAsBool(D->getData("Strikethrough")));
            f.setFontCapitalization(capsOf(D->getData("FontCaps"), defaults.caps));
            f.setVerticalAlignment(baselineOf(D->getData("FontBaseline"), defaults.baseline));
            f.setForeground(brushOf(D->getChild("FillColor"), defaults.foreground));
            if (const DataNode::ptr_t d = D->getData("BaselineShift"); nodeHasContent(d)) {
                const double v = finiteOr0(nodeValueAsDouble(d));
                if (!shiftSeen) {
                    firstShift = v;
                    shiftSeen = true;
                } else if (std::fabs(v - firstShift) > 1e-4) {
                    mark("BaselineShift is different");
                }
            }
            // Tracking is in thousandths of the font size and becomes an absolute distance: 50 at
            // 24 pixels gives 50 * 24 / 1000 = 1.2. The export reverses this.
            if (const DataNode::ptr_t d = D->getData("Tracking"); nodeHasContent(d)) {
                f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                f.setFontLetterSpacing(std::clamp(finiteOr0(nodeValueAsDouble(d)) * raw / 1000.0, -1e4, 1e4));
            }
            formats.push_back(f);
        }
        if (formats.empty())
            mark("Char's formats not found");
    }

    // The text, paragraph by paragraph and run by run.
    double d = 0;
    const auto h = [&](const QTextCharFormat& f) { return firstLineOffset(f.font(), &data->dpiImage, box); };
    if (paragraphs.empty() || formats.empty()) {
        d = std::max(0.0, firstLineOffset(doc.defaultFont(), &data->dpiImage, box));
    } else {
        QTextCursor cursor(&doc);
        const int runCount = int(styleLengths.size());
        int k = 0;
        long long e = runCount > 0 ? styleLengths[0] : 0;
        // Two lists of runs are merged here: q is how far the text has been inserted, t the end of
        // the current paragraph and e the end of style run k. Each step inserts up to the nearer
        // end. Paragraphs of 3 and 3 with styles of 4 and 2 over "ab\ncd" insert "ab\n", "c" and
        // "d".
        long long q = 0, t = 0;
        // Empty runs cover nothing: the next one takes over.
        const auto settle = [&] {
            while (e <= q && k + 1 < runCount)
                e += styleLengths[std::size_t(++k)];
        };
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            settle();
            // The block being formatted was opened by the break that ended the previous
            // paragraph's text, so this has to run after that insertion and before the paragraph's
            // own text.
            cursor.setBlockFormat(paragraphs[i].format);
            if (k < int(formats.size()))
                cursor.setBlockCharFormat(formats[std::size_t(k)]);
            t += paragraphs[i].length;
            while (q < std::min(e, t)) {
                const long long b = std::min(e, t);
                const QTextCharFormat f = k < int(formats.size()) ? formats[std::size_t(k)] : QTextCharFormat();
                // Only the first paragraph counts, and its tallest font sets the offset.
                if (i == 0)
                    d = std::max(d, h(f));
                // The last piece may reach one past the text because of the counted closing break;
                // mid simply returns what is there.
                cursor.insertText(text.mid(int(q), int(b - q)), f);
                q = b;
                settle();
            }
        }
    }
    // Point text is placed by its first line as laid out, which the writer
    // measures too: glyphs from a fallback font can make that line taller
    // than its own fonts say, and the text would move on every round trip.
    if (!box) {
        // Asking for the size makes Qt lay out the document now; before that the first block may
        // have no lines to measure.
        doc.documentLayout()->documentSize();
        const QTextLayout* l = doc.begin().layout();
        if (l && l->lineCount() > 0 && l->lineAt(0).ascent() + l->lineAt(0).leading() > 0)
            d = l->lineAt(0).ascent() + l->lineAt(0).leading();
    }
    // A positive shift raises the baseline. Adding it to d lowers the smallest y of the corners,
    // so the whole text moves up.
    d += firstShift;

    // Transform: the matrix's columns give rotation, scales and shear.
    if (const DataNode::ptr_t tf = root.getData("Transform"); nodeHasContent(tf) && nodeValueCount(tf) >= 6) {
        double v[6];
        for (int i = 0; i < 6; ++i)
            v[i] = nodeValueAsDouble(tf, i);
        // The file lists the images of the x axis and the y axis one after the other, followed by
        // the translation, so x' = xx * x + yx * y + v[4].
        const double xx = v[0], xy = v[1], yx = v[2], yy = v[3];
        const double c1 = std::hypot(xx, xy);
        const bool finite = std::all_of(v, v + 6, [](double x) { return std::isfinite(x); });
        // A zero first column would be divided by below, and a tiny one has an infinite inverse.
        // Such a matrix is not applied and the earlier position stays.
        if (!finite || !(c1 > 0) || !std::isfinite(1.0 / c1)) {
            mark("Degenerate text transform");
        } else {
            const double m[4] = {xx, yx, xy, yy};
            const DPoint size = data->ContentSize();
            // The anchor of point text lies at its left edge, right edge or middle, depending on
            // the alignment. Codes 1 and 2 are right and centre, and g is the distance from the
            // left edge of the text to the anchor. For a box it is 0.
            const double g = box ? 0.0 : firstJustification == 1 ? size.x : firstJustification == 2 ? size.x / 2 : 0.0;
            const Corners c = cornersUnder(m, size.x, size.y, g, d);
            // Centred text 100 by 20 with d = 16, no rotation and a translation of (200, 80) has
            // its smallest corner at (-50, -16), so the layer goes to (150, 64).
            origin = DPoint{c.minX + v[4], c.minY + v[5]};
            XFormUtils::sXForm::Params& x = data->xform;
            // The arctangent only covers -90 to 90 degrees, so a first column pointing left is
            // expressed by a negative horizontal scale instead. A half turn {-1, 0, 0, -1}
            // therefore reads as angle 0 with both scales -1.
            x.angle = float(std::atan(xy / xx) * 57.29577951308232);
            if (!std::isfinite(x.angle))
                x.angle = xy < 0 ? -90.0f : 90.0f;
            x.scaleX = c1 * (xx < 0 ? -1.0 : 1.0);
            // The determinant is the area of the transformed unit square; divided by the length of
            // its base c1 it gives the height, which shear does not change. The sign is taken from
            // yy.
            x.scaleY = std::fabs(xx * yy - xy * yx) / c1 * (yy < 0 ? -1.0 : 1.0);
            const double c2 = std::hypot(yx, yy);
            // These are the lengths of the two diagonals of the parallelogram spanned by the
            // columns. Equal diagonals mean a right angle, so there is no shear to compute.
            const double sum = std::hypot(xx + yx, xy + yy);
            const double diff = std::hypot(yx - xx, yy - xy);
            x.shearX = 0;
            if (std::fabs(sum - diff) > 1e-5 && c2 > 0) {
                // The law of cosines gives the angle between the columns, and the shear is its
                // cotangent. For the columns (1, 0) and (1, 1), c1 = 1, c2 = 1.414 and diff = 1,
                // so cosine and sine are both 0.707 and the shear is 1. Parallel columns have a
                // sine of 0 and get no shear.
                const double cosT = std::clamp((c2 * c2 + c1 * c1 - diff * diff) / (2 * c1 * c2), -1.0, 1.0);
                const double sinT = std::sqrt(1.0 - cosT * cosT);
                x.shearX = sinT > 0 ? std::clamp(cosT / sinT, -1e6, 1e6) : 0.0;
            }
            // Rotation, two scales and one shear are enough for a 2x2 matrix, so the second shear
            // is always 0 after an import.
            x.shearY = 0;
        }
    }

    if (const ContainerNode::ptr_t warp = root.getChild("warp"); nodeHasContent(warp)) {
        // An unknown or missing style reads as 0, and the amounts are then not read at all.
        data->warp.style = warpStyleFromKey(nodeValueAsByteArray(dataOf(warp->getChild("warpStyle"), "warpStyle")));
        if (data->warp.style != 0) {
            const auto value = [&](const char* key, std::int32_t& out) {
                if (const DataNode::ptr_t dn = warp->getData(key); nodeHasContent(dn))
                    out = roundClamped(nodeValueAsDouble(dn), -1000, 1000);
            };
            value("warpValue", data->warp.bend);
            value("warpPerspective", data->warp.horizontalDistortion);
            value("warpPerspectiveOther", data->warp.verticalDistortion);
        }
        data->warp.orientation = nodeValueAsByteArray(dataOf(warp->getChild("warpRotate"), "Ornt")) == "Vrtc" ? 1 : 0;
    }

    auto* layer = new TextLayer;
    // The owning pointer takes the layer at once, so it is released on each way out; the raw
    // pointer is only a shorthand for the calls below.
    Layer::ptr_t owner(layer);
    applyRecord(*layer, r, document.GetChannels());
    doc.setUndoRedoEnabled(true);
    // Position stays the origin of the unwarped text, which the export needs again. Only the
    // layer's offset moves to the corner of the warped outline, and that outline has to be updated
    // before its origin is asked for.
    data->position = origin;
    DPoint offset = origin;
    if (data->IsWarped()) {
        data->UpdateWarpOutline();
        offset = data->WarpedOrigin();
    }
    layer->SetOffset(offset.x, offset.y);
    // The plane starts empty, in the document's channels, element type and profile, and is in
    // place before Render is called.
    data->pixels = PlanePtr::make(document.GetChannels(), document.GetElementType(), ISize{0, 0}, document.GetProfile());
    QAbstractTextDocumentLayout::PaintContext context;
    data->Render(nullptr, document.GetSize(), context, nullptr);
    layer->SetData(holder);
    // The name and visibility are set after applyRecord, so that the values taken from the record
    // do not replace them. The copy is not made active, and the result is false although a layer
    // was added.
    if (incomplete) {
        layer->SetName(QStringLiteral("\u26A0 ") + r.name);
        layer->SetVisible(false);
        document.AddLayer(owner, parentId, 0, LayerGroup::Above);
        return false;
    }
    const std::uint32_t id = document.AddLayer(owner, parentId, 0, LayerGroup::Above);
    // With an empty selection list the file's target layer becomes active; otherwise membership in
    // the list decides and the target is ignored.
    if (selectedLayerIds.empty() ? r.id == targetLayerIndex : selectedLayerIds.count(r.id) != 0)
        active.push_back(id);
    return true;
}

// Export.

namespace {

// A small handle for building nested nodes. Copies point to the same node, so helpers can take a
// Tree by value and still write into the caller's tree. The value setters return the handle itself
// for chaining, while child, list and enumeration return a handle to the new node.
class Tree {
public:
    explicit Tree(const ContainerNode::ptr_t& c) : m_C(c) {}
    Tree& value(const char* name, const QVariant& v)
    {
        DataNode::ptr_t d = makeDataNode(QByteArray(name));
        d->setValue(v);
        m_C->setData(d);
        return *this;
    }
    // The array reference accepts only literals of exactly four characters plus the terminator,
    // the length of a type code, so a wrong length does not compile.
    Tree& typedValue(const char* name, const char (&type)[5], const QVariant& v)
    {
        DataNode::ptr_t d = makeDataNode(QByteArray(name));
        d->setAttribute("Type", psdCode(type));
        d->setValue(v);
        m_C->setData(d);
        return *this;
    }
    Tree& values(const char* name, const std::vector<QVariant>& values)
    {
        DataNode::ptr_t d = makeDataNode(QByteArray(name));
        for (const QVariant& v : values)
            d->append(v);
        m_C->setData(d);
        return *this;
    }
    // The values are stored first and the node is then fetched back by name to be marked, because
    // the type attribute belongs to the stored node.
    Tree& array(const char* name, const std::vector<QVariant>& list)
    {
        values(name, list);
        m_C->getData(QByteArray(name))->setAttribute("Type", QByteArrayLiteral("Array"));
        return *this;
    }
    Tree child(const QByteArray& name)
    {
        ContainerNode::ptr_t c = makeContainerNode(name);
        m_C->addChild(c);
        return Tree(c);
    }
    // A list is a container marked as an array; its elements are children that the callers name
    // "0", "1" and so on in order.
    Tree list(const char* name)
    {
        Tree t = child(name);
        t.m_C->setAttribute("Type", QByteArrayLiteral("Array"));
        return t;
    }
    // An enumeration is a container holding one value under a key, which is how the import looks
    // up the orientation and the warp style: first the child, then the value inside it.
    Tree enumeration(const char* name, const char* key, const QByteArray& v)
    {
        Tree t = child(name);
        t.m_C->setAttribute("Type", psdCode("enum"));
        t.value(key, v);
        return t;
    }
    const ContainerNode::ptr_t& node() const { return m_C; }

private:
    ContainerNode::ptr_t m_C;
};

// Builds a string from UTF-16 code units, which keeps the source file free of the characters
// themselves.
QString units(std::initializer_list<ushort> codes)
{
    QString s;
    for (ushort c : codes)
        s.append(QChar(c));
    return s;
}

void kinsokuSets(Tree resources)
{
    const QString hardStart = units(
        {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC, 0x2015, 0x2019, 0x201D,
         0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D, 0x309E,
         0x3005, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3,
         0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x309B, 0x309C, 0x003F,
         0x0021, 0x0029, 0x005D, 0x007D, 0x002C, 0x002E, 0x003A, 0x003B, 0x2103, 0x2109, 0x00A2, 0xFF05, 0x2030});
    const QString hardEnd = units({0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E,
                                   0x3010, 0x0028, 0x005B, 0x007B, 0xFFE5, 0xFF04, 0x00A3, 0xFF20, 0x00A7, 0x3012,
                                   0xFF03});
    // The soft set reuses the first nine characters of the hard list, and its list for line ends
    // takes the first eleven. Reordering the hard lists therefore changes the soft set too.
    const QString softStart = hardStart.left(9) + units({0x2019, 0x201D, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009,
                                                         0x300B, 0x300D, 0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D,
                                                         0x309E, 0x3005});
    const QString keep = units({0x2015, 0x2025});
    const QString hanging = units({0x3001, 0x3002, 0x002E, 0x002C});
    Tree set = resources.list("KinsokuSet");
    set.child("0")
        .value("Name", QStringLiteral("PhotoshopKinsokuHard"))
        .value("NoStart", hardStart)
        .value("NoEnd", hardEnd)
        .value("Keep", keep)
        .value("Hanging", hanging);
    set.child("1")
        .value("Name", QStringLiteral("PhotoshopKinsokuSoft"))
        .value("NoStart", softStart)
        .value("NoEnd", hardEnd.left(11))
        .value("Keep", keep)
        .value("Hanging", hanging);
}

// The factor k turns points into pixels, so 12 points at 300 dpi become 12 * 300 / 72 = 50. With
// defaults set, the format is ignored and alignment, indents and spacings are written as 0.
void paragraphProperties(Tree p, const QTextBlockFormat& f, double k, bool defaults)
{
    int justification = 0;
    if (!defaults) {
        // The mask removes the vertical bits, without which the comparisons below would fail for a
        // combined alignment. The codes mirror those the import understands, and anything else
        // becomes left.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        justification = a == Qt::AlignRight ? 1 : a == Qt::AlignHCenter ? 2 : a == Qt::AlignJustify ? 6 : 0;
    }
    p.value("Justification", justification);
    const auto space = [&](const char* key, double v) {
        if (defaults)
            p.value(key, 0.0f);
        else
            p.value(key, v * k);
    };
    space("FirstLineIndent", f.textIndent());
    space("StartIndent", f.leftMargin());
    space("EndIndent", f.rightMargin());
    space("SpaceBefore", f.topMargin());
    space("SpaceAfter", f.bottomMargin());
    p.value("AutoHyphenate", false)
        .value("HyphenatedWordSize", 6)
        .value("PreHyphen", 2)
        .value("PostHyphen", 2)
        .value("ConsecutiveHyphens", 8)
        .value("Zone", 36.0f)
        .array("WordSpacing", {0.8f, 1.0f, 1.33f})
        .array("LetterSpacing", {0.0f, 0.0f, 0.0f})
        .array("GlyphSpacing", {1.0f, 1.0f, 1.0f})
        .value("AutoLeading", 1.2f)
        .value("LeadingType", 0)
        .value("Hanging", false)
        .value("Burasagari", false)
        .value("KinsokuOrder", 0)
        .value("EveryLineComposer", false);
}

// Two entries are the same font only if both name and flags agree, so one face used with and
// without synthetic styling takes two places in the list.
struct FontEntry {
    QString name;
    std::uint32_t flags = 0;
};

// The length includes the separator after each block, and font is the index of the run's font in
// the list written as the font set.
struct StyleRun {
    int length = 0;
    QTextCharFormat format;
    int font = 0;
};

void styleSheetData(Tree s, const QTextCharFormat& c, int fontIndex, const FontEntry& entry, double dpiY,
                    bool defaults)
{
    const QFont f = c.font();
    // A pixel size set on the font is used directly, otherwise the point size is rounded to whole
    // points and converted. The default sheet below skips the rounding.
    double size = f.pixelSize() > 0 ? double(f.pixelSize()) : double(std::lround(f.pointSizeF())) * dpiY / 72.0;
    if (defaults)
        size = f.pointSizeF() * dpiY / 72.0;
    const bool bold = f.weight() > 57;
    // For a run, the faux flags are set only when the font entry says the style is synthetic, so a
    // real bold or italic face is not thickened or slanted a second time. Tracking reverses the
    // import: 1.2 at 24 pixels gives 1000 * 1.2 / 24 = 50, and a size of 0 gives 0 instead of a
    // division by it.
    s.value("Font", defaults ? 0 : fontIndex)
        .value("FontSize", size)
        .value("FauxBold", defaults ? bold : bold && (entry.flags & SyntheticBold))
        .value("FauxItalic", defaults ? f.italic() : f.italic() && (entry.flags & SyntheticItalic))
        .value("AutoLeading", true)
        .value("Leading", defaults ? 0.0 : 0.01)
        .value("HorizontalScale", 1.0)
        .value("VerticalScale", 1.0)
        .value("Tracking", defaults || !(size > 0) ? 0 : int(std::lround(1000.0 * f.letterSpacing() / size)))
        .value("AutoKerning", true)
        .value("Kerning", 0)
        .value("BaselineShift", 0.0);
    const QFont::Capitalization caps = f.capitalization();
    const QTextCharFormat::VerticalAlignment va = c.verticalAlignment();
    s.value("FontCaps", defaults ? 0 : caps == QFont::AllUppercase ? 2 : caps == QFont::SmallCaps ? 1 : 0)
        .value("FontBaseline", defaults ? 0
                               : va == QTextCharFormat::AlignSuperScript ? 1
                               : va == QTextCharFormat::AlignSubScript ? 2 : 0)
        .value("Underline", f.underline())
        .value("Strikethrough", f.strikeOut())
        .value("Ligatures", true)
        .value("DLigatures", false)
        .value("BaselineDirection", defaults ? 2 : 1)
        .value("Tsume", 0.0)
        .value("StyleRunAlignment", 2)
        .value("Language", 0)
        .value("NoBreak", false)
        .value("FillFlag", true)
        .value("StrokeFlag", false)
        .value("FillFirst", false)
        .value("YUnderline", 1)
        .value("OutlineWidth", 1.0);
    // Alpha comes first in the list, matching the order in which the import reads it.
    const QColor fg = c.foreground().color();
    s.child("FillColor")
        .value("Type", 1)
        .array("Values", defaults ? std::vector<QVariant>{1.0, 0.0, 0.0, 0.0}
                                  : std::vector<QVariant>{fg.alphaF(), fg.redF(), fg.greenF(), fg.blueF()});
    s.child("StrokeColor").value("Type", 1).array("Values", {1.0, 0.0, 0.0, 0.0});
}

} // namespace

// Builds the whole tree from the layer's document, or returns null when there is none. Text,
// paragraph runs and style runs are collected first, since the font list and the geometry are
// derived from them. The position passed in is used only for text that is not warped.
ContainerNode::ptr_t buildTextLayerTree(const TextLayer& layer, const DPoint& position)
{
    const TextLayer::sDataHolder* data = layer.textData.data();
    if (!data || !data->document)
        return ContainerNode::ptr_t();
    QTextDocument& doc = *data->document;
    const bool box = data->boxSize.x > 0 && data->boxSize.y > 0;
    const double dpiY = data->dpi.y > 0 ? data->dpi.y : 72.0;

    // The raw text keeps Qt's separators, 0x2029 between blocks and 0x2028 for line breaks inside
    // one, which tell below where each run ends and of which kind it is.
    QString text = doc.toRawText();
    std::vector<std::pair<int, QTextBlockFormat>> paragraphs;
    {
        int start = 0;
        for (int i = 0; i < text.size(); ++i) {
            const ushort c = text.at(i).unicode();
            if (c != 0x2028 && c != 0x2029)
                continue;
            // The length includes the separator. Positions in the text match positions in the
            // document, so findBlock gives the right format; the pieces of a block split by line
            // breaks all get that block's format.
            paragraphs.emplace_back(i + 1 - start, doc.findBlock(start).blockFormat());
            text[i] = c == 0x2029 ? QChar('\r') : QChar(3);
            start = i + 1;
        }
        if (start < text.size())
            paragraphs.emplace_back(text.size() - start, doc.findBlock(start).blockFormat());
    }
    std::vector<StyleRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            // Neighbouring fragments with the same format are joined, across block borders too.
            // Blocks of 2 and 1 characters in one format give a single run of 5, as each block
            // adds one for its separator.
            if (!runs.empty() && frag.charFormat() == runs.back().format)
                runs.back().length += frag.length();
            else
                runs.push_back({frag.length(), frag.charFormat(), 0});
        }
        // Only an empty first block gets here. Its character format starts a run, so that the
        // separator counted next has a run to belong to.
        if (runs.empty())
            runs.push_back({0, b.charFormat(), 0});
        runs.back().length += 1;
    }
    std::vector<FontEntry> fontList;
    for (StyleRun& run : runs) {
        FontEntry e;
        findSystemFont(run.format.font(), e.name, &e.flags);
        const auto found = std::find_if(fontList.begin(), fontList.end(), [&](const FontEntry& f) {
            return f.name == e.name && f.flags == e.flags;
        });
        // The index is taken before a new entry is appended. If nothing was found it equals the
        // old size, which is where the entry goes; after the append the iterator could no longer
        // be used.
        run.font = int(found - fontList.begin());
        if (found == fontList.end())
            fontList.push_back(e);
    }

    // First-line offset.
    double d = 0;
    // Point text is measured from its laid out first line and box text from the first run's font,
    // the same measures the import prefers. If they differed, the text would shift with each save
    // and load.
    if (!box) {
        doc.documentLayout()->documentSize();
        const QTextLayout* l = doc.begin().layout();
        if (l && l->lineCount() > 0)
            d = l->lineAt(0).ascent() + l->lineAt(0).leading();
    } else if (!runs.empty()) {
        d = firstLineOffset(runs.front().format.font(), const_cast<QImage*>(&data->dpiImage), true);
    }
    // Written as a negated comparison so that NaN is replaced by 0 as well.
    if (!(d > 0))
        d = 0;

    const XFormUtils::sXForm::Params& x = data->xform;
    const double a = double(x.angle) * 0.017453292519943295;
    const double ca = std::cos(a), sa = std::sin(a);
    // R x K x S.
    const double k00 = ca + -sa * x.shearY, k01 = ca * x.shearX + -sa;
    const double k10 = sa + ca * x.shearY, k11 = sa * x.shearX + ca;
    // The scales go on the right of the product, so scaleX multiplies the first column and scaleY
    // the second. At 90 degrees without shear the matrix is {0, -scaleY, scaleX, 0}.
    const double m[4] = {k00 * x.scaleX, k01 * x.scaleY, k10 * x.scaleX, k11 * x.scaleY};
    const bool warped = data->IsWarped();
    DPoint size = data->ContentSize();
    // The matrix describes the text before warping, so its corners are computed from the size of
    // the plain layout.
    if (warped) {
        const QSizeF s = doc.size();
        size = DPoint{s.width(), s.height()};
    }
    // The alignment of the first paragraph chooses the anchor, just as the first justification
    // code does on import.
    double g = 0;
    if (!box && !paragraphs.empty()) {
        const Qt::Alignment al = paragraphs.front().second.alignment() & Qt::AlignHorizontal_Mask;
        g = al == Qt::AlignRight ? size.x : al == Qt::AlignHCenter ? size.x / 2 : 0.0;
    }
    const Corners c = cornersUnder(m, size.x, size.y, g, d);
    // A warped layer's offset is the corner of its warped outline, so the stored position of the
    // plain text is used instead.
    const DPoint P = warped ? data->position : position;

    ContainerNode::ptr_t root = makeContainerNode();
    Tree t(root);
    // The matrix goes out column by column, which is why m[2] comes before m[1]. Subtracting the
    // smallest corner undoes the addition on import: position 150 with a corner at -50 gives a
    // translation of 200.
    t.values("Transform", {m[0], m[2], m[1], m[3], double(float(P.x)) - c.minX, double(float(P.y)) - c.minY});
    if (warped) {
        const QSizeF s = doc.size();
        const double W = box ? data->boxSize.x : s.width();
        const double H = box ? data->boxSize.y : s.height();
        t.values("Rectangle", {0.0, 0.0, W, H});
    } else {
        t.values("Rectangle", {0.0, 0.0, 0.0, 0.0});
    }

    Tree txlr = t.child("TxLr");
    txlr.typedValue("Txt ", "TEXT", text).typedValue("TextIndex", "long", 0);
    txlr.enumeration("textGridding", "textGridding", "None");
    txlr.enumeration("Ornt", "Ornt", "Hrzn");
    txlr.enumeration("AntA", "Annt", "antiAliasSharp");
    Tree engineData = txlr.child("EngineData");
    engineData.node()->setAttribute("Type", psdCode("tdta"));

    const double k = dpiY / 72.0;
    Tree engine = engineData.child("EngineDict");
    engine.value("AntiAlias", data->antialias ? 3 : 0).value("UseFractionalGlyphWidths", true);
    engine.child("Editor").value("Text", text);
    const auto adjustments = [](Tree parent) {
        parent.child("Adjustments").array("Axis", {1.0f, 0.0f, 1.0f}).array("XY", {0.0f, 0.0f});
    };
    {
        Tree pr = engine.child("ParagraphRun");
        std::vector<QVariant> lengths;
        for (const auto& p : paragraphs)
            lengths.push_back(p.first);
        // Entry i of the lengths belongs to element i of RunArray below, and the import pairs them
        // by that index, so both have to be filled in the same order.
        pr.array("RunLengthArray", lengths).value("IsJoinable", 1);
        Tree def = pr.child("DefaultRunData");
        def.child("ParagraphSheet").value("DefaultStyleSheet", 0).child("Properties");
        adjustments(def);
        Tree list = pr.list("RunArray");
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            Tree item = list.child(QByteArray::number(qulonglong(i)));
            Tree sheet = item.child("ParagraphSheet");
            sheet.value("DefaultStyleSheet", 0);
            paragraphProperties(sheet.child("Properties"), paragraphs[i].second, k, false);
            adjustments(item);
        }
    }
    {
        Tree sr = engine.child("StyleRun");
        std::vector<QVariant> lengths;
        for (const StyleRun& r : runs)
            lengths.push_back(r.length);
        sr.array("RunLengthArray", lengths).value("IsJoinable", 2);
        sr.child("DefaultRunData").child("StyleSheet").child("StyleSheetData");
        Tree list = sr.list("RunArray");
        // The font number written here is a position in fontList, so the font set further down
        // must be written in the same order.
        for (std::size_t i = 0; i < runs.size(); ++i)
            styleSheetData(list.child(QByteArray::number(qulonglong(i))).child("StyleSheet").child("StyleSheetData"),
                           runs[i].format, runs[i].font, fontList[std::size_t(runs[i].font)], dpiY, false);
    }
    {
        Tree grid = engine.child("GridInfo");
        grid.value("GridIsOn", false)
            .value("ShowGrid", false)
            .value("GridSize", 18.0)
            .value("GridLeading", 22.0)
            .value("AlignLineHeightToGridFlags", false);
        grid.child("GridColor").value("Type", 1).array("Values", {0.0, 0.0, 0.0, 1.0});
        grid.child("GridLeadingFillColor").value("Type", 1).array("Values", {0.0, 0.0, 0.0, 1.0});
    }
    {
        Tree rendered = engine.child("Rendered");
        rendered.value("Version", 1);
        Tree shapes = rendered.child("Shapes");
        shapes.value("WritingDirection", 0);
        Tree shape = shapes.list("Children").child("0");
        const int type = box ? 1 : 0;
        shape.value("ShapeType", type).value("Procession", 0);
        shape.child("Lines").value("WritingDirection", 0).array("Children", {});
        Tree ps = shape.child("Cookie").child("Photoshop");
        ps.value("ShapeType", type);
        ps.child("Base")
            .value("ShapeType", type)
            .array("TransformPoint0", {1.0, 0.0})
            .array("TransformPoint1", {0.0, 1.0})
            .array("TransformPoint2", {0.0, 0.0});
        // Which of the two keys is present tells the import whether this is box or point text. The
        // origin is zero in both cases because the placement is already in the transform.
        if (box)
            ps.array("BoxBounds", {0.0, 0.0, size.x, size.y});
        else
            ps.array("PointBase", {0.0, 0.0});
    }

    Tree resources = engineData.child("ResourceDict");
    resources.value("TheNormalStyleSheet", 0)
        .value("TheNormalParagraphSheet", 0)
        .value("SuperscriptSize", 0.583)
        .value("SuperscriptPosition", 0.333)
        .value("SubscriptSize", 0.583)
        .value("SubscriptPosition", 0.333)
        .value("SmallCapSize", 0.7);
    kinsokuSets(resources);
    {
        Tree moji = resources.list("MojiKumiSet");
        for (int i = 0; i < 4; ++i)
            moji.child(QByteArray::number(i))
                .value("InternalName", QStringLiteral("Photoshop6MojiKumiSet%1").arg(i + 1));
    }
    {
        // Sheet 0 is the one the paragraph runs name as their default, and the import turns to
        // this set when a run has no properties of its own.
        Tree sheet = resources.list("ParagraphSheetSet").child("0");
        sheet.value("Name", QStringLiteral("Normal RGB")).value("DefaultStyleSheet", 0);
        paragraphProperties(sheet.child("Properties"), QTextBlockFormat(), k, true);
    }
    {
        // This sheet is where the import takes its character defaults from, so it is built from
        // the document's default font at the layer's resolution.
        Tree sheet = resources.list("StyleSheetSet").child("0");
        sheet.value("Name", QStringLiteral("Normal RGB"));
        QTextCharFormat def;
        def.setFont(doc.defaultFont());
        styleSheetData(sheet.child("StyleSheetData"), def, 0, FontEntry(), dpiY, true);
    }
    {
        Tree set = resources.list("FontSet");
        for (std::size_t i = 0; i < fontList.size(); ++i)
            set.child(QByteArray::number(qulonglong(i)))
                .value("Name", fontList[i].name)
                .value("Script", 0)
                .value("FontType", 1)
                .value("Synthetic", int(fontList[i].flags));
    }

    // The warp is written for plain text too, with the style "warpNone", which the import reads as
    // 0.
    Tree warp = t.child("warp");
    warp.typedValue("warpValue", "doub", double(data->warp.bend))
        .typedValue("warpPerspective", "doub", double(data->warp.horizontalDistortion))
        .typedValue("warpPerspectiveOther", "doub", double(data->warp.verticalDistortion));
    warp.enumeration("warpStyle", "warpStyle", warpStyleToKey(data->warp.style));
    // Only orientation 1 is vertical and other values are written as horizontal, the same split
    // the import makes.
    warp.enumeration("warpRotate", "Ornt", data->warp.orientation == 1 ? "Vrtc" : "Hrzn");
    return root;
}

} // namespace Orvik::Document::FileFormat
