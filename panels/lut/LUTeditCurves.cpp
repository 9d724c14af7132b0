// The LUT editor's 1D page: the LUT's tables as three tone curves over the
// sample's histograms, and the curves sampled back into tables.
#include "panels/lut/Adj_LUTedit_UI.h"

#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/adjustments/Adj_CurvesUI.h"
#include "processing/CurvesLUT.h"
#include "storage/ElementTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

using namespace Orvik;
using GUI::CurvesWidget;

namespace {

// Channel ids of the three curves; position k here is also the index of the channel's table in
// LUT::curves.
constexpr int kRGB[] = {2, 3, 4};

bool closeTo(float a, float b)
{
    // The tolerance is absolute, and a NaN on either side counts as different, even against
    // another NaN.
    return std::fabs(a - b) <= 1e-6f;
}

} // namespace

QColor Adj_LUTedit_UI::channelColor(int id, qreal alpha)
{
    return Document::Adj_CurvesUI::channelColour(id, alpha);
}

bool Adj_LUTedit_UI::isIdentity(const CurveState& s)
{
    return s.isIdentity();
}

int Adj_LUTedit_UI::curveIndex(int id) const
{
    const auto it = curveIndexByChannel.find(id);
    return it == curveIndexByChannel.end() ? -1 : it->second;
}

// Turns a table back into editable spline points. The table is read through its input scale and
// offset, so the points describe the whole 1D step; 256 samples of it go to fitPoints, and an even
// set of points is the fallback.
std::vector<std::pair<float, float>> Adj_LUTedit_UI::curvePointsFromTable(const std::vector<float>& table,
                                                                          float scale, float offset)
{
    const int n = int(table.size());
    // An empty table gives back its input, so the result is the straight line.
    auto v = [&](float x) {
        if (n == 0)
            return x;
        const float at = std::clamp(x * scale + offset, 0.0f, 1.0f);
        // clamp lets a NaN through, and at == at is false only for a NaN, so such a position is
        // looked up as 0.
        return LUT::lookup1D(n, at == at ? at : 0.0f, table.data());
    };
    std::vector<int> wide;
    // A table of 3 to 64 entries gets one curve point per entry, and the widget's curve fills in
    // the 256 samples between them; with 9 entries the points lie at 0, 0.125 and so on up to 1.
    // Other sizes are sampled directly.
    if (n >= 3 && n <= 64) {
        CurvesWidget::Curve c;
        for (int i = 0; i < n; ++i) {
            const float x = float(i) / float(n - 1);
            c.points.emplace_back(x, std::clamp(v(x), 0.0f, 1.0f));
        }
        c.computeTable(wide, 256, 256);
    } else {
        wide.resize(256);
        for (int i = 0; i < 256; ++i)
            wide[std::size_t(i)] = std::clamp(int(std::round(255 * v(float(i) / 255))), 0, 255);
    }
    CurvesWidget::Points points;
    if (CurvesWidget::fitPoints(points, wide, 256))
        return points;
    // fitPoints may have left points behind, so the list is emptied before eleven points at steps
    // of 0.1 are read from the table.
    points.clear();
    for (int i = 0; i <= 10; ++i) {
        const float x = float(i) / 10;
        points.emplace_back(x, std::clamp(v(x), 0.0f, 1.0f));
    }
    return points;
}

void Adj_LUTedit_UI::curvesFromLUT()
{
    // Without a first table the map stays empty, which curvesToWidget shows as default curves.
    curves.clear();
    const LUT& lut = *workingLUT;
    if (lut.curves[0].empty())
        return;
    const int n = lut.size1D;
    bool same = n <= 0;
    if (!same && lut.curves[1].size() >= std::size_t(n) && lut.curves[2].size() >= std::size_t(n) &&
        lut.curves[0].size() >= std::size_t(n))
        same = std::equal(lut.curves[0].begin(), lut.curves[0].begin() + n, lut.curves[1].begin()) &&
               std::equal(lut.curves[0].begin(), lut.curves[0].begin() + n, lut.curves[2].begin());
    ui.chkAllChs->setChecked(same);
    for (int k = 0; k < 3; ++k) {
        const int src = same ? 0 : k;
        CurveState s;
        s.splineMode = true;
        s.points = curvePointsFromTable(lut.curves[src], lut.scale1D[src], lut.offset1D[src]);
        curves[kRGB[k]] = s;
    }
}

