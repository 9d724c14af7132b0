/*
 * Runs the LUT editor dialog: its controls change a working LUT, which is published to the
 * caller's record and previewed on a sample image. After construction loadLUT must be called; it
 * queues finishLoading, which sets `ready`, and until then edits are not published. Edits mark the
 * 1D or 3D part dirty and mostly start a short timer; OnDefferedUpdate then rebuilds the dirty
 * parts, copies workingLUT into publishedLUT, fills the record and signals. A worker thread
 * applies the published LUT to the sample, and `busy` keeps that LUT from being overwritten during
 * a run. Cancel, Escape and closing restore the caller's first LUT, while saving keeps the
 * published one.
 */
#include "panels/lut/Adj_LUTedit_UI.h"

#include "app/ProductInfo.h"
#include "color/ColorExchange.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/lut/FloatingLUT.h"
#include "panels/lut/GridText.h"
#include "panels/lut/LutEditorHook.h"
#include "panels/lut/LutPreview.h"
#include "panels/lut/LutSaving.h"
#include "storage/ElementTypes.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowGeometry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

using namespace Orvik;

namespace {

// Looks the text up under one fixed translation context; a text without a translation comes back
// unchanged.
QString trLut(const char* text)
{
    return QCoreApplication::translate("Adj_LUTedit_UIClass", text);
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, where a plain cast would cut both to
// 2 and -2.
int roundAway(double v)
{
    return int(std::round(v));
}

// Gives the first item holding this number, or -1, which clears the selection when passed to
// setCurrentIndex. The isValid test matters for separators: they carry no data, and toInt would
// turn that into 0 and match a search for 0.
int itemOfData(const QComboBox* box, int data)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).isValid() && box->itemData(i).toInt() == data)
            return i;
    return -1;
}

} // namespace

bool ShowAdjustFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The fitting waits for the next pass of the event loop, after the show event has been
    // handled. The widget may be destroyed in between, which the QPointer reveals by turning null.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        QPointer<QWidget> w = static_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [w] {
            if (!w)
                return;
            // The widget takes its own size first, because the containers fitted below go by the
            // size of what they hold.
            w->adjustSize();
            QWidget* parent = w->parentWidget();
            QWidget* grand = parent ? parent->parentWidget() : nullptr;
            // The floating dock that carries the dialog fits itself by its own rule, not by
            // QWidget's two thirds of the screen.
            if (auto* dock = qobject_cast<GUI::FloatingLUT*>(parent))
                dock->adjustSize();
            else if (auto* outer = qobject_cast<GUI::FloatingLUT*>(grand))
                outer->adjustSize();
            else if (grand)
                grand->adjustSize();
        });
    }
    // The event is only observed, so it goes on to the widget as usual.
    return false;
}

