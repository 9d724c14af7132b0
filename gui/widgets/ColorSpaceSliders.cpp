/*
 * Turns a colour into slider positions and user edits back into a colour. setupSliders picks the
 * rows for a space from rowSpecs; rowValue then maps channel values to row numbers and
 * componentValue maps them back, while inRowsSpace converts colours of other spaces. setColor
 * stores the colour and shows it, whereas onColorChanged shows one without storing it. An edit
 * rebuilds m_current from the rows and may emit colorChanged. The rows' signals are blocked while
 * code fills them, so that showing a colour does not come back as an edit.
 */
#include "gui/widgets/ColorSpaceSliders.h"

#include "app/OrvikApplication.h"
#include "gui/widgets/ColorSet.h"
#include "gui/widgets/SignalBlocker.h"
#include "gui/widgets/SliderAndSpinBox.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

using DataStorage::ColorExchange;

namespace {

struct RowSpec {
    const char* label;
    int minimum;
    int maximum;
    std::vector<QColor> ramp;
};

// Rows of a space in channel order; empty for the indexed space.
std::vector<RowSpec> rowSpecs(int space)
{
    switch (space) {
    case DataStorage::ColorSpace_Unknown:
    case DataStorage::ColorSpace_Gray:
        return {{"L", 0, 100, {Qt::black, Qt::white}}};
    case DataStorage::ColorSpace_RGB:
        return {{"R", 0, 255, {Qt::black, Qt::red}},
                {"G", 0, 255, {Qt::black, Qt::green}},
                {"B", 0, 255, {Qt::black, Qt::blue}}};
    case DataStorage::ColorSpace_CMYK:
        return {{"C", 0, 100, {Qt::white, Qt::cyan}},
                {"M", 0, 100, {Qt::white, Qt::magenta}},
                {"Y", 0, 100, {Qt::white, Qt::yellow}},
                {"K", 0, 100, {Qt::white, Qt::black}}};
    case DataStorage::ColorSpace_LAB:
        return {{"L", 0, 100, {Qt::black, Qt::white}},
                {"a", -128, 127, {Qt::green, Qt::magenta}},
                {"b", -128, 127, {Qt::blue, Qt::yellow}}};
    default:
        return {};
    }
}

// Gives each space its own bits, with no overlap: one for grey, three for RGB, four for CMYK,
// three for Lab and one for indexed. An unknown space gives 0, although its row layout is the grey
// one.
quint32 channelSetOf(int space)
{
    switch (space) {
    case DataStorage::ColorSpace_Gray: return 0x2;
    case DataStorage::ColorSpace_RGB: return 0x1c;
    case DataStorage::ColorSpace_CMYK: return 0x1e0;
    case DataStorage::ColorSpace_LAB: return 0xe00;
    case DataStorage::ColorSpace_Indexed: return 0x1000;
    default: return 0;
    }
}

bool isLabAB(int space, int component)
{
    return space == DataStorage::ColorSpace_LAB && component > 0;
}

// Rounds a 0..1 channel value to the row's whole number. The a and b rows are shifted: 0.5 gives
// floor(127.5 + 0.5) - 128 = 0. Negative values and NaN count as 0 before the shift, since
// std::max keeps its first argument when the comparison fails.
int rowValue(int space, int component, float v)
{
    if (isLabAB(space, component))
        return int(std::max(0.0, std::floor(double(v) * 255.0 + 0.5))) - 128;
    const double scale = space == DataStorage::ColorSpace_RGB ? 255.0 : 100.0;
    return int(std::max(0.0, std::floor(double(v) * scale + 0.5)));
}

// The inverse of rowValue, so scale and shift must match there. Row 0 of a or b gives 128 / 255,
// about 0.502, which rowValue turns back into 0.
float componentValue(int space, int component, int n)
{
    if (isLabAB(space, component))
        return float(n + 128) / 255.0f;
    return space == DataStorage::ColorSpace_RGB ? float(n) / 255.0f : float(n) / 100.0f;
}

} // namespace

ColorSpaceSliders::ColorSpaceSliders(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    for (auto& row : m_rows) {
        row = new SliderAndSpinBox(this);
        m_layout->addWidget(row);
    }
    m_colorSet = ColorSet::instance();
    ColorExchange shown = m_colorSet->foreground();
    int space = shown.colorSpace;
    if (space == DataStorage::ColorSpace_Unknown && shown.extra == 0) {
        shown = ColorExchange(QColor(Qt::white));
        space = DataStorage::ColorSpace_RGB;
    } else if (space == DataStorage::ColorSpace_Unknown) {
        space = DataStorage::ColorSpace_Gray;
    }
    // setupSliders comes first because it sets the row ranges; it fills the rows from m_current,
    // and onColorChanged then replaces those values with the shown colour's. The rows are
    // connected after that.
    setupSliders(space);
    onColorChanged(shown);
    for (auto* row : m_rows)
        connect(row, &SliderAndSpinBox::valueChanged, this, &ColorSpaceSliders::onSliderAndSpinBoxChanged);
    if (auto* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &ColorSpaceSliders::Retranslate);
    Retranslate();
}

