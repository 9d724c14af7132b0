/*
 * Keeps one colour, m_currentColor, and shows it through several views at once: slider rows, hex
 * field, hue field with value strip, and label. An edit in one view rebuilds m_currentColor and
 * refreshes the others with the signals of the editable ones blocked, so that an update does not
 * come back as an edit. The mode decides what the slider rows mean and which model a slider edit
 * produces. done() settles the selected colour and announces it; the destructor writes history and
 * custom cells to the settings.
 */
#include "gui/ColorDialog.h"

#include "app/OrvikApplication.h"
#include "gui/ColorDialogForm.h"
#include "gui/ColorFromHue.h"
#include "gui/PopupDialog.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/ColorDialogHook.h"
#include "gui/widgets/ColorPickers.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/SliderAndSpinBox.h"
#include "platform/ScreenGrab.h"
#include "storage/PlaneImage.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::GUI {

using DataStorage::ColorExchange;
using DataStorage::PixelFormat;

namespace {
const QString kSettings = QStringLiteral("ColorDialog");

// ModeHSL falls into the RGB default, since its figures come from QColor's HSL conversion instead.
// The channel order fixes the index callers use: for CMYK, v[3] is black.
PixelFormat modelFormat(int mode)
{
    using namespace DataStorage;
    switch (mode) {
    case ColorDialog::ModeLab: return PixelFormat(std::vector<int>{kChL, kChA, kChB}, kTypeFloat);
    case ColorDialog::ModeGray: return PixelFormat(std::vector<int>{kChGray}, kTypeFloat);
    case ColorDialog::ModeCMYK: return PixelFormat(std::vector<int>{kChCyan, kChMagenta, kChYellow, kChBlack}, kTypeFloat);
    default: return PixelFormat(std::vector<int>{kChRed, kChGreen, kChBlue}, kTypeFloat);
    }
}

// The colour in the model's float channels, working profile of its space.
std::vector<float> modelValues(const ColorExchange& color, int mode)
{
    const PixelFormat format = modelFormat(mode);
    std::vector<float> values(std::size_t(format.count()), 0.0f);
    color.getValues(format, CMM::cProfile::ptr_t(), values.data(), DataStorage::XFormOptions{});
    return values;
}

// A bare int cast would cut towards zero; this takes 127.5 to 128 and -2.5 to -3.
int roundHalfAway(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// History is kept as opaque 8-bit RGB, so a Lab or CMYK colour loses its model once it has gone
// through the settings.
quint32 storedColor(const ColorExchange& color)
{
    return color.toQColor().rgb() | 0xFF000000u;
}

ColorExchange opaqueFromStored(quint32 value)
{
    return ColorExchange(QColor::fromRgb(value | 0xFF000000u));
}

QString trMenu(const char* text)
{
    return QCoreApplication::translate("ColorDialogMenu", text);
}
} // namespace

ColorDialog::ColorDialog(QWidget* parent) : FileOptionsDialog(parent, 0x9D), m_ui(std::make_unique<ColorDialogForm>())
{
    DataStorage::loadCursor(m_eyedropperCursor, QStringLiteral("EyeDrop_32x32.png"), 2, 15);
    m_hueStops = {QColor(255, 0, 0),   QColor(255, 127, 0), QColor(255, 255, 0), QColor(127, 255, 0),
                  QColor(0, 255, 0),   QColor(0, 255, 127), QColor(0, 255, 255), QColor(0, 127, 255),
                  QColor(0, 0, 255),   QColor(127, 0, 255), QColor(255, 0, 255)};
    buildForm();
}

// The form comes first, since everything after it reaches through m_ui; the first mode is entered
// near the end, because enterMode() writes to the slider rows created here.
void ColorDialog::buildForm()
{
    m_ui->setupUi(this);
    setLayoutMargins(m_ui->horizontalLayout, 0x20);
    // Installed on the application, so eventFilter() also sees releases meant for widgets outside
    // this dialog. The destructor removes it.
    qApp->installEventFilter(this);

    QPushButton* eyedrop = m_ui->btnSampleEyedrop;
    Style::setWidgetShape(eyedrop, "tools/eyedropper", "ToolType");
    eyedrop->setCheckable(true);
    connect(eyedrop, &QPushButton::clicked, this, &ColorDialog::armEyedropper);

    // Cells are appended column by column, so index k sits at row k % 2, column k / 2: index 5 is
    // row 1, column 2. Layout index, vector index and the settings key CustomColors/k share this
    // order, and onActiveCell() relies on it.
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 2; ++row) {
            auto* cell = new ColorCell(this);
            cell->setColor(ColorExchange(QColor(Qt::white)));
            cell->setAcceptDrops(true);
            cell->setFixedSize(18, 18);
            cell->setFrameShape(QFrame::StyledPanel);
            cell->setFrameShadow(QFrame::Plain);
            m_ui->gridLayout->addWidget(cell, row, column);
            m_customCells.push_back(cell);
            connect(cell, &ColorCell::colorSelected, this, &ColorDialog::onColorSelected);
            connect(cell, &ColorCell::activeCell, this, &ColorDialog::onActiveCell);
        }
    }

    if (OrvikApplication* app = OrvikApplication::instance()) {
        const SettingsGroupRO group = app->settingsGroup(kSettings);
        const auto read = [&](const QString& key) {
            // A missing key reads as opaque white.
            return opaqueFromStored(group.value(key, 0xFFFFFFFFu).toUInt());
        };
        m_ui->colorLabelLast->setColor(read(QStringLiteral("LastColor")));
        m_ui->colorLabelPrelast->setColor(read(QStringLiteral("PrelastColor")));
        for (std::size_t k = 0; k < m_customCells.size(); ++k)
            m_customCells[k]->setColor(read(QStringLiteral("CustomColors/%1").arg(k)));
    }

    // The field passes hue and saturation to the strip, whose newHsv brings the complete triple to
    // the dialog. qOverload is needed because the strip also has a setColor taking h, s and v.
    connect(m_ui->colorPicker, &ColorPicker::newCol, m_ui->colorLuminancePicker,
            qOverload<int, int>(&ColorLuminancePicker::setColor));
    connect(m_ui->colorLuminancePicker, &ColorLuminancePicker::newHsv, this, &ColorDialog::setNewHsv);

    m_slider1 = new SliderAndSpinBox(this);
    m_slider2 = new SliderAndSpinBox(this);
    m_slider3 = new SliderAndSpinBox(this);
    m_slider4 = new SliderAndSpinBox(this);
    for (SliderAndSpinBox* row : {m_slider1, m_slider2, m_slider3, m_slider4}) {
        m_ui->slidersLayout->addWidget(row);
        connect(row, &SliderAndSpinBox::valueChanged, this, &ColorDialog::onColorValueChanged);
    }

    connect(m_ui->lineEditHex, &QLineEdit::textChanged, this, &ColorDialog::onTextChanged);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->colorLabelLast, &ColorLabel::takeMyColor, this, &ColorDialog::onColorLabelDoubleClick);
    connect(m_ui->colorLabelPrelast, &ColorLabel::takeMyColor, this, &ColorDialog::onColorLabelDoubleClick);
    connect(m_ui->btAddToCustomColors, &QPushButton::clicked, this, &ColorDialog::on_btAddToCustomColors_clicked);

    adjustSize();

    // Stays set for the dialog's whole lifetime; the destructor takes it back.
    if (PopupDialog* host = hostingPopup())
        host->setProperty("IgnoreAll", true);

    m_modeMenu = new QMenu(this);
    auto* group = new QActionGroup(m_modeMenu);
    group->setExclusive(true);
    const auto makeAction = [&](const char* text, void (ColorDialog::*slot)()) {
        auto* action = new QAction(trMenu(text), this);
        action->setCheckable(true);
        group->addAction(action);
        m_modeMenu->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actionRGB = makeAction("RGB", &ColorDialog::doRGB);
    m_actionLab = makeAction("Lab", &ColorDialog::doLab);
    m_actionHSL = makeAction("HSL", &ColorDialog::doHSL);
    m_actionGray = makeAction("Grayscale", &ColorDialog::doGray);
    m_actionCMYK = makeAction("CMYK", &ColorDialog::doCMYK);
    // setChecked() does not emit triggered, so the mode has to be entered by an explicit call.
    m_actionRGB->setChecked(true);
    setColorModeRGB(true);
    setButtonMenu(m_modeMenu);
}

