// The panel's form side: widgets to and from the parameter record, the
// settings group, Default, and the texts.
#include "masking/chromakey/ChromaKeyUI.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "masking/chromakey/ChromaKeyThread.h"
#include "masking/chromakey/ChromaKeyUIForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtGlobal>

#include <memory>

namespace Orvik::ns_ChromaKey {

using GUI::Detail::withSignalsBlocked;

namespace {

// Indexed by the position of the item in the view mode box. The texts are also the lookup keys for
// translation, so rewording one loses its translations.
const char* const kViewModeTexts[8] = {"Original",      "Direct",   "Direct 3 Map", "Mask",
                                       "Inverted Mask", "On Black", "On White",     "On Background"};

// Packs the colour as 0xAARRGGBB with 8 bits per channel, for the log and for the stored settings.
unsigned argbOf(const QColor& c)
{
    return unsigned(c.rgba());
}

// A store that is passed in wins over the application's settings. With neither a store nor an
// application the result is null, and callers must check for it.
std::unique_ptr<SettingsGroupRW> chromaGroup(ISettings* store)
{
    if (store)
        return std::make_unique<SettingsGroupRW>(store, QStringLiteral("ChromaKey"));
    OrvikApplication* app = OrvikApplication::instance();
    if (!app)
        return nullptr;
    return std::make_unique<SettingsGroupRW>(app->settingsGroup(QString()), QStringLiteral("ChromaKey"));
}

// Names under which the key colours are stored; renaming one would orphan the colours already
// saved.
const char* const kKeyNames[3] = {"ChromaKey0", "ChromaKey1", "ChromaKey2"};

} // namespace

ChromaKeyUI::ChromaKeyUI(QWidget* parent) : QWidget(parent), ui(new ChromaKeyUIClass)
{
    ui->setupUi(this);
    m_keyButtons = {ui->vChromaKey_1, ui->vChromaKey_2, ui->vChromaKey_3};
    for (colorButton* b : m_keyButtons) {
        b->setAllowClear(true);
        // A double click opens the colour dialog; a single click is the
        // main window's key picker.
        b->setDialogMode(1);
        withSignalsBlocked(b, [&] { b->setColor(QColor(Qt::transparent)); });
    }
    ui->vDropValue->setRange(0, 100, 0.0, 0.0);
    // The same gap of 3 that ChromaKeyParams::checked enforces, so the control and stored records
    // agree on valid levels.
    ui->vDropValue->setMinDistance(3);
    ui->vDropValue->setRange(0, 100, 0.0, 0.0);
    // Keep is shown as how much is kept: 100 minus the level.
    ui->vDropValue->setInvertedMax(true);
    ui->vDecontame->setRange(0, 100);
    ui->vDesaturate->setRange(0, 100);
    // The field runs from 0.0 to 10.0 pixels while the slider counts tenths, as the record's
    // blurRadius does. Hiding the row does not take it out of use: its value is still read and
    // written with the others.
    ui->vBlurRadius->setRange(0.0, 10.0, 1);
    ui->vBlurRadius->setSliderRange(0, 100);
    ui->vBlurRadius->hide();
    ui->vSmartBlur->setRange(0, 5);
    // Fills the form before the signals are connected and before the thread exists, so
    // paramChanged cannot run too early.
    toScreenFrom(ChromaKeyParams());

    for (colorButton* b : m_keyButtons)
        connect(b, &colorButton::valueChanged, this, &ChromaKeyUI::paramChanged);
    connect(ui->vDropValue, &OrvikDualParam::valueChanged, this, &ChromaKeyUI::paramChanged);
    for (OrvikParam* row : {ui->vDecontame, ui->vDesaturate, ui->vSmartBlur})
        connect(row, QOverload<int>::of(&OrvikParam::valueChanged), this, &ChromaKeyUI::paramChanged);
    connect(ui->vBlurRadius, QOverload<int>::of(&OrvikParamDouble::valueChanged), this,
            &ChromaKeyUI::paramChanged);
    connect(ui->cbUseLumen, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ChromaKeyUI::paramChanged);
    // activated fires only on a choice by the user, so setting the view mode from code does not
    // call the slot. currentIndexChanged above also fires for changes from code, which is why
    // toScreenFrom blocks it.
    connect(ui->cbViewMode, QOverload<int>::of(&QComboBox::activated), this, &ChromaKeyUI::OnViewModeChanged);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &ChromaKeyUI::on_btnBox_accepted);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &ChromaKeyUI::on_btnBox_rejected);
    connect(ui->btnDefault, &QPushButton::clicked, this, &ChromaKeyUI::on_btnDefault_clicked);

    thread = new calcThread(this);
    // The thread waits in its finished signal until the result is written
    // on the GUI thread, so nothing touches its planes meanwhile.
    connect(thread, &QThread::finished, this, &ChromaKeyUI::runFinished, Qt::BlockingQueuedConnection);

    Retranslate();
    if (OrvikApplication* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &ChromaKeyUI::Retranslate);
}