Adj_LUTedit_UI::Adj_LUTedit_UI(bool isNewLut, QWidget* parent) : QDialog(parent), isNew(isNewLut)
{
    ui.setupUi(this);
    installEventFilter(new ShowAdjustFilter(this));

    ui.sboxCurveSize->setFixedWidth(50);
    ui.sboxCubeSize->setFixedWidth(50);
    const QColor back = Style::color(66, QColor(136, 136, 136));
    ui.viewSample->SetBackgroundColor(back);
    ui.framePolarView->setBackColor(back);

    // The stacked pages follow the tabs by index, so both must keep their pages in the same order.
    connect(ui.tabWidget, &QTabWidget::currentChanged, ui.stackedWidget, &QStackedWidget::setCurrentIndex);

    // Sizes.
    connect(ui.sboxCurveSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Adj_LUTedit_UI::onCurveSizeChanged);
    connect(ui.sldrCurveSize, &QSlider::valueChanged, this, &Adj_LUTedit_UI::onCurveSliderMoved);
    // The slider is logarithmic, in hundredths of a power of two: 500 gives 2^5 = 32, and 464
    // gives 24.9, rounded to 25. The spin box then calls syncCubeSize, which brings the other size
    // controls in line.
    connect(ui.sldrCubeSize, &QSlider::valueChanged, this,
            [this](int s) { ui.sboxCubeSize->setValue(roundAway(std::pow(2.0, s / 100.0))); });
    connect(ui.sboxCubeSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Adj_LUTedit_UI::syncCubeSize);
    // The values are nominal sizes. onQualityChosen adds one to some of them, and syncCubeSize
    // accepts both forms when it picks the item for a size.
    const struct {
        const char* name;
        int value;
    } qualities[] = {{"Minimum", 2}, {"Very Low", 8}, {"Low", 16},        {"Normal", 24},
                     {"Middle", 32}, {"High", 64},    {"Very High", 128}, {"Maximum", 256}};
    for (const auto& q : qualities)
        ui.cboxCubeList->addItem(trLut(q.name), q.value);
    connect(ui.cboxCubeList, QOverload<int>::of(&QComboBox::activated), this,
            &Adj_LUTedit_UI::onQualityChosen);
    // Level 0 stands for no Hald image; syncCubeSize and onHaldLevelChosen disable the Hald button
    // for it.
    ui.cboxHaldLevel->addItem(trLut("None"), 0);
    ui.cboxHaldLevel->insertSeparator(1);
    for (int level = 2; level <= 16; ++level)
        ui.cboxHaldLevel->addItem(QString::number(level), level);
    connect(ui.cboxHaldLevel, QOverload<int>::of(&QComboBox::activated), this,
            &Adj_LUTedit_UI::onHaldLevelChosen);

    // Format and parts.
    ui.cboxFormat->addItem(QStringLiteral(".3dl"), 1);
    // The item data is what workingLUT->format receives. The rules for parts and sizes compare it
    // with 1 and 2, so these numbers must stay in step with those tests.
    ui.cboxFormat->addItem(QStringLiteral(".cube (Ir)"), 2);
    ui.cboxFormat->addItem(QStringLiteral(".cube (Re)"), 3);
    ui.cboxFormat->setCurrentIndex(0);
    connect(ui.cboxFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int idx) { OnFormatChanged(idx, true); });
    // `clicked` comes from the user and not from setChecked, so OnDatasetChanged can correct the
    // boxes itself without being called again.
    connect(ui.radio1D, &QCheckBox::clicked, this, [this] { OnDatasetChanged(true, true); });
    connect(ui.radio3D, &QCheckBox::clicked, this, [this] { OnDatasetChanged(false, true); });

    // The node grid.
    for (int model : {PolarView::csHSL, PolarView::csHCY, PolarView::csLab, PolarView::csYUV})
        ui.cboxCSpace->addItem(LutGrid::colorModelName(model), model);
    ui.cboxCSpace->setCurrentIndex(0);
    for (int size : {6, 8, 12, 16, 20, 24, 32})
        ui.cboxGridSize->addItem(QString::number(size), size);
    ui.cboxGridSize->setCurrentIndex(itemOfData(ui.cboxGridSize, ui.framePolarView->sectors()));
    connect(ui.cboxCSpace, QOverload<int>::of(&QComboBox::activated), this,
            &Adj_LUTedit_UI::onColorModelChosen);
    connect(ui.cboxGridSize, QOverload<int>::of(&QComboBox::activated), this,
            &Adj_LUTedit_UI::onGridSizeChosen);
    connect(ui.framePolarView, &PolarView::valueChanged, this, &Adj_LUTedit_UI::OnCubeGridChanged);
    connect(ui.framePolarView, &PolarView::currNodeChanged, this, &Adj_LUTedit_UI::OnCurrNodeChanged);
    connect(ui.btnSelectAll, &QPushButton::clicked, ui.framePolarView, &PolarView::doSelectAll);
    connect(ui.btnDeselect, &QPushButton::clicked, ui.framePolarView, &PolarView::doDeselect);

    ui.sldrZOff->setRange(-100, 100);
    ui.sldrZOff->setValue(0);
    ui.sldrZOff->setColors({Qt::black, Qt::white});
    // The slider works in hundredths: 25 sets the current node's offset to 0.25.
    connect(ui.sldrZOff, &QSlider::valueChanged, this,
            [this](int v) { ui.framePolarView->setCurrZOff(float(v) / 100, true); });
    ui.sboxZOff->setRange(ui.sldrZOff->minimum(), ui.sldrZOff->maximum());
    ui.sboxZOff->setSingleStep(ui.sldrZOff->singleStep());
    ui.sboxZOff->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ui.sboxZOff->setFixedWidth(int(36 * Style::scale()));
    // Slider and spin box drive each other. The loop ends by itself because setting a value that
    // is already there emits nothing.
    connect(ui.sldrZOff, &QSlider::valueChanged, ui.sboxZOff, &QSpinBox::setValue);
    connect(ui.sboxZOff, QOverload<int>::of(&QSpinBox::valueChanged), ui.sldrZOff, &QSlider::setValue);

    methodGroup = new QButtonGroup(this);
    methodGroup->setExclusive(true);
    methodGroup->addButton(ui.radioTrilinear);
    methodGroup->addButton(ui.radioTetrahedral);
    // Choosing the interpolation publishes at once and marks no part dirty, since the LUT data
    // does not depend on it. buttonClicked is not emitted by setChecked, so loading and restoring
    // can select a button without publishing.
    connect(methodGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this] { OnDefferedUpdate(); });

    // Curves.
    connect(ui.curveBox, &GUI::CurvesWidget::Resized, this, &Adj_LUTedit_UI::OnCurveBoxResized);
    currentChannel = 2;
    // Channel ids and curve indices are separate numberings; curveIndexByChannel leads from the id
    // stored in the combo box to the curve in the widget.
    for (int id : {2, 3, 4}) {
        ui.cbChannel->addItem(QString::fromLatin1(DataStorage::channelIdName(unsigned(id))), id);
        curveIndexByChannel[id] = ui.curveBox->addCurve(channelColor(id, 1.0), false);
    }
    ui.curveBox->setMarkerStyle(2);
    connect(ui.cbChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Adj_LUTedit_UI::OnChannelsChanged);
    connect(ui.curveBox, &GUI::CurvesWidget::ChangedByMouse, this, &Adj_LUTedit_UI::OnCurveBoxChanged);
    connect(ui.slRange, &GUI::RangeGradientSlider::valueChanged, this,
            &Adj_LUTedit_UI::OnCurvesSliderChanged);

    // Starting a running timer begins its 50 ms again, so a drag that keeps sending changes is
    // published once it pauses, not at each step.
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(50);
    connect(&updateTimer, &QTimer::timeout, this, &Adj_LUTedit_UI::OnDefferedUpdate);

    // The sample view's tool row.
    for (QFrame* f : {ui.line_sample_T, ui.line_sample_L, ui.line_sample_R, ui.line_bottom})
        Style::setIgnoreScaleFixed(f, true);
    Style::setWidgetShape(ui.btnSampleEyedrop, "tools/eyedropper", "ToolType");
    Style::setWidgetShape(ui.btnSampleHandTool, "tools/hand", "ToolType");
    // Zoom entries are percentages when positive; -2 and -1 are the two fitting modes that
    // zoomSample and the resize handling recognise.
    ui.cbSampleZoom->addItem(QCoreApplication::translate("SampleTab", "Fit To View"), -2);
    ui.cbSampleZoom->addItem(QCoreApplication::translate("SampleTab", "Fill View"), -1);
    ui.cbSampleZoom->insertSeparator(2);
    for (int z : {10, 25, 50, 75, 100, 150, 200})
        ui.cbSampleZoom->addItem(QStringLiteral("%1%").arg(z), z);
    ui.cbSampleZoom->setCurrentIndex(1);
    for (colorButton* b : {ui.currentOrigin, ui.currentRColor}) {
        b->setColor(QColor(Qt::black));
        b->setDialogMode(1);
    }
    connect(ui.btnSampleEyedrop, &QToolButton::clicked, this,
            [this] { ui.viewSample->SetTool(&eyedropper); });
    connect(ui.btnSampleHandTool, &QToolButton::clicked, this, [this] { ui.viewSample->SetTool(&handTool); });
    connect(ui.cbSampleZoom, QOverload<int>::of(&QComboBox::activated), this,
            [this](int i) { zoomSample(ui.cbSampleZoom->itemData(i).toInt()); });

    if (GPU::FastViewport* v = ui.viewSample->MasterViewport()) {
        // The untouched and the previewed sample lie at the same place in the viewport, and one of
        // the two is active at a time. The checkBefore box swaps them without computing anything.
        v->ConnectSource(&beforePyramid, DPoint{0, 0}, 0, 1.0f);
        v->ConnectSource(&previewPyramid, DPoint{0, 0}, 0, 1.0f);
        v->SetSourceActive(&beforePyramid, false, false);
        v->SetSourceActive(&previewPyramid, true, false);
    }
    ui.checkBefore->setChecked(false);
    connect(ui.checkBefore, &QCheckBox::clicked, this, [this](bool before) {
        if (GPU::FastViewport* v = ui.viewSample->MasterViewport()) {
            v->SetSourceActive(&beforePyramid, before, false);
            v->SetSourceActive(&previewPyramid, !before, true);
        }
    });

    connect(&eyedropper, &DataView::EyeDropperTool::currentColor, this, &Adj_LUTedit_UI::OnEyeDropMoved);
    // A position of -1,-1 counts as outside the sample, so OnEyeDropMoved hides the marker in the
    // node grid.
    connect(&eyedropper, &DataView::EyeDropperTool::disconnected, this, [this] {
        OnEyeDropMoved(DataStorage::ColorExchange(), IPoint{-1, -1}, false);
    });

    previewThread = std::make_unique<PreviewThread>();
    // `finished` is emitted in the worker's thread, so it reaches the dialog as a queued call.
    // Between the end of a run and that call `busy` is still true although the thread no longer
    // runs; the update code has to allow for this state.
    connect(previewThread.get(), &QThread::finished, this, &Adj_LUTedit_UI::previewFinishEvent);

    // This setting is shared beyond the dialog, so the old value is kept here and put back by the
    // destructor.
    savedScrollPastEdges = DataView::scrollPastEdges;
    DataView::scrollPastEdges = false;
    ui.viewSample->installEventFilter(this);
}

