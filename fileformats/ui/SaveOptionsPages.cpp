/*
 * Builds the option pages for the save formats and writes the user's clicks straight into the save
 * options. A constructor creates the boxes, registers those standing for optional content with
 * addContentBox, and lets initContentBoxes set their state from the source, used and lost feature
 * sets. A click on such a box goes through contentClicked, which updates the used and lost bits
 * and the warning icon before the slot emits Attention. Other settings, such as quality or row
 * order, go to fields of their own. A page holds a plain pointer to its options, so they must
 * outlive its use.
 */
#include "fileformats/ui/SaveOptionsPages.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/ui/SaveOptionsTiff.h"

#include "gui/widgets/Param.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace Orvik::Document::FileFormat {

namespace {

// Each page passes its own context, the string it also gives shapePage as object name, so the same
// word can be translated differently on two pages.
QString trPage(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Form geometry: initial size, smallest width (0 none) and size policy.
void shapePage(QWidget* page, const char* formName, QSize size, int minWidth, QSizePolicy::Policy h,
               QSizePolicy::Policy v)
{
    page->setObjectName(QLatin1String(formName));
    page->resize(size);
    if (minWidth > 0)
        page->setMinimumWidth(minWidth);
    page->setSizePolicy(h, v);
}

// Used when the image resource is absent: an amber triangle on a transparent 16 x 16 pixmap, with
// an exclamation mark made of two black rectangles.
QIcon drawnWarningIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(8, 1);
    triangle.lineTo(15, 14.5);
    triangle.lineTo(1, 14.5);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(0xF2, 0xB1, 0x1B));
    p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1));
    p.drawPath(triangle);
    p.fillRect(QRectF(7.2, 5, 1.6, 5), Qt::black);
    p.fillRect(QRectF(7.2, 11.2, 1.6, 1.6), Qt::black);
    return QIcon(pixmap);
}

} // namespace

SaveOptionsBaseWidget::SaveOptionsBaseWidget(FileSaveOptionsBase* options)
    : QWidget(nullptr), m_pOptions(options), m_pUi(std::make_unique<Form>())
{
}

SaveOptionsBaseWidget::~SaveOptionsBaseWidget() = default;

void SaveOptionsBaseWidget::setProfileName(const QString&) {}

QString SaveOptionsBaseWidget::description() const
{
    return QString();
}

// Name "sRGB" gives "Profile: 'sRGB'", with the first word passed through formatText. A page that
// leaves chProfile unset, such as Webp with its box in m_Icc, is not relabelled.
void SaveOptionsBaseWidget::relabelProfile(const QString& name)
{
    if (m_pUi->chProfile)
        m_pUi->chProfile->setText(formatText("Profile") + QStringLiteral(": '%1'").arg(name));
}

QIcon SaveOptionsBaseWidget::warningIcon()
{
    // Chosen at the first call and then shared by the pages. That call needs the GUI application
    // to exist, since pixmaps cannot be made before it.
    static const QIcon icon = QFile::exists(QStringLiteral(":/png/Warning.png"))
                                  ? QIcon(QStringLiteral(":/png/Warning.png"))
                                  : drawnWarningIcon();
    return icon;
}

QCheckBox* SaveOptionsBaseWidget::makeBox(const char* objectName, const QString& text)
{
    auto* box = new QCheckBox(text, this);
    // The name is functional: connectSlotsByName ties a box named chExif to on_chExif_clicked, so
    // renaming one without the other loses the connection.
    box->setObjectName(QLatin1String(objectName));
    return box;
}

QLabel* SaveOptionsBaseWidget::makeHeading(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("label"));
    QFont font = label->font();
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    m_pUi->label = label;
    return label;
}

// Ties a box to the feature it keeps and to the lost bit raised when it is unticked. Returning the
// box lets the caller store it in the same statement. Boxes not registered here are left alone by
// initContentBoxes and contentClicked.
QCheckBox* SaveOptionsBaseWidget::addContentBox(QCheckBox* box, std::uint32_t feature, std::uint32_t lostBit)
{
    m_Content.push_back({box, feature, lostBit});
    return box;
}

