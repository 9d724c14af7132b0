/*
 * Builds the chroma-key panel's widgets in code and gives them their translated texts. setupUi
 * creates everything once, row by row from top to bottom, and retranslateUi then fills in texts
 * and status tips, so it must not run before setupUi. The class only keeps pointers: the widgets
 * belong to the panel or to a row's frame and are deleted with them by Qt. The combo boxes carry
 * the numeric settings as item data, which the panel's code relies on.
 */
#include "masking/chromakey/ChromaKeyUIForm.h"

#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Orvik::ns_ChromaKey {

namespace {

// Looks the text up in the context "ChromaKeyUIClass". Qt returns the key itself when no
// translation is found, so a key such as "ViewMode_HINT" would then appear as it stands.
QString ckText(const char* text)
{
    return QCoreApplication::translate("ChromaKeyUIClass", text);
}

// Giving the frame to the constructor installs the layout on it, so call this once per frame. The
// zero margins keep the row flush with the parameter widgets that sit in the column without a
// frame.
QHBoxLayout* rowLayout(QFrame* frame, const char* name, int spacing)
{
    auto* l = new QHBoxLayout(frame);
    l->setObjectName(QLatin1String(name));
    l->setSpacing(spacing);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

// Groups a label and its editors into one row, which lets retranslateUi set a single status tip
// for the whole row.
QFrame* plainFrame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// The minimum size keeps the three colour buttons usable when the panel is at its narrowest.
colorButton* keyButton(QWidget* parent, const char* name)
{
    auto* b = new colorButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(42, 24);
    return b;
}

} // namespace

// Expects a panel without a layout and must run once per panel. The object names matter: Qt's
// connection by name matches them with slots such as on_btnDefault_clicked.
void ChromaKeyUIClass::setupUi(QWidget* panel)
{
    // A name the caller has already given is kept.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("ChromaKeyUIClass"));
    panel->resize(250, 237);
    panel->setMinimumWidth(250);

    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    // The outer layout has no side margins, so the separator line reaches both edges; the inner
    // column indents the rows by 7 pixels instead.
    verticalLayout->setContentsMargins(0, 4, 0, 4);
    // Created without a parent; the outer layout takes it over in addLayout further down.
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(7, 0, 7, 0);

    frameChromaKey = plainFrame(panel, "frameChromaKey");
    horizontalLayout_2 = rowLayout(frameChromaKey, "horizontalLayout_2", 6);
    lChromaKey = new QLabel(frameChromaKey);
    lChromaKey->setObjectName(QStringLiteral("lChromaKey"));
    horizontalLayout_2->addWidget(lChromaKey);
    vChromaKey_1 = keyButton(frameChromaKey, "vChromaKey_1");
    vChromaKey_2 = keyButton(frameChromaKey, "vChromaKey_2");
    vChromaKey_3 = keyButton(frameChromaKey, "vChromaKey_3");
    for (colorButton* b : {vChromaKey_1, vChromaKey_2, vChromaKey_3})
        horizontalLayout_2->addWidget(b);
    verticalLayout_2->addWidget(frameChromaKey);

    frame = plainFrame(panel, "frame");
    horizontalLayout_4 = rowLayout(frame, "horizontalLayout_4", 6);
    lUseLumen = new QLabel(frame);
    lUseLumen->setObjectName(QStringLiteral("lUseLumen"));
    horizontalLayout_4->addWidget(lUseLumen);
    cbUseLumen = new QComboBox(frame);
    cbUseLumen->setObjectName(QStringLiteral("cbUseLumen"));
    // Data is the useLumen value; Retranslate replaces the descriptions.
    cbUseLumen->addItem(QStringLiteral("As keys (classic)"), 1);
    // Position and value differ here: row 0 holds 1, row 1 holds 0 and row 2 holds 2. Read and
    // select by item data, never by index.
    cbUseLumen->addItem(QStringLiteral("Ignore luminance"), 0);
    cbUseLumen->addItem(QStringLiteral("Adapt keys to image"), 2);
    cbUseLumen->setCurrentIndex(0);
    // The stretch factor gives the combo box all the width the label leaves over.
    horizontalLayout_4->addWidget(cbUseLumen, 1);
    verticalLayout_2->addWidget(frame);

    vDropValue = new OrvikDualParam(panel);
    vDropValue->setObjectName(QStringLiteral("vDropValue"));
    // No fixed minimum: its own layout's (texts, value boxes and slider, well
    // above 32 pixels at any scale) keeps all of it visible when the panel is short.
    verticalLayout_2->addWidget(vDropValue);

    vDecontame = new OrvikParam(panel);
    vDecontame->setObjectName(QStringLiteral("vDecontame"));
    verticalLayout_2->addWidget(vDecontame);
    vDesaturate = new OrvikParam(panel);
    vDesaturate->setObjectName(QStringLiteral("vDesaturate"));
    verticalLayout_2->addWidget(vDesaturate);
    vBlurRadius = new OrvikParamDouble(panel);
    vBlurRadius->setObjectName(QStringLiteral("vBlurRadius"));
    verticalLayout_2->addWidget(vBlurRadius);
    vSmartBlur = new OrvikParam(panel);
    vSmartBlur->setObjectName(QStringLiteral("vSmartBlur"));
    verticalLayout_2->addWidget(vSmartBlur);

    frameViewMode = plainFrame(panel, "frameViewMode");
    horizontalLayout_3 = rowLayout(frameViewMode, "horizontalLayout_3", 4);
    lViewMode = new QLabel(frameViewMode);
    lViewMode->setObjectName(QStringLiteral("lViewMode"));
    horizontalLayout_3->addWidget(lViewMode);
    cbViewMode = new QComboBox(frameViewMode);
    cbViewMode->setObjectName(QStringLiteral("cbViewMode"));
    // The items start with empty texts and carry their mode as data. Row and mode must stay equal,
    // because OnConnect enables or disables mode 7 by its row.
    for (int mode = 0; mode < 8; ++mode)
        cbViewMode->addItem(QString(), mode);
    cbViewMode->setCurrentIndex(0);
    horizontalLayout_3->addWidget(cbViewMode, 1);
    verticalLayout_2->addWidget(frameViewMode);
    verticalLayout->addLayout(verticalLayout_2);

    line = new QFrame(panel);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(7, 0, 7, 2);
    btnBox = new QDialogButtonBox(panel);
    btnBox->setObjectName(QStringLiteral("btnBox"));
    // OnConnect fetches the OK button from this box by its standard role, so that button must
    // remain part of the set.
    btnBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    horizontalLayout->addWidget(btnBox);
    // The expanding spacer pushes the Default button to the right edge. It is no widget and has no
    // parent; the layout owns it after addItem.
    spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(spacer);
    btnDefault = new QPushButton(panel);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    horizontalLayout->addWidget(btnDefault);
    verticalLayout->addLayout(horizontalLayout);
}

// Touches texts and status tips only, never values, so it can be repeated after a language change
// without disturbing the settings.
void ChromaKeyUIClass::retranslateUi(QWidget* /*panel*/)
{
    frameChromaKey->setStatusTip(ckText("ChromaKeyColor_HINT"));
    lChromaKey->setText(ckText("Chroma Keys"));
    frame->setStatusTip(ckText("UseLuminance_HINT"));
    lUseLumen->setText(ckText("Background"));
    vDropValue->setStatusTip(ckText("RemoveLeave_HINT"));
    vDecontame->setText(ckText("Decontamination"));
    vDecontame->setStatusTip(ckText("Decontame_HINT"));
    vDesaturate->setText(ckText("Desaturation"));
    vDesaturate->setStatusTip(ckText("Desaturate_HINT"));
    vBlurRadius->setText(ckText("Blur Radius"));
    vBlurRadius->setStatusTip(ckText("BlurRadius_HINT"));
    vSmartBlur->setText(ckText("Smart Blur"));
    vSmartBlur->setStatusTip(ckText("SmartBlur_HINT"));
    frameViewMode->setStatusTip(ckText("ViewMode_HINT"));
    btnDefault->setText(ckText("Default"));
}

} // namespace Orvik::ns_ChromaKey