Adj_LUTedit_UI::~Adj_LUTedit_UI()
{
    // A run may still read the sample and the published LUT.
    stopPreview();
    ui.viewSample->removeEventFilter(this);
    DataView::scrollPastEdges = savedScrollPastEdges;
    // The tools and pyramids are members and are destroyed before the child widgets. The view must
    // let go of them here, or it would be left with pointers to dead objects.
    ui.viewSample->SetTool(nullptr);
    if (GPU::FastViewport* v = ui.viewSample->CurrentViewport()) {
        v->DisconnectSource(&previewPyramid);
        v->DisconnectSource(&beforePyramid);
    }
    ui.framePolarView->finishJobs();
}

// Loading --------------------------------------------------------------------

void Adj_LUTedit_UI::loadLUT(Params& description, const DataStorage::PixelPlane& sample)
{
    // A leading dot in a stored name marks a LUT that cannot be saved to the library: ".film.cube"
    // is shown as "film.cube" with Save disabled.
    QString name;
    if (isNew) {
        name = QStringLiteral("Untitled.3dl");
        libraryNameValid = true;
        ui.btnRestore1D->hide();
        ui.btnRestore3D->hide();
    } else {
        name = description.name;
        libraryNameValid = !name.startsWith(QLatin1Char('.'));
        if (!libraryNameValid)
            name.remove(0, 1);
    }
    ui.btnSave->setEnabled(libraryNameValid);

    // Three LUTs are kept apart: initialLUT is what the endings and Restore go back to, workingLUT
    // takes the edits, and publishedLUT is the copy that the caller and the preview thread read.
    initialTrilinear = description.trilinear;
    initialLUT = description.lut;
    workingLUT = std::make_shared<LUT>();
    publishedLUT = std::make_shared<LUT>();
    // Only the address is kept, and the record is read and written until the dialog ends, so it
    // must live at least that long.
    caller = &description;

    setWindowTitle(trLut("LUT Editor") + QStringLiteral(" - ") + (isNew ? trLut("Creating") : name));
    ui.lineFName->setText(name);
    ui.lineFName->setReadOnly(!isNew);

    samplePlane = sample;
    if (sample.width() > 0 && sample.height() > 0) {
        beforePyramid.assign(sample);
        previewPyramid.assign(sample);
        eyedropper.SetSourcePlane(&samplePlane);
    }
    if (!ui.viewSample->CurrentTool())
        ui.viewSample->SetTool(
            ui.btnSampleEyedrop->isChecked() ? static_cast<DataView::AbstractTool*>(&eyedropper) : &handTool);
    // Zooming waits for the event loop, so loadLUT returns before it happens. The unique
    // connection below keeps a repeated load from calling viewAreaChanged twice per signal.
    QTimer::singleShot(0, this, [this] { zoomSample(); });
    connect(ui.viewSample, &DataView::ImageWindow::DefferedUpdate, this, &Adj_LUTedit_UI::viewAreaChanged,
            Qt::UniqueConnection);

    int tab;
    if (isNew) {
        ui.lineTitle->clear();
        ui.textComment->clear();
        ui.lineCopyrt->clear();
        ui.lineCreated->setText(ProductInfo::productName());
        const bool cube = name.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive);
        {
            // The spin boxes are set silently and their handlers called by hand. Setting a value a
            // box already holds would emit nothing, and the sliders and lists could then be left
            // at other values.
            const QSignalBlocker b1(ui.sboxCurveSize), b2(ui.sboxCubeSize);
            ui.sboxCurveSize->setValue(cube ? 1024 : 25);
            ui.sboxCubeSize->setValue(25);
        }
        onCurveSizeChanged(ui.sboxCurveSize->value());
        syncCubeSize(25);
        workingLUT->set1DSize(ui.sboxCurveSize->value());
        workingLUT->set3DSize(25);
        {
            const QSignalBlocker b(ui.cboxFormat);
            ui.cboxFormat->setCurrentIndex(itemOfData(ui.cboxFormat, cube ? 3 : 1));
        }
        ui.radio1D->setChecked(false);
        ui.radio3D->setChecked(true);
        tab = 1;
        ui.tabWidget->setCurrentIndex(tab);
        OnFormatChanged(ui.cboxFormat->currentIndex(), false);
        // The caller's record changes here already, before any edit, which is why restoreCallerLUT
        // does not require an edit count for a new LUT.
        description.trilinear = false;
        ui.radioTetrahedral->setChecked(true);
    } else {
        if (initialLUT)
            *workingLUT = *initialLUT;
        ui.lineTitle->setText(description.title);
        ui.lineCopyrt->setText(description.copyright);
        ui.lineCreated->setText(description.author);
        ui.textComment->setPlainText(description.comments.join(QLatin1Char('\n')));
        const int c = workingLUT->format;
        // A size of 0 stands for a missing part. The controls then show a default instead: 25 or
        // 1024 curve points depending on the format, and 25 for the cube.
        const int d = workingLUT->has1D ? workingLUT->size1D : 0;
        const int e = workingLUT->has3D ? workingLUT->lattice.size : 0;
        {
            const QSignalBlocker b1(ui.sboxCurveSize), b2(ui.sboxCubeSize);
            ui.sboxCurveSize->setValue(d > 0 ? d : c == 1 ? 25 : 1024);
            ui.sboxCubeSize->setValue(e > 0 ? e : 25);
        }
        onCurveSizeChanged(ui.sboxCurveSize->value());
        syncCubeSize(ui.sboxCubeSize->value());
        {
            const QSignalBlocker b(ui.cboxFormat);
            // A format without an item in the list falls back to the first one.
            const int idx = itemOfData(ui.cboxFormat, c);
            ui.cboxFormat->setCurrentIndex(idx < 0 ? 0 : idx);
        }
        ui.radio1D->setChecked(d > 0);
        ui.radio3D->setChecked(e > 0);
        // The curve tab opens only for a LUT with a 1D part alone. With 1024 points and no lattice
        // the tab is 0; with 1024 points and a lattice of 33 it is 1.
        tab = d > 0 && e == 0 ? 0 : 1;
        ui.tabWidget->setCurrentIndex(tab);
        OnFormatChanged(ui.cboxFormat->currentIndex(), false);
        (description.trilinear ? ui.radioTrilinear : ui.radioTetrahedral)->setChecked(true);
    }
    // `sample` is a reference that may be gone when the queued call runs, so the lambda carries
    // its own copy.
    const DataStorage::PixelPlane copy = sample;
    QTimer::singleShot(0, this, [this, copy] { finishLoading(copy); });
}

