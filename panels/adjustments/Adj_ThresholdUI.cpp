/*
 * Edits a threshold percentage and shows a histogram of the image beneath the layer. The value
 * travels from readRecord or recordFromPreset through threshold_ to the row, and back through
 * OnThresholdChanged and writeRecord. The histogram takes its own path: started calls
 * computeHistogram, which fetches a plane from the scene graph, picks the channels to count and
 * hands histograms_ and painted_ to paintHistogram. The form must exist before any of this, as
 * both paths write to its widgets.
 */
#include "panels/adjustments/Adj_ThresholdUI.h"

#include "app/LogCategories.h"
#include "document/LayerKinds.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "gui/widgets/HistogramPicture.h"
#include "gui/widgets/Param.h"
#include "panels/presets/PresetsUI.h"
#include "storage/PixelPlane.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <exception>

namespace Orvik::Document {

namespace {

// Builds a mask with one bit for each id from first to last, both included: ids 2 to 4 give 4 + 8
// + 16 = 28. The ids must lie within 0 to 31, the width of the mask; first above last gives 0.
constexpr std::uint32_t thresholdIds(int first, int last)
{
    std::uint32_t bits = 0;
    for (int id = first; id <= last; ++id)
        bits |= 1u << id;
    return bits;
}

} // namespace

Adj_ThresholdUI::Adj_ThresholdUI(AdjustLayer* layer)
    : AdjustmentPanel(layer, listOf<Presets_Adj_ThresholdUI>), form_(std::make_unique<Form>())
{
}

void Adj_ThresholdUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_ThresholdUIClass"));
    resize(272, 178);
    auto* main = addFormLayout("verticalLayout");
    addPresetRow(main, form_->Presets, form_->line);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    rows->setContentsMargins(7, -1, 7, -1);
    form_->vImage = new QLabel(this);
    form_->vImage->setObjectName(QStringLiteral("vImage"));
    // The default one-pixel panel line on each side leaves 256 by 128 inside, the size
    // paintHistogram draws.
    form_->vImage->setMinimumSize(258, 130);
    form_->vImage->setFrameShape(QFrame::Panel);
    form_->vImage->setScaledContents(true);
    rows->addWidget(form_->vImage);
    auto* box = new QVBoxLayout;
    form_->vThreshold = new GUI::Param(this);
    form_->vThreshold->setObjectName(QStringLiteral("vThreshold"));
    form_->vThreshold->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    box->addWidget(form_->vThreshold);
    rows->addLayout(box);
    main->addLayout(rows);
    retranslateForm();
}

void Adj_ThresholdUI::retranslateForm()
{
    form_->vThreshold->setText(QCoreApplication::translate("Adj_ThresholdUIClass", "Threshold"));
}

void Adj_ThresholdUI::setupControls()
{
    form_->vThreshold->setRange(0, 100);
    connect(form_->vThreshold, &GUI::Param::valueChanged, this, &Adj_ThresholdUI::OnThresholdChanged);
    // Skipped when the label already has a picture, so an earlier histogram is not drawn again.
    if (form_->vImage->pixmap(Qt::ReturnByValue).isNull())
        paintHistogram(); // the still empty list: a white picture
}

void Adj_ThresholdUI::readRecord(const Adjustment& adjustment)
{
    if (const auto* a = qobject_cast<const Adjustment_Threshold*>(&adjustment))
        threshold_ = a->threshold;
}

void Adj_ThresholdUI::writeRecord(Adjustment& adjustment) const
{
    if (auto* a = qobject_cast<Adjustment_Threshold*>(&adjustment))
        a->threshold = threshold_;
}

bool Adj_ThresholdUI::recordEquals(const Adjustment& adjustment) const
{
    const auto* a = qobject_cast<const Adjustment_Threshold*>(&adjustment);
    return a && a->threshold == threshold_;
}

Presets::Preset::ptr_t Adj_ThresholdUI::presetOfRecord() const
{
    return Presets::Preset::ptr_t(new sPreset(threshold_));
}