void Adj_LUTedit_UI::applyCurveToBox(int id, const CurveState& state)
{
    const int index = curveIndex(id);
    if (index < 0)
        return;
    // Mode 0 takes the spline points and mode 1 the table in penValues; OnCurveBoxChanged reads
    // the modes back the same way.
    const int mode = state.splineMode ? 0 : 1;
    if (ui.curveBox->curveMode(index) != mode)
        ui.curveBox->setCurveMode(index, mode);
    if (state.splineMode)
        ui.curveBox->setCurvePoints(index, state.points);
    else
        ui.curveBox->setCurveTable(index, state.penValues);
}

void Adj_LUTedit_UI::curvesToWidget()
{
    {
        // Signals stay blocked so that filling the box is not announced as an edit.
        const QSignalBlocker b(ui.curveBox);
        for (int id : kRGB) {
            const auto it = curves.find(id);
            const CurveState state = it == curves.end() ? CurveState() : it->second;
            applyCurveToBox(id, state);
            // A channel other than the current one shows only when its curve differs from
            // identity.
            ui.curveBox->setCurveVisible(curveIndex(id), id == currentChannel || !isIdentity(state));
        }
        if (curveIndex(currentChannel) >= 0)
            ui.curveBox->setCurrentCurve(curveIndex(currentChannel));
    }
    syncChannelControls();
}

// Brings the channel list and the range slider in line with the current channel. The two handles
// stand at the x of the first and last spline points, or at 0 and 1 for an identity curve; a pen
// curve has no such points, so the slider loses its handles and is disabled.
void Adj_LUTedit_UI::syncChannelControls()
{
    {
        const QSignalBlocker b(ui.cbChannel);
        const int i = ui.cbChannel->findData(currentChannel);
        ui.cbChannel->setCurrentIndex(i < 0 ? 0 : i);
    }
    const auto it = curves.find(currentChannel);
    const CurveState state = it == curves.end() ? CurveState() : it->second;
    const QSignalBlocker b(ui.slRange);
    if (state.splineMode) {
        float lo = 0, hi = 1;
        if (!isIdentity(state) && !state.points.empty()) {
            lo = state.points.front().first;
            hi = state.points.back().first;
        }
        if (ui.slRange->handleCount() == 2) {
            ui.slRange->setHandle(0, lo);
            ui.slRange->setHandle(1, hi);
        } else {
            ui.slRange->setHandles({lo, hi});
        }
    } else {
        ui.slRange->setHandles({});
    }
    ui.slRange->setEnabled(state.splineMode);
    ui.slRange->setColors(Qt::black, Qt::white);
}

void Adj_LUTedit_UI::OnChannelsChanged(int index)
{
    currentChannel = ui.cbChannel->itemData(index).toInt();
    updateHistogram();
    curvesToWidget();
}

// Takes the edit from the box into curves, then spreads it to the other channels if "All channels"
// is ticked. Only the current channel's curve is accepted here.
void Adj_LUTedit_UI::OnCurveBoxChanged(int curve)
{
    if (currentChannel == -1 || curve != curveIndex(currentChannel))
        return;
    CurveState& state = curves[currentChannel];
    if (ui.curveBox->curveMode(curve) == 0) {
        state.splineMode = true;
        state.points = ui.curveBox->curvePoints(curve);
        state.penValues.clear();
        const QSignalBlocker b(ui.slRange);
        const bool identity = isIdentity(state) || state.points.empty();
        if (ui.slRange->handleCount() >= 2) {
            ui.slRange->setHandle(0, identity ? 0.0f : state.points.front().first);
            ui.slRange->setHandle(1, identity ? 1.0f : state.points.back().first);
        }
    } else {
        state.splineMode = false;
        state.points.clear();
        ui.curveBox->curveTable(curve, state.penValues);
    }
    // Copied before normalizeCurves, which gets the whole map and may drop entries; state refers
    // into that map and could dangle afterwards.
    const CurveState edited = state;
    Document::Adj_CurvesUI::normalizeCurves((1u << 2) | (1u << 3) | (1u << 4), curves);
    if (curves.empty()) {
        workingLUT->set1DSize(ui.sboxCurveSize->value());
    } else {
        if (ui.chkAllChs->isChecked()) {
            const QSignalBlocker b(ui.curveBox);
            for (int id : kRGB)
                if (id != currentChannel) {
                    curves[id] = edited;
                    applyCurveToBox(id, edited);
                }
        }
        dirty1D = true;
    }
    if (ready)
        updateTimer.start();
}