void Adj_LUTedit_UI::finishLoading(const DataStorage::PixelPlane& sample)
{
    // The dialog is disabled under a wait cursor because the work below runs in the GUI thread.
    // Both must be undone before leaving, so an early return added here would have to do the same.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    curvesFromLUT();
    curvesToWidget();
    computeHistograms(sample);
    updateHistogram();
    if (!isNew && caller) {
        // The node grid comes from the text kept with the LUT when that can be parsed, and is
        // otherwise derived from the lattice. A parsed grid is remembered for Restore; a
        // parsedColorModel of 0 means there was none.
        int model = 0;
        PolarView::Grid grid;
        if (LutGrid::parseGridText(QString::fromUtf8(caller->editorData), model, grid) ==
            LutGrid::GridTextOk) {
            parsedColorModel = model;
            parsedGrid = grid;
            ui.framePolarView->setOffs(model, grid);
        } else {
            ui.framePolarView->makeOffsByLUT(workingLUT->lattice);
        }
    }
    selectViewItems();
    ui.framePolarView->setSourcePlane(sample);
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Set last, so that filling the controls above does not count as an edit. A new LUT is
    // published right away to give the caller something to show; an existing one stays as it is
    // until it is edited.
    ready = true;
    if (isNew)
        OnDefferedUpdate();
}

// Shows the grid's own colour model and size in the two lists, after the grid was set from data
// and not by the user.
void Adj_LUTedit_UI::selectViewItems()
{
    const QSignalBlocker b1(ui.cboxCSpace), b2(ui.cboxGridSize);
    ui.cboxCSpace->setCurrentIndex(itemOfData(ui.cboxCSpace, ui.framePolarView->colorSpace()));
    ui.cboxGridSize->setCurrentIndex(itemOfData(ui.cboxGridSize, ui.framePolarView->sectors()));
}

// Format, parts and sizes ----------------------------------------------------

void Adj_LUTedit_UI::OnFormatChanged(int idx, bool doEmit)
{
    const int f = ui.cboxFormat->itemData(idx).toInt();
    ui.chkAllChs->setEnabled(f != 1);
    // Format 1 leaves no choice here: the box is disabled and forced on. Switching to another
    // format enables it again but leaves it checked.
    if (f == 1)
        ui.chkAllChs->setChecked(true);
    OnDatasetChanged(ui.radio1D->isChecked(), doEmit);
}

// Keeps the choice of parts valid for the format. btn1D tells which box was used, and the opposite
// one is corrected: unchecking the last part checks the other, and format 2 allows a single part.
// With both checked in format 2, a click on 3D clears 1D.
void Adj_LUTedit_UI::OnDatasetChanged(bool btn1D, bool doEmit)
{
    const int f = ui.cboxFormat->currentData().toInt();
    QCheckBox* other = btn1D ? ui.radio3D : ui.radio1D;
    if (!ui.radio1D->isChecked() && !ui.radio3D->isChecked())
        other->setChecked(true);
    if (f == 2 && ui.radio1D->isChecked() && ui.radio3D->isChecked())
        other->setChecked(false);
    // In formats other than 2 both size groups and tabs stay usable, even for a part that is not
    // checked at the moment.
    const bool on1D = f != 2 || ui.radio1D->isChecked();
    const bool on3D = f != 2 || ui.radio3D->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.label_1D, ui.sboxCurveSize, ui.sldrCurveSize, ui.label_1D_size})
        w->setEnabled(on1D);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.label_3D, ui.sboxCubeSize, ui.cboxCubeList,
                                                      ui.sldrCubeSize, ui.label_3D_size})
        w->setEnabled(on3D);
    if (ui.tabWidget->currentIndex() == 0 && !on1D)
        ui.tabWidget->setCurrentIndex(1);
    else if (ui.tabWidget->currentIndex() == 1 && !on3D)
        ui.tabWidget->setCurrentIndex(0);
    ui.tabWidget->setTabEnabled(0, on1D);
    ui.tabWidget->setTabEnabled(1, on3D);
    // The part that follows needs a loaded LUT; before loadLUT only the controls are adjusted.
    if (!workingLUT)
        return;
    workingLUT->format = f;
    const int flags =
        (ui.radio3D->isChecked() ? LUT::Stage3D : 0) | (ui.radio1D->isChecked() ? LUT::Stage1D : 0);
    // A new format alone is stored without publishing. Only a change of the active stages starts
    // the timer, and only if the caller asked for it.
    if (flags != workingLUT->stages) {
        workingLUT->stages = flags;
        if (doEmit && ready)
            updateTimer.start();
    }
}