// Call it after the last addContentBox, or the later box keeps its default state. It refreshes the
// lost set first, since the icons are chosen from it.
void SaveOptionsBaseWidget::initContentBoxes()
{
    m_pOptions->updateLostFeatures();
    const auto source = std::uint32_t(m_pOptions->m_SourceFeatures);
    const auto used = std::uint32_t(m_pOptions->m_UsedFeatures);
    const auto lost = std::uint32_t(m_pOptions->m_LostFeatures);
    for (const ContentBox& c : m_Content) {
        // A box for content the source lacks is disabled and unticked, even if the used set names
        // that feature. The warning icon depends on the lost bit alone.
        const bool present = (source & c.feature) != 0;
        c.box->setEnabled(present);
        c.box->setChecked(present && (used & c.feature));
        if (lost & c.lostBit)
            c.box->setIcon(warningIcon());
    }
}

// Finds the row of the clicked box, records the choice, then brings the lost set and the icon in
// line with it. A box without a row changes nothing.
void SaveOptionsBaseWidget::contentClicked(QCheckBox* box, bool used)
{
    for (const ContentBox& c : m_Content) {
        if (c.box != box)
            continue;
        m_pOptions->setUsed(c.feature, used);
        // Read after setUsed, so anything that call changes in the lost set is kept and only this
        // box's bit is altered. With lost 5 and lostBit 4, ticking gives 1; unticking then gives 5
        // again.
        const auto lost = std::uint32_t(m_pOptions->m_LostFeatures);
        m_pOptions->m_LostFeatures = std::int32_t(used ? (lost & ~c.lostBit) : (lost | c.lostBit));
        box->setIcon(used ? QIcon() : warningIcon());
        return;
    }
}

