/*
 * Builds the TIFF save page in code and keeps a FileSaveOptionsTiff in step with it. The
 * constructor creates the controls, connects them and then sets them from the options, so these
 * first changes already run through the slots. Later clicks write straight into the options
 * object; there is no separate apply step. The choices depend on each other: JPEG forces
 * interleaved pixels and enables the quality control, and ticking transparency moves a JPEG choice
 * to Deflate. The content box slots finish by emitting Attention with the current lost bits.
 */
#include "fileformats/ui/SaveOptionsTiff.h"

#include "gui/widgets/Param.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Orvik::Document::FileFormat {

namespace {

// Serves both as the translation context and as the page's object name, so changing it makes
// trTiff look its texts up under another context.
constexpr const char* kContext = "SaveOptionsTiffClass";

QString trTiff(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

SaveOptionsTiff::SaveOptionsTiff(FileSaveOptionsTiff* options) : SaveOptionsBaseWidget(options)
{
    setObjectName(QLatin1String(kContext));
    resize(350, 233);
    setMinimumWidth(350);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->addWidget(makeHeading(trTiff("Save as TIF:")));

    auto* grid = new QGridLayout;
    // QLabel::font() returns a copy, so the bold font has to be set back on the label to take
    // effect.
    auto heading = [this](const char* name, const char* text) {
        auto* label = new QLabel(trTiff(text), this);
        label->setObjectName(QLatin1String(name));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    auto radio = [this](const char* name, const char* text) {
        auto* button = new QRadioButton(trTiff(text), this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    Buttons& b = m_Buttons;
    b.rbNone = radio("rbNone", "None");
    b.rbIntel = radio("rbIntel", "Intel (LSB)");
    b.rbLZW = radio("rbLZW", "LZW");
    b.rbMotorola = radio("rbMotorola", "Motorola (MSB)");
    b.rbPackBits = radio("rbPackBits", "Pack bits");
    b.rbDeflate = radio("rbDeflate", "Deflate");
    b.rbContiguous = radio("rbContiguous", "Interleaved (RGBRGB)");
    b.rbJPEG = radio("rbJPEG", "JPEG");
    b.rbPlanar = radio("rbPlanar", "Per channel (RRGGBB)");
    grid->addWidget(heading("label_2", "Compression"), 0, 0);
    grid->addWidget(heading("label_3", "Byte order"), 0, 1);
    grid->addWidget(b.rbNone, 1, 0);
    grid->addWidget(b.rbIntel, 1, 1);
    grid->addWidget(b.rbLZW, 2, 0);
    grid->addWidget(b.rbMotorola, 2, 1);
    grid->addWidget(b.rbPackBits, 3, 0);
    grid->addWidget(heading("label_4", "Pixel order"), 3, 1);
    grid->addWidget(b.rbDeflate, 4, 0);
    grid->addWidget(b.rbContiguous, 4, 1);
    grid->addWidget(b.rbJPEG, 5, 0);
    grid->addWidget(b.rbPlanar, 5, 1);
    column->addLayout(grid);
    column->addWidget(separator(this, "line"));

    // The radio buttons share one parent, and Qt would treat them as a single exclusive set. The
    // three groups let one compression, one byte order and one pixel order be ticked side by side.
    auto* compression = new QButtonGroup(this);
    compression->setObjectName(QStringLiteral("buttonGroup"));
    for (QRadioButton* r : {b.rbJPEG, b.rbLZW, b.rbDeflate, b.rbNone, b.rbPackBits})
        compression->addButton(r);
    auto* order = new QButtonGroup(this);
    order->setObjectName(QStringLiteral("buttonGroup_2"));
    order->addButton(b.rbIntel);
    order->addButton(b.rbMotorola);
    auto* layout = new QButtonGroup(this);
    layout->setObjectName(QStringLiteral("buttonGroup_3"));
    layout->addButton(b.rbContiguous);
    layout->addButton(b.rbPlanar);

    auto* boxes = new QGridLayout;
    m_pUi->chAlpha = addContentBox(makeBox("chAlpha", trTiff("Transparency")), FeatureAlpha, LostAlpha);
    m_pUi->chExif = addContentBox(makeBox("chExif", trTiff("EXIF / IPTC")), FeatureExif, LostExif);
    m_pUi->chProfile = addContentBox(makeBox("chProfile", trTiff("Profile")), FeatureProfile, LostProfile);
    for (QCheckBox* box : {m_pUi->chAlpha, m_pUi->chExif, m_pUi->chProfile})
        box->setMinimumHeight(20);
    boxes->addWidget(m_pUi->chAlpha, 0, 0);
    boxes->addWidget(m_pUi->chExif, 0, 1);
    boxes->addWidget(m_pUi->chProfile, 1, 0, 1, 2);
    column->addLayout(boxes);
    column->addWidget(separator(this, "line_2"));
    m_pUi->quality = new GUI::Param(this);
    m_pUi->quality->setObjectName(QStringLiteral("jpegQuality"));
    // Starts disabled; OnCompressionJpeg enables it when JPEG is ticked and disables it again when
    // JPEG is left.
    m_pUi->quality->setEnabled(false);
    column->addWidget(m_pUi->quality);

    // Ticked before the connections are made, so this default does not reach OnCompression and
    // overwrite the compression held in the options. It also stays as the shown choice when the
    // switch below ticks nothing else.
    b.rbNone->setChecked(true);
    for (QRadioButton* r : {b.rbNone, b.rbLZW, b.rbPackBits, b.rbDeflate})
        connect(r, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompression);
    // JPEG has its own slot because it also has to lock the pixel order and the quality control,
    // on leaving as well as on entering.
    connect(b.rbJPEG, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompressionJpeg);
    connect(b.rbMotorola, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    connect(b.rbIntel, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    connect(b.rbContiguous, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);
    connect(b.rbPlanar, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);
    // Connects the on_<object name>_<signal> slots. It finds child objects by name, so it must
    // come after the controls are created and named; renaming a control without its slot drops the
    // connection silently.
    QMetaObject::connectSlotsByName(this);

    initContentBoxes();
    m_pUi->quality->setText(trTiff("JPEG Quality"));
    m_pUi->quality->setRange(0, 100);
    // From here on setChecked fires the connected slots, which write the same choice back. A byte
    // order other than 0x4D4D shows as Intel and is stored as 0x4949; a planar value other than 1
    // is stored as 2.
    FileSaveOptionsTiff* t = tiff();
    (t->m_ByteOrder == 0x4D4D ? b.rbMotorola : b.rbIntel)->setChecked(true);
    (t->m_Planar == 1 ? b.rbContiguous : b.rbPlanar)->setChecked(true);
    // One mask bit per compression decides whether it may be picked. A mask of 0x0B, for example,
    // enables None, LZW and Deflate and greys out Pack bits and JPEG.
    b.rbNone->setEnabled(t->m_CompressionMask & 0x1);
    b.rbLZW->setEnabled(t->m_CompressionMask & 0x2);
    b.rbPackBits->setEnabled(t->m_CompressionMask & 0x4);
    b.rbDeflate->setEnabled(t->m_CompressionMask & 0x8);
    b.rbJPEG->setEnabled(t->m_CompressionMask & 0x10);
    m_pUi->quality->setValue(int(t->m_Quality));
    switch (t->m_Compression) {
    case 5:
        b.rbLZW->setChecked(true);
        break;
    case 8:
        b.rbDeflate->setChecked(true);
        break;
    case 32773:
        b.rbPackBits->setChecked(true);
        break;
    case 7:
        if (t->m_CompressionMask & 0x10) {
            b.rbJPEG->setChecked(true);
            OnCompressionJpeg(true);
        } else {
            // None is already ticked and ticking it again would emit nothing, so the options are
            // moved to code 1 directly.
            t->selectCompression(1);
        }
        break;
    default:
        break;
    }
}

void SaveOptionsTiff::on_chAlpha_clicked(bool used)
{
    contentClicked(m_pUi->chAlpha, used);
    tiff()->setAlphaKept(used);
    // The mask is read again after setAlphaKept, so the JPEG button follows the new transparency
    // setting.
    m_Buttons.rbJPEG->setEnabled(tiff()->m_CompressionMask & 0x10);
    // Ticking Deflate fires the slots: OnCompressionJpeg(false) releases the pixel order and
    // quality control, and OnCompression stores code 8. Attention comes after this, with the lost
    // bits as they then stand.
    if (used && tiff()->m_Compression == 7)
        m_Buttons.rbDeflate->setChecked(true);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsTiff::on_chProfile_clicked(bool used)
{
    contentClicked(m_pUi->chProfile, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsTiff::on_chExif_clicked(bool used)
{
    contentClicked(m_pUi->chExif, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsTiff::on_jpegQuality_valueChanged(int value)
{
    // Clamped while still signed: -1 becomes 0, whereas a direct cast to unsigned would give a
    // huge quality.
    tiff()->m_Quality = std::uint32_t(std::clamp(value, 0, 100));
}

void SaveOptionsTiff::OnCompression(bool checked)
{
    // A change of choice toggles two buttons, the one left and the one taken. The slot acts on the
    // one that became checked.
    if (!checked)
        return;
    // The codes are TIFF compression tags; 32773 does not fit a signed 16-bit number, hence the
    // unsigned type.
    const std::pair<QRadioButton*, std::uint16_t> choices[] = {
        {m_Buttons.rbNone, 1}, {m_Buttons.rbLZW, 5}, {m_Buttons.rbPackBits, 32773}, {m_Buttons.rbDeflate, 8}};
    for (const auto& [button, code] : choices)
        if (button->isChecked()) {
            tiff()->selectCompression(code);
            return;
        }
}

void SaveOptionsTiff::OnCompressionJpeg(bool checked)
{
    if (checked) {
        tiff()->selectJpeg();
        // If planar was ticked, this runs OnPlanarChanged and sets m_Planar to 1. Planar is
        // disabled afterwards so the pair cannot be changed while JPEG is chosen.
        m_Buttons.rbContiguous->setChecked(true);
        m_Buttons.rbPlanar->setEnabled(false);
        m_pUi->quality->setEnabled(true);
    } else {
        m_Buttons.rbPlanar->setEnabled(true);
        m_pUi->quality->setEnabled(false);
        tiff()->leaveJpeg();
    }
}

void SaveOptionsTiff::OnEndianChanged(bool checked)
{
    // Both buttons of the pair are connected here, so the unchecking half of a switch is skipped.
    if (checked)
        tiff()->m_ByteOrder = m_Buttons.rbMotorola->isChecked() ? 0x4D4D : 0x4949;
}

void SaveOptionsTiff::OnPlanarChanged(bool checked)
{
    if (checked)
        tiff()->m_Planar = m_Buttons.rbContiguous->isChecked() ? 1 : 2;
}

} // namespace Orvik::Document::FileFormat