ColorDialog::~ColorDialog()
{
    stopPicking();
    if (PopupDialog* host = hostingPopup())
        host->setProperty("IgnoreAll", QVariant());
    if (OrvikApplication* app = OrvikApplication::instance()) {
        SettingsGroupRW group = app->settingsGroup(kSettings);
        // Accepting shifts the history by one: with A in the last swatch and C chosen, LastColor
        // becomes C and PrelastColor becomes A. After a cancel both keys stay as they were.
        if (result() == QDialog::Accepted) {
            group.setValue(QStringLiteral("LastColor"), storedColor(m_ui->colorLabel->color()));
            group.setValue(QStringLiteral("PrelastColor"), storedColor(m_ui->colorLabelLast->color()));
        }
        // Saved whatever the result, so cells filled before a cancel are kept.
        for (std::size_t k = 0; k < m_customCells.size(); ++k)
            group.setValue(QStringLiteral("CustomColors/%1").arg(k), storedColor(m_customCells[k]->color()));
    }
    qApp->removeEventFilter(this);
}

// Climbs from the parent and answers the nearest popup, or null when no ancestor is one; callers
// test for that.
PopupDialog* ColorDialog::hostingPopup() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* popup = qobject_cast<PopupDialog*>(w))
            return popup;
    return nullptr;
}