// Maps a curve size to the slider in straight pieces that grow coarser: 9 gives 0, 1024 gives
// 1000, 2048 gives 1500, 3072 gives 1750 and 4096 gives 2000. curveSizeOf is the inverse, so the
// break points of both must be changed together.
int Adj_LUTedit_UI::curveSliderOf(int v)
{
    double x;
    if (v <= 1024)
        x = (v - 9) / 1015.0;
    else if (v <= 2048)
        x = 1 + (v - 1024) / 2048.0;
    else if (v <= 3072)
        x = 1.5 + (v - 2048) / 4096.0;
    else
        x = 1.75 + (v - 3072) / 4096.0;
    return roundAway(1000 * x);
}

// One slider step is about 1 point up to 1024, about 2 up to 2048 and about 4 beyond: position
// 1250 gives 1024 + 2048 * 0.25 = 1536.
int Adj_LUTedit_UI::curveSizeOf(int s)
{
    const double x = s / 1000.0;
    if (x <= 1)
        return roundAway(9 + 1015 * x);
    if (x <= 1.5)
        return roundAway(1024 + 2048 * (x - 1));
    if (x <= 1.75)
        return roundAway(2048 + 4096 * (x - 1.5));
    return roundAway(3072 + 4096 * (x - 1.75));
}

void Adj_LUTedit_UI::onCurveSizeChanged(int v)
{
    {
        // Without the blocker the slider would send its rounded size back. A typed 1025 gives
        // position 1000, which stands for 1024, and the entry would jump to that.
        const QSignalBlocker b(ui.sldrCurveSize);
        ui.sldrCurveSize->setValue(curveSliderOf(v));
    }
    // Without curves there is nothing to resample, so the size is shown but no rebuild is
    // requested.
    if (!curves.empty()) {
        dirty1D = true;
        if (ready)
            updateTimer.start();
    }
}

void Adj_LUTedit_UI::onCurveSliderMoved(int s)
{
    {
        // The blocked spin box does not reach onCurveSizeChanged, so the rebuild has to be
        // requested here as well.
        const QSignalBlocker b(ui.sboxCurveSize);
        ui.sboxCurveSize->setValue(curveSizeOf(s));
    }
    if (!curves.empty()) {
        dirty1D = true;
        if (ready)
            updateTimer.start();
    }
}

// Brings slider, quality list and Hald level in line with the cube size while their signals are
// blocked, then requests a rebuild once loading is over.
void Adj_LUTedit_UI::syncCubeSize(int v)
{
    {
        const QSignalBlocker b(ui.sldrCubeSize);
        ui.sldrCubeSize->setValue(roundAway(100 * std::log2(double(v))));
    }
    {
        const QSignalBlocker b(ui.cboxCubeList);
        QComboBox* list = ui.cboxCubeList;
        auto data = [list](int i) { return list->itemData(i).toInt(); };
        int pick = list->count() - 1;
        // Up to the second entry the next larger one is taken; above that, an entry matches its
        // own value or one more, and sizes in between go to the entry below. So 5 picks 8, 25
        // picks 24, 20 picks 16, and a size beyond the last entry picks the last.
        if (v <= data(0)) {
            pick = 0;
        } else if (v <= data(1)) {
            pick = 1;
        } else {
            for (int i = 0; i < list->count(); ++i) {
                const int o = data(i);
                if (v == o || v == o + 1) {
                    pick = i;
                    break;
                }
                if (o > v) {
                    pick = std::max(0, i - 1);
                    break;
                }
            }
        }
        list->setCurrentIndex(pick);
    }
    // A Hald level L needs a cube of L * L nodes per side and gives an image of L^3 pixels per
    // side: size 64 is level 8 and 512 x 512. Sizes that are not such a square select "None" and
    // disable the button.
    int level = 0;
    {
        const QSignalBlocker b(ui.cboxHaldLevel);
        int pick = 0;
        for (int i = 1; i < ui.cboxHaldLevel->count(); ++i) {
            const int l = ui.cboxHaldLevel->itemData(i).toInt();
            if (l > 0 && l * l == v) {
                pick = i;
                level = l;
                break;
            }
        }
        ui.cboxHaldLevel->setCurrentIndex(pick);
    }
    ui.labelHaldSize->setText(QStringLiteral("%1 x %1").arg(level * level * level));
    ui.btnSaveHald->setEnabled(level > 0);
    if (ready) {
        dirty3D = true;
        updateTimer.start();
    }
}

void Adj_LUTedit_UI::onQualityChosen(int index)
{
    const int q = ui.cboxCubeList->itemData(index).toInt();
    // Sizes from 8 to 64 get one node more, so 32 becomes 33; 2, 128 and 256 are taken as they
    // are. The list keeps the chosen item because syncCubeSize matches value + 1 too.
    ui.sboxCubeSize->setValue(q <= 64 && index > 0 ? q + 1 : q);
    if (ready) {
        // Marked dirty here too, because an unchanged size emits no signal. The direct call
        // publishes now and stops the timer that syncCubeSize may have started.
        dirty3D = true;
        OnDefferedUpdate();
    }
}

void Adj_LUTedit_UI::onHaldLevelChosen(int index)
{
    const int level = ui.cboxHaldLevel->itemData(index).toInt();
    ui.labelHaldSize->setText(QStringLiteral("%1 x %1").arg(level * level * level));
    ui.btnSaveHald->setEnabled(level > 0);
    // "None" disables the Hald button but leaves the cube size as it was.
    if (level > 0) {
        ui.sboxCubeSize->setValue(level * level);
        if (ready) {
            dirty3D = true;
            OnDefferedUpdate();
        }
    }
}

// The node grid --------------------------------------------------------------

void Adj_LUTedit_UI::onColorModelChosen(int index)
{
    const int m = ui.cboxCSpace->itemData(index).toInt();
    // `activated` also comes when the current item is chosen again; that must not cause a rebuild.
    if (m == ui.framePolarView->colorSpace())
        return;
    ui.framePolarView->setColorSpace(m);
    dirty3D = true;
    OnDefferedUpdate();
}

void Adj_LUTedit_UI::onGridSizeChosen(int index)
{
    const int c = ui.cboxGridSize->itemData(index).toInt();
    if (c == ui.framePolarView->sectors())
        return;
    // The second dimension is capped at 12: a choice of 8 gives 8 by 8, a choice of 32 gives 32 by
    // 12.
    ui.framePolarView->setGridSize(c, std::min(c, 12));
    dirty3D = true;
    OnDefferedUpdate();
}