ChromaKeyUI::~ChromaKeyUI()
{
    disconnect(thread, &QThread::finished, this, &ChromaKeyUI::runFinished);
    // A thread held by a finished signal already posted no longer counts as
    // running, but waits until its call is delivered or dropped: drop it,
    // nobody will handle it now.
    thread->progress.cancel();
    // The short timeout lets waiting and removing alternate, since the finished call may be posted
    // after any one removal. A plain endless wait here could deadlock, with the worker waiting for
    // this thread.
    while (!thread->wait(10))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    thread->waitForEnd();
    // Deleted by hand although this widget is its parent: the child cleanup in the base destructor
    // would come only after ui is gone.
    delete thread;
    thread = nullptr;
    delete ui;
}

// Reads the whole form into the record without a range check. The view mode is not part of the
// record and is not read here.
void ChromaKeyUI::fromScreenTo(ChromaKeyParams& record) const
{
    for (int i = 0; i < 3; ++i)
        record.key[i] = m_keyButtons[std::size_t(i)]->color();
    ui->vDropValue->values(&record.threshold, &record.transition);
    record.decontame = ui->vDecontame->value();
    record.desaturate = ui->vDesaturate->value();
    record.blurRadius = ui->vBlurRadius->value();
    record.smartBlur = ui->vSmartBlur->value();
    const QVariant lumen = ui->cbUseLumen->currentData();
    // With no item selected the data is invalid and -1 is stored, a value outside the three
    // background kinds that checked() turns into 1.
    record.useLumen = lumen.isValid() ? lumen.toInt() : -1;
    qDebug("ChromaKeyUI::fromScreenTo() : 0x%08X, 0x%08X, 0x%08X\n", argbOf(record.key[0]), argbOf(record.key[1]),
           argbOf(record.key[2]));
}

// Signals stay blocked while the widgets are filled, so loading a record does not set off one
// recalculation per field. A caller that wants the new values computed has to call paramChanged
// itself.
void ChromaKeyUI::toScreenFrom(const ChromaKeyParams& record)
{
    for (int i = 0; i < 3; ++i) {
        colorButton* b = m_keyButtons[std::size_t(i)];
        withSignalsBlocked(b, [&] { b->setColor(record.key[i]); });
    }
    withSignalsBlocked(ui->vDropValue, [&] { ui->vDropValue->setValues(record.threshold, record.transition); });
    withSignalsBlocked(ui->vDecontame, [&] { ui->vDecontame->setIntValue(record.decontame); });
    withSignalsBlocked(ui->vDesaturate, [&] { ui->vDesaturate->setIntValue(record.desaturate); });
    withSignalsBlocked(ui->vBlurRadius, [&] { ui->vBlurRadius->setIntValue(record.blurRadius); });
    withSignalsBlocked(ui->vSmartBlur, [&] { ui->vSmartBlur->setIntValue(record.smartBlur); });
    // A value no item carries leaves the box without a current item.
    withSignalsBlocked(ui->cbUseLumen,
                       [&] { ui->cbUseLumen->setCurrentIndex(ui->cbUseLumen->findData(record.useLumen)); });
    qDebug("ChromaKeyUI::toScreenFrom() : 0x%08X, 0x%08X, 0x%08X\n", argbOf(record.key[0]), argbOf(record.key[1]),
           argbOf(record.key[2]));
}

// Puts everything but the key colours back to the defaults, for example Drop 2 and Keep 20; the
// picked keys and the view mode stay.
void ChromaKeyUI::on_btnDefault_clicked()
{
    ChromaKeyParams shown;
    fromScreenTo(shown);
    ChromaKeyParams defaults;
    for (int i = 0; i < 3; ++i)
        defaults.key[i] = shown.key[i];
    toScreenFrom(defaults);
    // One call for the whole change, as toScreenFrom kept the widgets silent.
    paramChanged();
}