// Counts from 1, unlike the rows vector in enterMode(); an index outside 1 to 4 gives null.
SliderAndSpinBox* ColorDialog::slider(int i) const
{
    switch (i) {
    case 1: return m_slider1;
    case 2: return m_slider2;
    case 3: return m_slider3;
    case 4: return m_slider4;
    default: return nullptr;
    }
}

// Refreshes every view but leaves the mode alone. A CMYK colour set in RGB mode is merely
// displayed as RGB and keeps its model until a slider, the hex field or a picker rebuilds it.
void ColorDialog::setColor(const ColorExchange& color)
{
    m_currentColor = color;
    refreshSliders();
    refreshHex();
    refreshPickers();
    refreshLabel();
}

void ColorDialog::refreshHex()
{
    const QColor c = m_currentColor.toQColor();
    // Unblocked, setText() would run onTextChanged(), which replaces a Lab or CMYK colour by its
    // 8-bit RGB form. The padding to six digits makes (0, 128, 255) read 0080FF.
    const QSignalBlocker block(m_ui->lineEditHex);
    m_ui->lineEditHex->setText(QStringLiteral("%1").arg(c.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
}

void ColorDialog::refreshPickers()
{
    const QColor c = m_currentColor.toQColor();
    int h = 0, s = 0, v = 0;
    c.getHsv(&h, &s, &v);
    // A signal from here could reach setNewHsv() and turn the colour into 8-bit HSV. As blocking
    // also cuts the field off from the strip, the strip gets h and s directly.
    const QSignalBlocker blockField(m_ui->colorPicker);
    const QSignalBlocker blockStrip(m_ui->colorLuminancePicker);
    m_ui->colorPicker->setColor(h, s);
    m_ui->colorLuminancePicker->setColor(h, s, v);
}

// More than a view: the destructor reads LastColor back from this label, so a change of
// m_currentColor has to end here.
void ColorDialog::refreshLabel()
{
    m_ui->colorLabel->setColor(m_currentColor);
}

namespace {
// What one slider row shows in a given mode. An empty optional in enterMode() stands for a hidden
// row.
struct RowSetup {
    const char* label;
    std::vector<QColor> gradient;
    int minimum;
    int maximum;
    int value;
};
} // namespace

// Collects the rows of the mode first and applies them in one loop. m_currentColor is only read,
// so switching between models costs no precision.
void ColorDialog::enterMode(int mode)
{
    m_mode = mode;
    std::vector<std::optional<RowSetup>> rows(4);
    const auto v = modelValues(m_currentColor, mode);
    switch (mode) {
    case ModeRGB:
        rows[0] = RowSetup{"R", {Qt::black, Qt::red}, 0, 255, int(v[0] * 255)};
        rows[1] = RowSetup{"G", {Qt::black, Qt::green}, 0, 255, int(v[1] * 255)};
        rows[2] = RowSetup{"B", {Qt::black, Qt::blue}, 0, 255, int(v[2] * 255)};
        break;
    case ModeLab:
        rows[0] = RowSetup{"L", {Qt::black, Qt::white}, 0, 100, roundHalfAway(v[0] * 100.0)};
        // A and B arrive as 0 to 1 and are shown as -128 to 127: 0.5 gives 127.5, rounds to 128
        // and shows 0.
        rows[1] = RowSetup{"A", {Qt::green, Qt::magenta}, -128, 127, roundHalfAway(v[1] * 255.0) - 128};
        rows[2] = RowSetup{"B", {Qt::blue, Qt::yellow}, -128, 127, roundHalfAway(v[2] * 255.0) - 128};
        break;
    case ModeHSL: {
        int h = 0, s = 0, l = 0;
        m_currentColor.toQColor().getHsl(&h, &s, &l);
        rows[0] = RowSetup{"H", m_hueStops, 0, 359, h};
        // Integer division scales 0 to 255 down to percent, so 200 shows as 78. The hue is raised
        // to 0 because getHsl() reports -1 for greys.
        rows[1] = RowSetup{"S", {QColor(128, 128, 128), colorFromHue(std::max(h, 0))}, 0, 100, s * 100 / 255};
        rows[2] = RowSetup{"L", {Qt::black, Qt::white}, 0, 100, l * 100 / 255};
        break;
    }
    case ModeGray:
        // The single gray channel takes the third slot; refreshSliders() and onColorValueChanged()
        // both expect it in slider 3.
        rows[2] = RowSetup{"L", {Qt::black, Qt::white}, 0, 100, int(v[0] * 100)};
        break;
    case ModeCMYK:
        rows[0] = RowSetup{"C", {Qt::white, Qt::cyan}, 0, 100, int(v[0] * 100)};
        rows[1] = RowSetup{"M", {Qt::white, Qt::magenta}, 0, 100, int(v[1] * 100)};
        rows[2] = RowSetup{"Y", {Qt::white, Qt::yellow}, 0, 100, int(v[2] * 100)};
        rows[3] = RowSetup{"K", {Qt::white, Qt::black}, 0, 100, int(v[3] * 100)};
        break;
    default:
        break;
    }
    for (int i = 0; i < 4; ++i) {
        SliderAndSpinBox* row = slider(i + 1);
        row->setVisible(rows[std::size_t(i)].has_value());
        if (!rows[std::size_t(i)])
            continue;
        const RowSetup& setup = *rows[std::size_t(i)];
        // A valueChanged in mid-loop would make onColorValueChanged() mix new rows with figures
        // from the previous mode.
        const QSignalBlocker block(row);
        row->setText(QString::fromLatin1(setup.label));
        row->setColors(setup.gradient);
        // Range before value: a Lab A of -20 lies outside the 0 to 255 left over from RGB.
        row->setRange(setup.minimum, setup.maximum);
        row->setValue(setup.value);
    }
}

// Moves values only; labels and ranges stay as enterMode() set them, so the slot order here must
// match the one there.
void ColorDialog::refreshSliders()
{
    std::vector<int> values;
    if (m_mode == ModeHSL) {
        int h = 0, s = 0, l = 0;
        m_currentColor.toQColor().getHsl(&h, &s, &l);
        values = {h, s * 100 / 255, l * 100 / 255};
    } else {
        const auto v = modelValues(m_currentColor, m_mode);
        switch (m_mode) {
        case ModeRGB:
            values = {roundHalfAway(v[0] * 255.0), roundHalfAway(v[1] * 255.0), roundHalfAway(v[2] * 255.0)};
            break;
        case ModeLab:
            values = {roundHalfAway(v[0] * 100.0), roundHalfAway(v[1] * 255.0) - 128, roundHalfAway(v[2] * 255.0) - 128};
            break;
        case ModeGray:
            // The two zeros are fillers that keep gray at index 2; the loop below skips them.
            values = {0, 0, int(v[0] * 100)};
            break;
        default:
            values = {int(v[0] * 100), int(v[1] * 100), int(v[2] * 100), int(v[3] * 100)};
            break;
        }
    }
    // All rows are blocked before the first one moves, or its signal would rebuild the colour from
    // one new figure and the old ones of the rest.
    const QSignalBlocker b1(m_slider1), b2(m_slider2), b3(m_slider3), b4(m_slider4);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (m_mode != ModeGray || i == 2)
            slider(int(i) + 1)->setValue(values[i]);
}

// A false argument is ignored here and in the sibling slots, so unchecking a model does not leave
// or change the mode.
void ColorDialog::setColorModeRGB(bool checked)
{
    if (checked)
        enterMode(ModeRGB);
}
void ColorDialog::setColorModeLAB(bool checked)
{
    if (checked)
        enterMode(ModeLab);
}
void ColorDialog::setColorModeHSL(bool checked)
{
    if (checked)
        enterMode(ModeHSL);
}
void ColorDialog::setColorModeGRAY(bool checked)
{
    if (checked)
        enterMode(ModeGray);
}
void ColorDialog::setColorModeCMYK(bool checked)
{
    if (checked)
        enterMode(ModeCMYK);
}
// The menu reaches the modes through these parameterless slots because makeAction() takes that
// signature; true is passed since a triggered entry is the chosen one.
void ColorDialog::doRGB()
{
    setColorModeRGB(true);
}
void ColorDialog::doLab()
{
    setColorModeLAB(true);
}
void ColorDialog::doHSL()
{
    setColorModeHSL(true);
}
void ColorDialog::doGray()
{
    setColorModeGRAY(true);
}
void ColorDialog::doCMYK()
{
    setColorModeCMYK(true);
}

// Reads the rows back into a colour of the current model. The sliders themselves are not
// refreshed, as rounding could move them under the user's hand: an HSL 50 becomes 127, which
// scales back to 49.
void ColorDialog::onColorValueChanged()
{
    // Lab, gray and CMYK values are built with the profile of the colour they replace; RGB and HSL
    // go through QColor and do not receive it.
    const CMM::cProfile::ptr_t previous = m_currentColor.profile;
    switch (m_mode) {
    case ModeRGB:
        m_currentColor = ColorExchange(QColor(m_slider1->value(), m_slider2->value(), m_slider3->value()));
        break;
    case ModeLab: {
        // Adding 128 undoes the shift of the display: 0 becomes 128 / 255, which reads back as 0.
        const float lab[3] = {float(m_slider1->value()) / 100.0f, float(m_slider2->value() + 128) / 255.0f,
                              float(m_slider3->value() + 128) / 255.0f};
        m_currentColor = ColorExchange(modelFormat(ModeLab), previous, lab);
        break;
    }
    case ModeHSL: {
        const int h = m_slider1->value(), s = m_slider2->value(), l = m_slider3->value();
        QColor c;
        c.setHsl(h, s * 255 / 100, l * 255 / 100, 255);
        m_currentColor = ColorExchange(c);
        // The S row runs from grey to the pure hue, so its gradient has to follow the H slider.
        m_slider2->setColors(QColor(128, 128, 128), colorFromHue(h));
        int h2 = 0, s2 = 0, l2 = 0;
        c.getHsl(&h2, &s2, &l2);
        if (h2 != h || s2 != s * 255 / 100 || l2 != l * 255 / 100)
            qDebug("onColorValueChanged/HSL: (%d,%d,%d) -> RGB -> (%d,%d,%d)\n", h, s * 255 / 100, l * 255 / 100, h2,
                   s2, l2);
        break;
    }
    case ModeGray: {
        const float gray = float(m_slider3->value()) / 100.0f;
        m_currentColor = ColorExchange(modelFormat(ModeGray), previous, &gray);
        break;
    }
    case ModeCMYK: {
        const float cmyk[4] = {float(m_slider1->value()) / 100.0f, float(m_slider2->value()) / 100.0f,
                               float(m_slider3->value()) / 100.0f, float(m_slider4->value()) / 100.0f};
        m_currentColor = ColorExchange(modelFormat(ModeCMYK), previous, cmyk);
        break;
    }
    default:
        break;
    }
    // Without a valid QColor, the hex field, pickers and label go on showing the previous colour.
    if (m_currentColor.toQColor().isValid()) {
        refreshHex();
        refreshPickers();
        refreshLabel();
    }
}

// Runs on each keystroke, so partial input counts as a number: FF8 is 0x000FF8, or (0, 15, 248).
// Empty text fails to parse and keeps the colour. The field itself is not refreshed, since padding
// it to six digits would disturb the typing.
void ColorDialog::onTextChanged(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (ok)
        m_currentColor = ColorExchange(QColor::fromRgb(value | 0xFF000000u));
    refreshSliders();
    refreshPickers();
    refreshLabel();
}

// The pickers are the source and already show the colour, so they are left out. QColor::fromHsv()
// needs h below 360 and s and v within 0 to 255.
void ColorDialog::setNewHsv(int h, int s, int v)
{
    m_currentColor = ColorExchange(QColor::fromHsv(h, s, v, 255));
    refreshSliders();
    refreshHex();
    refreshLabel();
}

void ColorDialog::onColorSelected(ColorExchange color)
{
    setColor(color);
}

void ColorDialog::onColorLabelDoubleClick(ColorExchange color)
{
    setColor(color);
}

// sender() is meaningful only while a signal is being delivered, so a direct call changes nothing.
// The layout index serves as index into m_customCells because both were filled in the same order.
void ColorDialog::onActiveCell()
{
    auto* cell = qobject_cast<ColorCell*>(sender());
    const int index = cell ? m_ui->gridLayout->indexOf(cell) : -1;
    if (index >= 0)
        m_nextCustom = index;
}

void ColorDialog::on_btAddToCustomColors_clicked(bool)
{
    if (m_nextCustom < 0 || std::size_t(m_nextCustom) >= m_customCells.size())
        m_nextCustom = 0;
    m_customCells[std::size_t(m_nextCustom)]->setColor(m_currentColor);
    // Wraps after the last of the 8 by 2 cells, so 15 is followed by 0; the 16 must change along
    // with the grid in buildForm().
    m_nextCustom = (m_nextCustom + 1) % 16;
}

// The grab directs mouse events to this dialog wherever the pointer is, and the flag records that
// one override cursor is owed back.
void ColorDialog::armEyedropper(bool checked)
{
    m_picking = checked;
    if (!checked) {
        stopPicking();
        return;
    }
    QApplication::setOverrideCursor(m_eyedropperCursor);
    m_overrideCursorSet = true;
    grabMouse();
}

// May be called at any time and repeatedly. The flag ensures one restore per override, as a second
// would pop a cursor set by other code, and the grab is released only if this dialog holds it.
void ColorDialog::stopPicking()
{
    m_picking = false;
    if (m_overrideCursorSet) {
        QApplication::restoreOverrideCursor();
        m_overrideCursorSet = false;
    }
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (m_ui && m_ui->btnSampleEyedrop) {
        const QSignalBlocker block(m_ui->btnSampleEyedrop);
        m_ui->btnSampleEyedrop->setChecked(false);
        m_ui->btnSampleEyedrop->clearFocus();
    }
}

bool ColorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_picking && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = QCursor::pos();
        // A failed grab keeps the colour: an invalid one would empty every view.
        if (const auto pixel = Platform::grabScreenPixel(at.x(), at.y()))
            setColor(ColorExchange(QColor::fromRgb(*pixel)));
        // Clears m_picking, so one arming takes one pixel even if the filter meets the same
        // release again on its way to a child widget. Returning false lets the release travel on.
        stopPicking();
        return false;
    }
    return FileOptionsDialog::eventFilter(watched, event);
}