void Adj_LUTedit_UI::OnCubeGridChanged()
{
    dirty3D = true;
    if (ready)
        updateTimer.start();
}

void Adj_LUTedit_UI::OnCurrNodeChanged()
{
    const QPoint pos = ui.framePolarView->currNodePos();
    ui.labelZOffNum->setText(QStringLiteral("%1,%2").arg(pos.x()).arg(pos.y()));
    const int z = roundAway(100.0 * double(ui.framePolarView->currZOff()));
    // Both controls are blocked because the slider would otherwise write its rounded value back
    // into the node: an offset of 0.256 shows as 26 and would become 0.26.
    const QSignalBlocker b1(ui.sldrZOff), b2(ui.sboxZOff);
    ui.sldrZOff->setValue(z);
    ui.sboxZOff->setValue(z);
}

// The lattice is sized first, since the grid then fills its nodes for exactly n per side. Whether
// the LUT has a 3D part afterwards is the result of that filling.
void Adj_LUTedit_UI::rebuild3D()
{
    const int n = ui.sboxCubeSize->value();
    workingLUT->set3DSize(n);
    workingLUT->has3D = ui.framePolarView->makeLUTbyOffs(
        ui.framePolarView->colorSpace(), ui.framePolarView->offsets(), workingLUT->lattice.nodes, n);
}

void Adj_LUTedit_UI::on_btnReset3D_clicked()
{
    if (workingLUT->has3D) {
        workingLUT->set3DSize(workingLUT->lattice.size > 0 ? workingLUT->lattice.size
                                                           : ui.sboxCubeSize->value());
        ui.framePolarView->resetOffs();
        ui.radioTetrahedral->setChecked(true);
        OnDefferedUpdate();
    } else {
        ui.radioTetrahedral->setChecked(true);
    }
}

void Adj_LUTedit_UI::on_btnRestore3D_clicked()
{
    // A new LUT has no earlier state, so restoring means resetting, with the interpolation the
    // record had at the start.
    if (isNew) {
        on_btnReset3D_clicked();
        (initialTrilinear ? ui.radioTrilinear : ui.radioTetrahedral)->setChecked(true);
        return;
    }
    // An empty LUT stands in when the caller had none, so the comparison and the copying below
    // need no null checks.
    const LUT empty;
    const LUT& initial = initialLUT ? *initialLUT : empty;
    if (lutsEqual(*workingLUT, initial) || (!workingLUT->has3D && !initial.has3D))
        return;
    // Only the 3D part goes back: lattice, range flag, scale and offset. Edits to the curves stay
    // in workingLUT.
    workingLUT->lattice = initial.lattice;
    workingLUT->has3D = initial.has3D;
    workingLUT->has3DRange = initial.has3DRange;
    for (int c = 0; c < 3; ++c) {
        workingLUT->scale3D[c] = initial.scale3D[c];
        workingLUT->offset3D[c] = initial.offset3D[c];
    }
    (initialTrilinear ? ui.radioTrilinear : ui.radioTetrahedral)->setChecked(true);
    // The quality, level and slider follow; the lattice is not rebuilt (below).
    ui.sboxCubeSize->setValue(initial.has3D ? initial.lattice.size : 25);
    // A grid read from text at loading is put back exactly; otherwise it is derived from the
    // restored lattice.
    if (parsedColorModel != 0)
        ui.framePolarView->setOffs(parsedColorModel, parsedGrid);
    else
        workingLUT->has3D = ui.framePolarView->makeOffsByLUT(workingLUT->lattice);
    selectViewItems();
    // The restored lattice is published as it is, not rebuilt from the grid.
    dirty3D = false;
    OnDefferedUpdate();
}

// The update cycle and the endings -------------------------------------------

void Adj_LUTedit_UI::OnDefferedUpdate()
{
    // After the ending the caller's description is no longer ours to change.
    if (!ready || finished)
        return;
    updateTimer.stop();
    // During a run nothing is published: the run is cancelled and the call repeated after 5 ms.
    // The dirty flags stay set meanwhile, so no edit is lost, and retryScheduled keeps repeated
    // calls from piling up timers.
    if (busy) {
        // The run reads publishedLUT: it ends before that is overwritten.
        if (previewThread->isRunning())
            previewThread->cancel();
        if (!retryScheduled) {
            retryScheduled = true;
            QTimer::singleShot(5, this, &Adj_LUTedit_UI::OnDefferedUpdate);
        }
        return;
    }
    retryScheduled = false;
    if (dirty1D) {
        dirty1D = false;
        rebuild1D();
    }
    if (dirty3D) {
        dirty3D = false;
        rebuild3D();
    }
    *publishedLUT = *workingLUT;
    // The caller gets the same LUT object at each publication, with its contents overwritten. The
    // growing editCount is therefore what tells one state from the next.
    if (caller) {
        ++caller->editCount;
        caller->lut = publishedLUT;
        caller->trilinear = ui.radioTrilinear->isChecked();
    }
    Q_EMIT DefferedUpdate();
    // Comes after the record is filled, because the preview takes its LUT, version and
    // interpolation from there.
    viewAreaChanged();
}

// A run's end, now: cancelled, awaited and taken over.
void Adj_LUTedit_UI::endPreviewRun()
{
    stopPreview();
    // Its queued end would arrive during the next run; the restart it may ask
    // for is the publication that follows.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    restartPending = false;
    // Called by hand in place of the removed signal. With restartPending cleared it ends with
    // `busy` false, so the publication that follows can go through at once.
    previewFinishEvent();
}

// The endings read the caller's LUT and the working one: an edit still
// waiting for its pause, or for a busy preview run, is published first.
void Adj_LUTedit_UI::publishPending()
{
    if (!ready || finished)
        return;
    // Nothing is pending when no timer or retry waits and no part is dirty; publishing anyway
    // would raise editCount without a change.
    if (!updateTimer.isActive() && !retryScheduled && !dirty1D && !dirty3D)
        return;
    updateTimer.stop();
    if (busy)
        endPreviewRun();
    OnDefferedUpdate();
}