SaveOptionsOrvik::SaveOptionsOrvik(FileSaveOptionsOrvik* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsOrvikClass";
    shapePage(this, ctx, {300, 45}, 300, QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as Orvik format:")), 0, 0, 1, 2);
    m_pUi->chProfile = addContentBox(makeBox("chProfile", trPage(ctx, "Profile")), FeatureProfile, LostProfile);
    m_pUi->chProfile->setMinimumWidth(150);
    m_pUi->chExif = addContentBox(makeBox("chExif", trPage(ctx, "Exif/IPTC")), FeatureExif, LostExif);
    grid->addWidget(m_pUi->chProfile, 1, 0);
    grid->addWidget(m_pUi->chExif, 1, 1);
    // Connects only children that already exist, so the boxes must be created and named first. The
    // initial state may be set afterwards, because setChecked does not emit clicked.
    QMetaObject::connectSlotsByName(this);
    initContentBoxes();
}

// contentClicked must run before the signal, because Attention carries the updated lost set. The
// other content slots keep the same order.
void SaveOptionsOrvik::on_chProfile_clicked(bool used)
{
    contentClicked(m_pUi->chProfile, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsOrvik::on_chExif_clicked(bool used)
{
    contentClicked(m_pUi->chExif, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

SaveOptionsBMP::SaveOptionsBMP(FileSaveOptionsBMP* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsBMPClass";
    shapePage(this, ctx, {375, 90}, 0, QSizePolicy::Minimum, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as BMP:")), 0, 0, 1, 2);
    m_pUi->chFlip = makeBox("chFlip", trPage(ctx, "Flip row order"));
    m_pUi->chCompress = makeBox("chCompress", trPage(ctx, "Compress (RLE)"));
    m_pUi->chProfile = makeBox("chProfile", trPage(ctx, "Profile"));
    // Not registered as a content box, so initContentBoxes leaves it disabled.
    m_pUi->chProfile->setEnabled(false);
    m_pUi->chAlpha = addContentBox(makeBox("chAlpha", trPage(ctx, "Transparency")), FeatureAlpha, LostAlpha);
    grid->addWidget(m_pUi->chFlip, 1, 0);
    grid->addWidget(m_pUi->chCompress, 1, 1);
    grid->addWidget(m_pUi->chProfile, 2, 0);
    grid->addWidget(m_pUi->chAlpha, 2, 1);
    QMetaObject::connectSlotsByName(this);
    initContentBoxes();
    // Where the options do not allow compression, the box is disabled and unticked, but m_Compress
    // itself is not changed here.
    m_pUi->chCompress->setEnabled(options->m_CompressAllowed);
    m_pUi->chCompress->setChecked(options->m_CompressAllowed && options->m_Compress);
    m_pUi->chFlip->setChecked(options->m_Flipped);
}

void SaveOptionsBMP::on_chAlpha_clicked(bool used)
{
    contentClicked(m_pUi->chAlpha, used);
    // The pixel depth follows the choice: 32 bits with transparency; without it, 8 for color model
    // 1 and 24 for any other.
    bmp()->m_BitsPerPixel = used ? 32 : bmp()->m_ColorModel == 1 ? 8 : 24;
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsBMP::on_chProfile_clicked(bool used)
{
    m_pOptions->setUsedProfile(used);
}

void SaveOptionsBMP::on_chFlip_clicked(bool used)
{
    bmp()->m_Flipped = used;
    // RLE and top-first rows exclude each other.
    if (used && m_pUi->chCompress->isChecked()) {
        // setChecked does not emit clicked, so the compression slot will not run. The field has to
        // be cleared here together with the box.
        bmp()->m_Compress = false;
        m_pUi->chCompress->setChecked(false);
    }
}

void SaveOptionsBMP::on_chCompress_clicked(bool used)
{
    bmp()->m_Compress = used;
    // The same exclusion from the other side, so the box ticked last wins: with flipping on,
    // ticking compression ends with m_Compress true and m_Flipped false.
    if (used && m_pUi->chFlip->isChecked()) {
        bmp()->m_Flipped = false;
        m_pUi->chFlip->setChecked(false);
    }
}

SaveOptionsJpeg::SaveOptionsJpeg(FileSaveOptionsJpeg* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsJpegClass";
    shapePage(this, ctx, {300, 52}, 300, QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as Jpeg:")), 0, 0, 1, 2);
    m_pUi->chProfile = addContentBox(makeBox("chProfile", trPage(ctx, "Profile")), FeatureProfile, LostProfile);
    m_pUi->chProfile->setMinimumWidth(150);
    m_pUi->chExif = addContentBox(makeBox("chExif", trPage(ctx, "Exif / IPTC")), FeatureExif, LostExif);
    m_pUi->quality = new GUI::Param(this);
    // Must match the middle part of on_Quality_valueChanged, or the connection by name is not
    // made.
    m_pUi->quality->setObjectName(QStringLiteral("Quality"));
    grid->addWidget(m_pUi->chProfile, 1, 0);
    grid->addWidget(m_pUi->chExif, 1, 1);
    grid->addWidget(m_pUi->quality, 2, 0, 1, 2);
    initContentBoxes();
    m_pUi->quality->setText(trPage(ctx, "Quality"));
    m_pUi->quality->setRange(0, 100);
    m_pUi->quality->setValue(options->m_Quality);
    // Comes last so that setting the range and start value above cannot write back into m_Quality.
    QMetaObject::connectSlotsByName(this);
}

void SaveOptionsJpeg::on_chProfile_clicked(bool used)
{
    contentClicked(m_pUi->chProfile, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsJpeg::on_chExif_clicked(bool used)
{
    contentClicked(m_pUi->chExif, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsJpeg::on_Quality_valueChanged(int value)
{
    // Caps the upper end only: 120 would be stored as 100. The lower end rests on the range of 0
    // to 100 set in the constructor.
    static_cast<FileSaveOptionsJpeg*>(m_pOptions)->m_Quality = std::min(value, 100);
}

SaveOptionsPNG::SaveOptionsPNG(FileSaveOptionsPNG* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsPNGClass";
    shapePage(this, ctx, {358, 73}, 305, QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as PNG:")), 0, 0, 1, 2);
    m_pUi->chAlpha = addContentBox(makeBox("chAlpha", trPage(ctx, "Transparency")), FeatureAlpha, LostAlpha);
    m_pUi->chInterlaced = makeBox("chInterlaced", trPage(ctx, "Interlaced"));
    m_pUi->chProfile = addContentBox(makeBox("chProfile", trPage(ctx, "Profile")), FeatureProfile, LostProfile);
    m_pUi->chProfile->setMinimumWidth(150);
    m_pUi->chResolution = makeBox("chResolution", trPage(ctx, "Resolution"));
    m_pUi->quality = new GUI::Param(this);
    // The form's quality member holds the compression level on this page, so its object name leads
    // to on_Compression_valueChanged instead.
    m_pUi->quality->setObjectName(QStringLiteral("Compression"));
    grid->addWidget(m_pUi->chAlpha, 1, 0);
    grid->addWidget(m_pUi->chInterlaced, 1, 1);
    grid->addWidget(m_pUi->chProfile, 2, 0);
    grid->addWidget(m_pUi->chResolution, 2, 1);
    grid->addWidget(m_pUi->quality, 3, 0, 1, 2);
    initContentBoxes();
    m_pUi->quality->setText(trPage(ctx, "Compression"));
    m_pUi->quality->setRange(0, 9);
    m_pUi->quality->setValue(options->m_Compression);
    m_pUi->chInterlaced->setChecked(options->m_Interlaced);
    m_pUi->chResolution->setChecked(options->m_Resolution);
    QMetaObject::connectSlotsByName(this);
}

void SaveOptionsPNG::on_chAlpha_clicked(bool used)
{
    contentClicked(m_pUi->chAlpha, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsPNG::on_chProfile_clicked(bool used)
{
    contentClicked(m_pUi->chProfile, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

// Interlacing drops no content, so only its field is set: the lost set stays as it is and
// Attention is not emitted. Resolution and compression are handled the same way.
void SaveOptionsPNG::on_chInterlaced_clicked(bool used)
{
    png()->m_Interlaced = used;
}

void SaveOptionsPNG::on_chResolution_clicked(bool used)
{
    png()->m_Resolution = used;
}

void SaveOptionsPNG::on_Compression_valueChanged(int value)
{
    png()->m_Compression = std::min(value, 9);
}

// All five boxes are content boxes, so initContentBoxes sets their whole state and no option field
// has to be copied into a control afterwards.
SaveOptionsPSD::SaveOptionsPSD(FileSaveOptionsPSD* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsPSDClass";
    shapePage(this, ctx, {300, 97}, 300, QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as PSD:")), 0, 0, 1, 2);
    m_pUi->chAlpha = addContentBox(makeBox("chAlpha", trPage(ctx, "Transparency")), FeatureAlpha, LostAlpha);
    m_pUi->chExif = addContentBox(makeBox("chExif", trPage(ctx, "Exif/IPTC")), FeatureExif, LostExif);
    m_pUi->chLayers = addContentBox(makeBox("chLayers", trPage(ctx, "Layers")), FeatureLayers, LostLayers);
    m_pUi->chDocPath = addContentBox(makeBox("chDocPath", trPage(ctx, "Paths")), FeaturePaths, LostPaths);
    m_pUi->chProfile = addContentBox(makeBox("chProfile", trPage(ctx, "Profile")), FeatureProfile, LostProfile);
    grid->addWidget(m_pUi->chAlpha, 1, 0);
    grid->addWidget(m_pUi->chExif, 1, 1);
    grid->addWidget(m_pUi->chLayers, 2, 0);
    grid->addWidget(m_pUi->chDocPath, 2, 1);
    grid->addWidget(m_pUi->chProfile, 3, 0, 1, 2);
    QMetaObject::connectSlotsByName(this);
    initContentBoxes();
}

void SaveOptionsPSD::on_chAlpha_clicked(bool used)
{
    contentClicked(m_pUi->chAlpha, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsPSD::on_chProfile_clicked(bool used)
{
    contentClicked(m_pUi->chProfile, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsPSD::on_chExif_clicked(bool used)
{
    contentClicked(m_pUi->chExif, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsPSD::on_chLayers_clicked(bool used)
{
    contentClicked(m_pUi->chLayers, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsPSD::on_chDocPath_clicked(bool used)
{
    contentClicked(m_pUi->chDocPath, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

SaveOptionsPDF::SaveOptionsPDF(FileSaveOptionsPDF* options) : SaveOptionsBaseWidget(options)
{
    // The page adds no widgets, so it never calls initContentBoxes, which does this refresh for
    // the other pages built here. Having no children also makes SaveFileDialog::exec skip the
    // options window.
    options->updateLostFeatures();
}

SaveOptionsWebp::SaveOptionsWebp(FileSaveOptionsWebp* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsWebpClass";
    shapePage(this, ctx, {301, 61}, 289, QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as Webp:")), 0, 0, 1, 2);
    m_Exif = addContentBox(makeBox("cbExif", trPage(ctx, "EXIF")), FeatureExif, LostExif);
    m_Icc = addContentBox(makeBox("cbIcc", trPage(ctx, "ICC")), FeatureProfile, LostProfile);
    m_pUi->cbLossless = makeBox("cbLossless", trPage(ctx, "Lossless"));
    m_pUi->quality = new GUI::Param(this);
    m_pUi->quality->setObjectName(QStringLiteral("Quality"));
    grid->addWidget(m_Exif, 1, 0);
    grid->addWidget(m_Icc, 1, 1);
    grid->addWidget(m_pUi->cbLossless, 2, 0, 1, 2);
    grid->addWidget(m_pUi->quality, 3, 0, 1, 2);
    initContentBoxes();
    m_pUi->quality->setText(trPage(ctx, "Quality"));
    m_pUi->quality->setRange(0, 100);
    m_pUi->quality->setValue(options->m_Quality);
    m_pUi->cbLossless->setChecked(options->m_Lossless);
    m_pUi->quality->setEnabled(!options->m_Lossless);
    // Connected one by one because these slot names do not follow the on_name_signal pattern.
    // SIGNAL and SLOT signatures are text matched at run time, so a renamed slot still compiles
    // but is no longer connected.
    connect(m_Exif, SIGNAL(clicked(bool)), this, SLOT(OnChbEXIFClicked(bool)));
    connect(m_Icc, SIGNAL(clicked(bool)), this, SLOT(OnChbICCClicked(bool)));
    connect(m_pUi->cbLossless, SIGNAL(clicked(bool)), this, SLOT(OnChbLosslessClicked(bool)));
    connect(m_pUi->quality, SIGNAL(valueChanged(int)), this, SLOT(OnQualityValueChanged(int)));
}

void SaveOptionsWebp::OnChbEXIFClicked(bool used)
{
    contentClicked(m_Exif, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsWebp::OnChbICCClicked(bool used)
{
    contentClicked(m_Icc, used);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsWebp::OnChbLosslessClicked(bool used)
{
    webp()->m_Lossless = used;
    // Quality is only disabled while lossless is on. m_Quality is not touched, so turning lossless
    // off brings back the earlier value.
    m_pUi->quality->setEnabled(!used);
}

void SaveOptionsWebp::OnQualityValueChanged(int value)
{
    webp()->m_Quality = std::min(value, 100);
}

SaveOptionsTGA::SaveOptionsTGA(FileSaveOptionsTGA* options) : SaveOptionsBaseWidget(options)
{
    const char* ctx = "SaveOptionsTGAClass";
    shapePage(this, ctx, {375, 71}, 0, QSizePolicy::Minimum, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeHeading(trPage(ctx, "Save as TGA:")), 0, 0, 1, 2);
    m_pUi->chCompress = makeBox("chCompress", trPage(ctx, "Compress (RLE)"));
    m_pUi->chFlip = makeBox("chFlip", trPage(ctx, "Flip row order"));
    m_pUi->chAlpha = addContentBox(makeBox("chAlpha", trPage(ctx, "Transparency")), FeatureAlpha, LostAlpha);
    m_pUi->chPacked = makeBox("chPacked", trPage(ctx, "Packed"));
    grid->addWidget(m_pUi->chCompress, 1, 0);
    grid->addWidget(m_pUi->chFlip, 1, 1);
    grid->addWidget(m_pUi->chAlpha, 2, 0);
    grid->addWidget(m_pUi->chPacked, 2, 1);
    QMetaObject::connectSlotsByName(this);
    initContentBoxes();
    m_pUi->chCompress->setChecked(options->m_Compress);
    m_pUi->chFlip->setChecked(options->m_Flipped);
    // Packing is offered only for color model 2. For any other model the box starts disabled and
    // unticked, while m_Packed keeps its value.
    const bool rgb = options->m_ColorModel == 2;
    m_pUi->chPacked->setEnabled(rgb);
    m_pUi->chPacked->setChecked(rgb && options->m_Packed);
}

// Unlike on the BMP page, compression and row order do not exclude each other here, so neither
// slot clears the other's field.
void SaveOptionsTGA::on_chCompress_clicked(bool used)
{
    tga()->m_Compress = used;
}

void SaveOptionsTGA::on_chAlpha_clicked(bool used)
{
    contentClicked(m_pUi->chAlpha, used);
    // Packed pixels have no room for transparency; the choice itself is kept.
    m_pUi->chPacked->setEnabled(!used);
    // With m_Packed true, ticking transparency unticks this box but leaves the field true, because
    // setChecked does not emit clicked. Unticking transparency then ticks it again.
    m_pUi->chPacked->setChecked(!used && tga()->m_Packed);
    emit Attention(m_pOptions->m_LostFeatures);
}

void SaveOptionsTGA::on_chFlip_clicked(bool used)
{
    tga()->m_Flipped = used;
}

void SaveOptionsTGA::on_chPacked_clicked(bool used)
{
    tga()->m_Packed = used;
}

// The static casts are unchecked, so kind must name the real type of options; a mismatch is
// undefined behavior. The page is returned without a parent, and runOptionsWindow gives it one
// when it is shown.
QWidget* createSaveOptionsPage(FileSaveOptionsBase* options, SavePageKind kind)
{
    switch (kind) {
    case SavePageKind::Orvik:
        return new SaveOptionsOrvik(static_cast<FileSaveOptionsOrvik*>(options));
    case SavePageKind::BMP:
        return new SaveOptionsBMP(static_cast<FileSaveOptionsBMP*>(options));
    case SavePageKind::Jpeg:
        return new SaveOptionsJpeg(static_cast<FileSaveOptionsJpeg*>(options));
    case SavePageKind::PNG:
        return new SaveOptionsPNG(static_cast<FileSaveOptionsPNG*>(options));
    case SavePageKind::PSD:
        return new SaveOptionsPSD(static_cast<FileSaveOptionsPSD*>(options));
    case SavePageKind::PDF:
        return new SaveOptionsPDF(static_cast<FileSaveOptionsPDF*>(options));
    case SavePageKind::Webp:
        return new SaveOptionsWebp(static_cast<FileSaveOptionsWebp*>(options));
    case SavePageKind::TGA:
        return new SaveOptionsTGA(static_cast<FileSaveOptionsTGA*>(options));
    case SavePageKind::Tiff:
        return new SaveOptionsTiff(static_cast<FileSaveOptionsTiff*>(options));
    }
    // Reached only for a value outside the listed kinds. SaveFileDialog::exec opens no options
    // window for a null page.
    return nullptr;
}

} // namespace Orvik::Document::FileFormat