ColorSpaceSliders::~ColorSpaceSliders() = default;

// The layouts are keyed by row count, so a space with another number of channels needs a case here
// as well. The single grey row uses the second widget, so row(0) is hidden in that layout.
std::vector<SliderAndSpinBox*> ColorSpaceSliders::rowsInUse() const
{
    switch (rowSpecs(m_colorSpace).size()) {
    case 1: return {m_rows[1]};
    case 3: return {m_rows[0], m_rows[1], m_rows[2]};
    case 4: return {m_rows[0], m_rows[1], m_rows[2], m_rows[3]};
    default: return {};
    }
}

ColorExchange ColorSpaceSliders::inRowsSpace(const ColorExchange& color) const
{
    // The single-channel layout is grey in every respect.
    const int space = m_colorSpace == DataStorage::ColorSpace_Unknown ? DataStorage::ColorSpace_Gray : m_colorSpace;
    if (color.colorSpace == space)
        return color;
    ColorExchange converted{DataStorage::ColorSpaceType(space)};
    color.convertTo(converted);
    return converted;
}

void ColorSpaceSliders::setupSliders(int colorSpace)
{
    m_colorSpace = colorSpace;
    m_channels = channelSetOf(colorSpace);
    // Old spacers go first, since the insert positions below count on the layout holding just the
    // four rows. removeItem hands the item back without deleting it, hence the delete.
    for (QSpacerItem* spacer : m_spacers) {
        m_layout->removeItem(spacer);
        delete spacer;
    }
    m_spacers.clear();

    // setRange and setValue could otherwise report changes while some rows still have the old
    // space's range, and onSliderAndSpinBoxChanged would read that mix into m_current.
    SignalBlocker blocker(QList<QObject*>{m_rows[0], m_rows[1], m_rows[2], m_rows[3]});
    for (auto* row : m_rows)
        row->hide();

    const std::vector<RowSpec> specs = rowSpecs(colorSpace);
    if (specs.size() >= 3) {
        // Places a stretching spacer before each row in use and one after the last. With three
        // channels the positions 0, 2, 4 and 6 give spacer, row 0, spacer, row 1, spacer, row 2,
        // spacer and then the hidden row 3.
        for (std::size_t i = 0; i <= specs.size(); ++i) {
            auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
            m_layout->insertItem(int(i) * 2, spacer);
            m_spacers.push_back(spacer);
        }
    }
    if (colorSpace == DataStorage::ColorSpace_Indexed)
        return;
    m_componentCount = int(specs.size());
    const ColorExchange converted = inRowsSpace(m_current);
    const std::vector<SliderAndSpinBox*> rows = rowsInUse();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SliderAndSpinBox* row = rows[i];
        row->setText(QString::fromLatin1(specs[i].label));
        row->setColors(specs[i].ramp);
        row->setRange(specs[i].minimum, specs[i].maximum);
        row->setValue(rowValue(colorSpace, int(i), converted.values[i]));
        row->show();
    }
}

void ColorSpaceSliders::setColor(ColorExchange color)
{
    m_current = color;
    onColorChanged(m_current);
}

void ColorSpaceSliders::onColorChanged(ColorExchange color)
{
    const std::vector<SliderAndSpinBox*> rows = rowsInUse();
    if (rows.empty())
        return;
    const ColorExchange converted = inRowsSpace(color);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool was = rows[i]->blockSignals(true);
        rows[i]->setValue(rowValue(m_colorSpace, int(i), converted.values[i]));
        rows[i]->blockSignals(was);
    }
}

// The argument is ignored: the rows in use are all read again, whichever of them changed.
void ColorSpaceSliders::onSliderAndSpinBoxChanged(int)
{
    const std::vector<SliderAndSpinBox*> rows = rowsInUse();
    if (rows.empty())
        return;
    ColorExchange edited = inRowsSpace(m_current);
    for (std::size_t i = 0; i < rows.size(); ++i)
        edited.values[i] = componentValue(m_colorSpace, int(i), rows[i]->value());
    m_current = edited;
    if (!m_current.isEqual(m_lastEmitted, true)) {
        m_lastEmitted = m_current;
        emit colorChanged(m_current);
    }
}

void ColorSpaceSliders::SetSlidersAccordingColorSpace()
{
    int space = DataStorage::ColorSpace_RGB;
    if (auto* app = OrvikApplication::instance())
        space = app->settingsGroup().value(QStringLiteral("colorSpaceForPopup"), 2).toInt();
    setContextMenuPolicy(space == 1 ? Qt::NoContextMenu : Qt::CustomContextMenu);
    setupSliders(space);
}

void ColorSpaceSliders::Retranslate()
{
    const QString tip = QCoreApplication::translate("ColorComponentClass", "ColorComponent_Sliders_HINT");
    for (auto* row : m_rows)
        row->setStatusTip(tip);
}

} // namespace Orvik::GUI