void Adj_LUTedit_UI::restoreCallerLUT()
{
    // An existing LUT that was never published left the record untouched, so there is nothing to
    // undo and no signal to send.
    if (!caller || !(isNew || caller->editCount > 0))
        return;
    caller->editCount = 0;
    caller->lut = initialLUT;
    caller->trilinear = initialTrilinear;
    Q_EMIT DefferedUpdate();
}

// Every ending that keeps nothing: no edit is published after it.
void Adj_LUTedit_UI::abandonEdits()
{
    // Cancelling and closing can both arrive here for one ending, and a close may follow a
    // successful save. The flag lets the first ending decide, so a saved LUT is not rolled back.
    if (finished)
        return;
    finished = true;
    updateTimer.stop();
    restoreCallerLUT();
}

void Adj_LUTedit_UI::on_btnCancel_clicked()
{
    reject();
}

// Escape rejects without the Cancel button: it ends the same way.
void Adj_LUTedit_UI::reject()
{
    abandonEdits();
    QDialog::reject();
}

void Adj_LUTedit_UI::closeEvent(QCloseEvent* event)
{
    // The event is accepted here without QDialog's own handler, which would go through reject(),
    // so the edits have to be abandoned explicitly.
    abandonEdits();
    event->accept();
}

// Storing, exporting and the Hald image are the saving code's.
Document::LutSaving::EditorFields Adj_LUTedit_UI::editorFields() const
{
    Document::LutSaving::EditorFields f;
    f.fileName = ui.lineFName->text();
    f.formatText = ui.cboxFormat->currentText();
    f.title = ui.lineTitle->text();
    f.copyright = ui.lineCopyrt->text();
    f.createdBy = ui.lineCreated->text();
    f.comment = ui.textComment->toPlainText();
    // The node grid travels as text beside the LUT, in the LutGrid format that finishLoading
    // parses, so its offsets need not be derived from the lattice again.
    f.gridText = LutGrid::makeGridText(ui.framePolarView->colorSpace(), ui.framePolarView->offsets()).toUtf8();
    f.isNew = isNew;
    f.libraryNameValid = libraryNameValid;
    f.cubeSize = ui.sboxCubeSize->value();
    f.haldLevel = ui.cboxHaldLevel->currentData().toInt();
    return f;
}

void Adj_LUTedit_UI::on_btnSave_clicked()
{
    if (!caller)
        return;
    // The LUT is saved from the caller's record, so edits still waiting must reach it first.
    publishPending();
    Document::LutSaving::EditorFields f = editorFields();
    const bool stored = Document::LutSaving::saveToLibrary(this, f, *caller);
    // The saving code may have changed the name; the field shows the result even when nothing was
    // stored.
    ui.lineFName->setText(f.fileName);
    if (!stored)
        return;
    // Set before accept(), so that a close event or a late update no longer touches the record.
    finished = true;
    accept();
}

void Adj_LUTedit_UI::on_btnSaveAs_clicked()
{
    if (!caller)
        return;
    publishPending();
    Document::LutSaving::EditorFields f = editorFields();
    // An export does not end the editing: the dialog stays open and can still be cancelled.
    Document::LutSaving::exportLut(this, f, *caller);
    ui.lineFName->setText(f.fileName);
}

void Adj_LUTedit_UI::on_btnSaveHald_clicked()
{
    // The image is written from workingLUT, whose dirty parts are rebuilt only by publishing.
    publishPending();
    if (workingLUT)
        Document::LutSaving::writeHald(this, editorFields(), *workingLUT);
}

// The sample -----------------------------------------------------------------

void Adj_LUTedit_UI::zoomSample(int zoomVal)
{
    // No levels means that no sample was loaded, so there is nothing to zoom.
    if (previewPyramid.levelCount() == 0)
        return;
    if (zoomVal > 0) {
        ui.viewSample->SetImageZoom(zoomVal / 100.0, true);
    } else if (ui.viewSample->IsScrollable()) {
        if (zoomVal == -2)
            ui.viewSample->Fit2Viewport(false);
        else if (zoomVal == -1)
            ui.viewSample->FitFilled2Viewport(false);
    } else {
        ui.viewSample->Reset();
    }
}

// Picks the level whose scale is the nearest one not below the zoom, so the preview has enough
// pixels without computing more than needed. A zoom of 0.3 lies above 0.25 and up to 0.5, which
// gives level 1; 0.5 gives level 1 as well. Smaller zooms than the levels cover use the last one.
int Adj_LUTedit_UI::previewLevel(double zoom, int levels)
{
    if (zoom >= 1 || levels <= 1)
        return 0;
    for (int k = 0; k < levels; ++k)
        if (zoom > std::ldexp(1.0, -(k + 1)) && zoom <= std::ldexp(1.0, -k))
            return k;
    return levels - 1;
}

void Adj_LUTedit_UI::viewAreaChanged()
{
    if (!ready || !ui.viewSample->HasImage())
        return;
    const DRect v = ui.viewSample->GetVisibleImageRect(true);
    // Rounded outwards, so that partly visible pixels at the edges are previewed too.
    IRect area(int(std::floor(v.left)), int(std::floor(v.top)), int(std::ceil(v.right)), int(std::ceil(v.bottom)));
    if (area.isEmpty() || !caller || !caller->lut)
        return;
    if (busy) {
        // Also when the run has ended but its end is not yet taken over:
        // dropping the call would leave the new area unpreviewed.
        restartPending = true;
        if (previewThread->isRunning())
            previewThread->cancel();
        return;
    }
    if (previewThread->isRunning())
        return;
    busy = true;
    const int k = previewLevel(ui.viewSample->GetImageZoom(), previewPyramid.levelCount());
    if (k > 0) {
        const int m = 1 << k;
        // Level k is smaller by 2^k. Left and top round down, right and bottom round up: at level
        // 2 the span 10 to 101 becomes 2 to 26, which still covers it.
        area = IRect(area.left / m, area.top / m, (area.right + m - 1) / m, (area.bottom + m - 1) / m);
    }
    PreviewThread& t = *previewThread;
    // The source is the untouched sample, not the preview, so the LUT is applied once and not on
    // top of an earlier result.
    t.source = DataStorage::planeFromLevel(beforePyramid.level(k));
    t.request.rectangles = DataStorage::Region(area);
    t.request.level = k;
    t.request.version = caller->editCount;
    // The run shares publishedLUT with the caller instead of copying it. That is why `busy` must
    // hold back the next publication.
    t.request.data = caller->lut;
    t.request.trilinear = caller->trilinear;
    t.finished = false;
    t.reset();
    t.start(QThread::InheritPriority);
}