void ColorDialog::showEvent(QShowEvent* event)
{
    QWidget* frame = parentWidget();
    if (frame) {
        const QPoint target = frame->mapToGlobal(QPoint(0, 0)) + QPoint(frame->width() / 2, frame->height());
        QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
        const QSize size = frameGeometry().size();
        int x = target.x(), y = target.y();
        // Keeps a 2 pixel gap to the screen edges. With right edge 1919, x 1800 and width 450 the
        // shift is min(-333, 0), giving 1467; an x of -50 on a screen starting at 0 moves to 2.
        // For a dialog wider than the screen, the right edge wins.
        x = x + std::min(avail.right() - x - size.width() - 2, std::max(avail.left() - x + 2, 0));
        y = y + std::min(avail.bottom() - y - size.height() - 2, std::max(avail.top() - y + 2, 0));
        move(x, y);
    }
    if (windowModality() == Qt::ApplicationModal)
        return;
    FileOptionsDialog::showEvent(event);
}

void ColorDialog::done(int r)
{
    // Closing while the eyedropper is armed must not leave its cursor and grab behind.
    if (m_picking || m_overrideCursorSet)
        stopPicking();
    // The base class comes first, so the dialog's result is already set when colorSelected is
    // emitted.
    FileOptionsDialog::done(r);
    if (r == QDialog::Accepted) {
        m_selectedColor = m_currentColor;
        emit colorSelected(m_selectedColor);
    } else {
        m_selectedColor = ColorExchange(QColor(Qt::transparent));
    }
    // Deferred until control is back in the event loop; with host as context, the call is dropped
    // if the popup dies before that.
    if (PopupDialog* host = hostingPopup())
        QTimer::singleShot(0, host, &PopupDialog::Activate);
}

// Callers detect a cancel by the transparent colour, not by getting initial back. An empty title
// keeps the one set by the form.
ColorExchange ColorDialog::getColor(const ColorExchange& initial, QWidget* parent, const QString& title)
{
    ColorDialog dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setColor(initial);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    return dialog.selectedColor();
}

// A requester that is a widget also becomes the parent and so decides the position. The connection
// is by name because the requester is a plain QObject; the type must stay fully qualified in both
// signatures, as a mismatch shows up only at run time.
void runColorDialog(const ColorExchange& initial, QObject* requester, const QString& title)
{
    ColorDialog dialog(qobject_cast<QWidget*>(requester));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setColor(initial);
    if (requester)
        QObject::connect(&dialog, SIGNAL(colorSelected(Orvik::DataStorage::ColorExchange)), requester,
                         SLOT(onColorSelected(Orvik::DataStorage::ColorExchange)));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

// Both hooks receive the same function, so a change to its parameters has to suit both.
void installColorDialog()
{
    colorDialogHook = &runColorDialog;
    ColorWidget::dialogHook = &runColorDialog;
}

} // namespace Orvik::GUI
