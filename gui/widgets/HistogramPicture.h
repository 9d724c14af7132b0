#pragma once

#include "storage/HistogramData.h"

#include <vector>

class QColor;
class QImage;

namespace Orvik::GUI {

// Paints histograms as one bar per image column, the display maximum
// filling the height. Channel 18 overlays every colour channel; coloured
// bars take the channels' own colours.
void drawHistogram(QImage& image, const std::vector<DataStorage::HistogramData::Histogram>& histograms, int channel,
                   bool coloured, const QColor& background, const QColor& bars);

} // namespace Orvik::GUI