// Only reports how the panel was closed, true for accepted; saving or applying is left to whoever
// receives the signal.
void ChromaKeyUI::on_btnBox_accepted()
{
    emit Dlg_closed(true);
}

void ChromaKeyUI::on_btnBox_rejected()
{
    emit Dlg_closed(false);
}

void ChromaKeyUI::Retranslate()
{
    // Has to come first: the texts set below replace those the form puts in.
    ui->retranslateUi(this);
    const char* lumen[3] = {"Uniform", "Non-Uniform", "Gradient"};
    // Texts go by item position, but the record stores the item's data, where Uniform is 1 and
    // Non-Uniform 0. The order of this list must therefore follow the order of the items, not
    // their values.
    for (int i = 0; i < 3 && i < ui->cbUseLumen->count(); ++i)
        ui->cbUseLumen->setItemText(i, QCoreApplication::translate("ChromaKeyUIClass", lumen[i]));
    ui->vDropValue->setTexts(QCoreApplication::translate("ChromaKeyUIClass", "Remove Less"),
                             QCoreApplication::translate("ChromaKeyUIClass", "Leave Over"), nullptr);
    ui->lViewMode->setText(QCoreApplication::translate("Refine", "View Mode:"));
    for (int i = 0; i < 8 && i < ui->cbViewMode->count(); ++i)
        ui->cbViewMode->setItemText(i, QCoreApplication::translate("DocumentFilters", kViewModeTexts[i]));
}

void ChromaKeyUI::readSettings(ChromaKeyParams& record)
{
    // Defaults go in first, so the record and the view mode are valid even when there is no
    // settings group to read.
    record = ChromaKeyParams();
    m_viewMode = 0;
    const std::unique_ptr<SettingsGroupRW> group = chromaGroup(m_settings);
    if (!group)
        return;
    // A missing key reads as 0, which is fully transparent black and thus a key that takes no
    // part.
    for (int i = 0; i < 3; ++i)
        record.key[i] = QColor::fromRgba(group->value(QLatin1String(kKeyNames[i]), 0u).toUInt());
    record.threshold = group->value(QStringLiteral("Threshold"), 2).toInt();
    record.transition = group->value(QStringLiteral("Transition"), 20).toInt();
    record.decontame = group->value(QStringLiteral("Decontame"), 0).toInt();
    record.desaturate = group->value(QStringLiteral("Desaturate"), 0).toInt();
    record.blurRadius = group->value(QStringLiteral("BlurRadius"), 0).toInt();
    record.smartBlur = group->value(QStringLiteral("SmartBlur"), 0).toInt();
    record.useLumen = group->value(QStringLiteral("UseLumen"), 1).toInt();
    // Stored values come from outside: bring them into range.
    record = record.checked();
    const int mode = group->value(QStringLiteral("ViewMode"), 0).toInt();
    // The view mode lies outside the record, so checked() does not cover it; a stored 9 falls back
    // to 0, the first mode.
    m_viewMode = mode >= 0 && mode <= 7 ? mode : 0;
}

// Writes the values as they are, since readSettings does the range check on the way back. The
// names must match the ones used there, and the view mode comes from the member, not from the
// record.
void ChromaKeyUI::writeSettings(const ChromaKeyParams& record)
{
    const std::unique_ptr<SettingsGroupRW> group = chromaGroup(m_settings);
    if (!group)
        return;
    // Stored as unsigned 32-bit ARGB, the form readSettings expects; a colour with 16 bits per
    // channel is reduced to 8.
    for (int i = 0; i < 3; ++i)
        group->setValue(QLatin1String(kKeyNames[i]), argbOf(record.key[i]));
    group->setValue(QStringLiteral("Threshold"), record.threshold);
    group->setValue(QStringLiteral("Transition"), record.transition);
    group->setValue(QStringLiteral("Decontame"), record.decontame);
    group->setValue(QStringLiteral("Desaturate"), record.desaturate);
    group->setValue(QStringLiteral("BlurRadius"), record.blurRadius);
    group->setValue(QStringLiteral("SmartBlur"), record.smartBlur);
    group->setValue(QStringLiteral("UseLumen"), record.useLumen);
    group->setValue(QStringLiteral("ViewMode"), m_viewMode);
}

} // namespace Orvik::ns_ChromaKey