// Moves the first or last curve point to where a slider handle was dragged. The box's signals are
// blocked during the move, so the handler is called directly at the end to record the edit once.
void Adj_LUTedit_UI::OnCurvesSliderChanged(int handle, float x)
{
    const int index = curveIndex(currentChannel);
    if (index < 0)
        return;
    float applied;
    {
        const QSignalBlocker b(ui.curveBox);
        ui.curveBox->setCurrentCurve(index);
        applied = handle == 1 ? ui.curveBox->setLastPointX(x) : ui.curveBox->setFirstPointX(x);
    }
    // The box may settle on another x than asked for; the handle then goes to that value, with
    // signals blocked so the correction is not announced as a new move.
    if (std::fabs(applied - x) > 1e-6f) {
        const QSignalBlocker b(ui.slRange);
        ui.slRange->setHandle(handle, applied);
    }
    OnCurveBoxChanged(index);
}

void Adj_LUTedit_UI::computeHistograms(const DataStorage::PixelPlane& sample)
{
    if (sample.width() == 0 && sample.height() == 0) {
        histograms.clear();
        return;
    }
    // Histograms are kept once computed, so a different sample is counted only after the list has
    // been cleared.
    if (!histograms.empty())
        return;
    std::uint32_t set = sample.getChannels().bits() & 0x1FFEu; // colour channels 1..12
    const std::uint32_t rgb = (1u << 2) | (1u << 3) | (1u << 4);
    const std::uint32_t cmyk = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8);
    // Exactly the three RGB or the four CMYK channels also get channel 24; its histogram is
    // changed to type 0 below, so updateHistogram finds it when currentChannel is 0.
    if (set == rgb || set == cmyk)
        set |= 1u << 24;
    DataStorage::HistogramData data;
    data.setChannels(DataStorage::ChannelSet(set));
    data.compute(sample, nullptr);
    for (int i = 0; i < data.count(); ++i) {
        DataStorage::HistogramData::Histogram& h = data.channel(i);
        if (h.type() == 24)
            h.setType(0);
        histograms.push_back(h);
    }
}

void Adj_LUTedit_UI::updateHistogram()
{
    auto it = histogramImages.find(currentChannel);
    // Pictures are cached per channel. A null one counts as not cached, so a channel without a
    // histogram is searched again on the next call.
    if (it == histogramImages.end() || it->second.isNull()) {
        QImage picture;
        const int fw = ui.curveBox->frameWidth();
        const int w = ui.curveBox->width() - 2 * fw, h = ui.curveBox->height() - 2 * fw;
        for (const auto& hist : histograms)
            if (hist.type() == currentChannel && !hist.bins.empty()) {
                picture = Document::ToneAdjustmentPanel::histogramImage(hist, w, h,
                                                                        channelColor(currentChannel, 0.3));
                break;
            }
        it = histogramImages.insert_or_assign(currentChannel, picture).first;
    }
    ui.curveBox->setBackground(it->second.isNull() ? QPixmap() : QPixmap::fromImage(it->second));
}

void Adj_LUTedit_UI::OnCurveBoxResized()
{
    // Cached pictures have the old box size, so those of all channels go; only the current one is
    // drawn again at once.
    histogramImages.clear();
    updateHistogram();
}