void Adj_LUTedit_UI::previewFinishEvent()
{
    PreviewThread& t = *previewThread;
    t.takeOver();
    // The run was overtaken by a newer view or edit: its result is dropped and a new run queued.
    // `busy` is cleared before that call comes, or it would only ask for another restart.
    if (restartPending) {
        QTimer::singleShot(0, this, &Adj_LUTedit_UI::viewAreaChanged);
        busy = false;
        restartPending = false;
        return;
    }
    // Only a complete, uncancelled run with a result may touch the preview.
    if (t.finished && !t.isCancelled() && !t.resultRegion.isEmpty()) {
        const int k = t.lastRequest.level;
        // The result belongs to the level it was computed for, so that level is made current
        // before the channels are copied in.
        if (previewPyramid.currentLevel() != k)
            previewPyramid.setCurrentLevel(k, false);
        // Copies the channels that both sides have; id 0 is left out.
        for (int id = 1; id < DataStorage::DataPyramid::kMaxLevelChannels; ++id)
            if (previewPyramid.hasChannel(id))
                if (const DataStorage::DataChannel* c = t.destination.getChannel(id))
                    previewPyramid.copyData(*c, id, t.resultRegion, IPoint{0, 0});
        previewPyramid.flushUpdates();
        t.resultRegion.clear();
    }
    busy = false;
}

void Adj_LUTedit_UI::stopPreview()
{
    if (!previewThread)
        return;
    previewThread->cancel();
    // Not a plain join: a call the run waits on would never be delivered;
    // dropping it lets the run go on to its end.
    while (!previewThread->wait(10))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // The thread has ended by now, so its state can be taken over without a race.
    previewThread->takeOver();
}

// Reads one pixel at the pyramid's current level, shows it in the swatch and writes its numbers to
// the label. The return value is the colour of the label, which can differ from the swatch.
QColor Adj_LUTedit_UI::showSampleColor(const IPoint& pt, const DataStorage::DataPyramid& pyramid,
                                       colorButton* swatch, QLabel* label)
{
    const int k = pyramid.currentLevel();
    // The point is in full-size pixels: 100,51 at level 2 becomes 25,12.
    const int x = k >= 1 ? pt.x / (1 << k) : pt.x;
    const int y = k >= 1 ? pt.y / (1 << k) : pt.y;
    const DataStorage::DataPyramid::Level& level = pyramid.level(k);
    const DataStorage::PixelFormat format = level.getPixelFormat(DataStorage::ChannelSet(0x3fffeu));
    alignas(8) unsigned char pixel[DataStorage::PixelFormat::kMaxEntries * 8] = {};
    level.readData(IRect(x, y, x + 1, y + 1), pixel, 0, format);
    const CMM::cProfile::ptr_t profile(dynamic_cast<CMM::cProfile*>(pyramid.profile().data()));
    const DataStorage::ColorExchange value(format, profile, pixel);
    const QColor display = value.toQColor();
    swatch->setColor(display);
    // Alpha has 16 bits here, so below 256 means less than about 0.4 % opacity; such a pixel
    // counts as empty and gets no numbers.
    if (display.rgba64().alpha() < 256) {
        label->setText(QStringLiteral("RGB (,,)"));
        return display;
    }
    QColor shown = display;
    if (value.colorSpace == DataStorage::ColorSpace_RGB) {
        // For RGB the label gives the stored values without the profile: 0.5 becomes 127.5,
        // rounded to 128. An asterisk marks numbers that differ from the colour shown in the
        // swatch.
        const DataStorage::ColorExchange raw(format, CMM::cProfile::ptr_t(), pixel);
        auto level255 = [](float f) { return std::clamp(int(std::lround(255.0f * f)), 0, 255); };
        shown = QColor(level255(raw.values[0]), level255(raw.values[1]), level255(raw.values[2]), display.alpha());
    }
    const bool differs =
        shown.red() != display.red() || shown.green() != display.green() || shown.blue() != display.blue();
    label->setText(QStringLiteral("RGB (%1,%2,%3)%4")
                       .arg(shown.red())
                       .arg(shown.green())
                       .arg(shown.blue())
                       .arg(differs ? QStringLiteral("*") : QString()));
    return shown;
}

void Adj_LUTedit_UI::OnEyeDropMoved(DataStorage::ColorExchange, IPoint pt, bool mousePressed)
{
    // Leaving the sample hides the marker but keeps the last colours in the swatches.
    if (previewPyramid.levelCount() == 0 || pt.x < 0 || pt.y < 0 || pt.x >= previewPyramid.level(0).width() ||
        pt.y >= previewPyramid.level(0).height()) {
        ui.framePolarView->hidePickMarker();
        return;
    }
    // The node grid is given the colour from before the LUT, while the second swatch shows the
    // result at the same point.
    const QColor before = showSampleColor(pt, beforePyramid, ui.currentOrigin, ui.labelOrigin);
    showSampleColor(pt, previewPyramid, ui.currentRColor, ui.labelRColor);
    if (before.rgba64().alpha() >= 256)
        ui.framePolarView->showPickedColor(before, mousePressed);
    else
        ui.framePolarView->hidePickMarker();
}

bool Adj_LUTedit_UI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.viewSample && event->type() == QEvent::Resize && previewPyramid.levelCount() > 0) {
        // Fit and fill are modes that must be applied again when the view changes its size; a
        // fixed percentage stays as it is.
        const int z = ui.cbSampleZoom->currentData().toInt();
        if (z == -2 || z == -1)
            zoomSample(z);
    }
    return QDialog::eventFilter(watched, event);
}

// Installs the function that makes editors, so code using the hook needs no knowledge of this
// dialog. It has to run before an editor is first requested.
void registerLutEditor()
{
    Document::setLutEditorMaker(
        [](bool isNew, Document::Adjustment_LUT3D::sParams& record, const DataStorage::PixelPlane& sample) {
            // The dialog is allocated here and only returned, so whoever asked for it controls its
            // lifetime. Loading finishes later in the event loop, so the record must still exist
            // then.
            auto* dialog = new Adj_LUTedit_UI(isNew);
            dialog->loadLUT(record, sample);
            return static_cast<QDialog*>(dialog);
        });
}