void Adj_ThresholdUI::recordFromPreset(const Presets::Preset& preset)
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    threshold_ = p ? p->threshold : kDefault;
}

void Adj_ThresholdUI::showRecord()
{
    // Signals are not blocked here: for a value within 0 to 100, an echo brings OnThresholdChanged
    // the number the record already holds.
    form_->vThreshold->setValue(threshold_);
}

void Adj_ThresholdUI::OnThresholdChanged(int value)
{
    setRecordField(threshold_, value);
}

void Adj_ThresholdUI::started()
{
    // Done here and not in OnThresholdChanged, because the image below the layer does not depend
    // on the threshold.
    computeHistogram();
}

void Adj_ThresholdUI::computeHistogram()
{
    WorkSpace* ws = workspace();
    // Without a workspace the earlier histograms and picture stay, unlike the empty plane further
    // down, which clears them.
    if (!ws)
        return;
    // The image below the layer: the composite already holds the threshold's own black and white.
    DataStorage::PixelPlane below;
    Detail::cSceneGraph* graph = ws->SceneGraph();
    const std::uint32_t id = layer() ? layer()->GetId() : 0;
    if (graph && id) {
        try {
            graph->SetAnchor(0, id, 2);
            below = graph->GetAnchorPlane(id, 2, Detail::SGValidateFullSync);
        } catch (const std::exception& e) {
            qCWarning(lcKernel).noquote()
                << QStringLiteral("Adj_ThresholdUI: the rendered plane failed: %1").arg(e.what());
        }
        // Stands outside the try block so that it also runs after a std::exception from the calls
        // above.
        graph->SetAnchor(0, 0, 1);
    }
    const DataStorage::PixelPlane* plane = &below;
    // below is still as constructed when there was no graph, no layer id or a failed render. An
    // empty plane drops the old histograms and picture, so nothing stale is shown.
    if (plane->width() == 0 && plane->height() == 0) {
        histograms_.clear();
        painted_ = 0;
        form_->vImage->setPixmap(QPixmap());
        return;
    }
    const std::uint32_t all = plane->getChannels();
    // Colour ids win: when at least one of 1 to 12 is present, ids 13 to 17 are left out of the
    // count.
    const std::uint32_t colour = all & thresholdIds(1, 12);
    std::uint32_t set = colour;
    int painted = -1;
    // Each case needs the exact set. Ids 2, 3 and 4 together add id 25 and paint it; a plane with
    // only 2 and 3 matches no case, so both are counted and painted stays -1.
    if (colour == thresholdIds(1, 1)) {
        painted = 1;
    } else if (colour == thresholdIds(2, 4)) {
        set |= 1u << 25;
        painted = 25;
    } else if (colour == thresholdIds(5, 8)) {
        set |= 1u << 25;
        painted = 25;
    } else if (colour == thresholdIds(9, 11)) {
        painted = 9;
    } else if (colour == 0) {
        // With no colour id in the plane, ids 13 to 17 are counted instead, as far as they are
        // present.
        set = all & thresholdIds(13, 17);
    }
    DataStorage::HistogramData data;
    data.setChannels(DataStorage::ChannelSet(set));
    data.compute(*plane, nullptr);
    // The histograms are copied out because data ends with this function, while paintHistogram and
    // the accessor need them later.
    histograms_.resize(std::size_t(data.count()));
    for (int i = 0; i < data.count(); ++i)
        histograms_[std::size_t(i)] = data.channel(i);
    // When no case chose a channel, the first histogram's id is painted, or 0 if nothing was
    // counted.
    painted_ = painted >= 0 ? painted : (histograms_.empty() ? 0 : histograms_.front().type());
    paintHistogram();
}

void Adj_ThresholdUI::paintHistogram()
{
    QImage picture(256, 128, QImage::Format_ARGB32);
    GUI::drawHistogram(picture, histograms_, painted_, false, Qt::white, Qt::black);
    form_->vImage->setPixmap(QPixmap::fromImage(picture));
}

} // namespace Orvik::Document