// Samples each curve into its table of n entries. The size must be set before the copying, which
// writes straight into lut.curves and relies on room for n entries; a channel without a curve
// keeps what set1DSize left.
void Adj_LUTedit_UI::rebuild1D()
{
    const int n = ui.sboxCurveSize->value();
    LUT& lut = *workingLUT;
    lut.set1DSize(n);
    if (curves.empty())
        return;
    for (int k = 0; k < 3; ++k) {
        const auto it = curves.find(kRGB[k]);
        if (it == curves.end())
            continue;
        DataStorage::CurvesLUT<float> table(it->second);
        table.build(n);
        if (!table.table.empty())
            std::copy(table.table.begin(),
                      table.table.begin() + std::min<std::ptrdiff_t>(n, table.table.size()),
                      lut.curves[k].begin());
    }
    // The curves already include the input range they were read through.
    lut.has1DRange = false;
    for (int c = 0; c < 3; ++c) {
        lut.scale1D[c] = 1;
        lut.offset1D[c] = 0;
    }
    lut.has1D = true;
}

void Adj_LUTedit_UI::on_btnReset1D_clicked()
{
    if (!workingLUT->has1D || curves.empty())
        return;
    workingLUT->set1DSize(ui.sboxCurveSize->value());
    curves.clear();
    dirty1D = false;
    curvesToWidget();
    OnDefferedUpdate();
}

// Puts back only the 1D part of the initial LUT; the 3D lattice and its edits stay. For a new LUT
// it clears the curves instead.
void Adj_LUTedit_UI::on_btnRestore1D_clicked()
{
    if (isNew) {
        workingLUT->set1DSize(ui.sboxCurveSize->value());
        curves.clear();
    } else {
        const LUT empty;
        const LUT& initial = initialLUT ? *initialLUT : empty;
        if (lutsEqual(*workingLUT, initial) || (!workingLUT->has1D && !initial.has1D))
            return;
        LUT& lut = *workingLUT;
        lut.size1D = initial.size1D;
        lut.has1D = initial.has1D;
        lut.has1DRange = initial.has1DRange;
        for (int c = 0; c < 3; ++c) {
            lut.curves[c] = initial.curves[c];
            lut.scale1D[c] = initial.scale1D[c];
            lut.offset1D[c] = initial.offset1D[c];
        }
        // The slider follows; the tables are not rebuilt (below).
        ui.sboxCurveSize->setValue(initial.size1D);
        curvesFromLUT();
    }
    // The restored tables are published as they are.
    dirty1D = false;
    curvesToWidget();
    OnDefferedUpdate();
}

// Compares only the stages that are switched on, so differing tables in a stage that is off do not
// count. Table, scale and offset values may differ by up to 1e-6.
bool Adj_LUTedit_UI::lutsEqual(const LUT& a, const LUT& b)
{
    if (a.curves[0].empty() && b.curves[0].empty() && a.lattice.nodes.empty() && b.lattice.nodes.empty())
        return true;
    if ((a.stages & 3) != (b.stages & 3))
        return false;
    auto sameFloats = [](const std::vector<float>& x, const std::vector<float>& y) {
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!closeTo(x[i], y[i]))
                return false;
        return true;
    };
    auto sameRange = [](const float* s0, const float* o0, const float* s1, const float* o1) {
        for (int c = 0; c < 3; ++c)
            if (!closeTo(s0[c], s1[c]) || !closeTo(o0[c], o1[c]))
                return false;
        return true;
    };
    if (a.stages & LUT::Stage1D) {
        if (a.has1DRange != b.has1DRange || a.has1D != b.has1D)
            return false;
        if (a.has1D && a.size1D != b.size1D)
            return false;
        if (a.has1DRange && !sameRange(a.scale1D, a.offset1D, b.scale1D, b.offset1D))
            return false;
        for (int c = 0; c < 3; ++c)
            if (!sameFloats(a.curves[c], b.curves[c]))
                return false;
    }
    if (a.stages & LUT::Stage3D) {
        if (a.has3DRange != b.has3DRange || a.has3D != b.has3D)
            return false;
        if (a.has3DRange && !sameRange(a.scale3D, a.offset3D, b.scale3D, b.offset3D))
            return false;
        if (!sameFloats(a.lattice.nodes, b.lattice.nodes))
            return false;
    }
    return true;
}
