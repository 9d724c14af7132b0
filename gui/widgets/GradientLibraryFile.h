#pragma once

#include "color/GradientData.h"

#include <QString>

#include <vector>

class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Orvik::GUI {

// One gradient of a library file ("GradientLibrary" XML: ".gradlib" files
// and the built-in "gradient.presets").
struct GradientFileEntry {
    int id = 0;
    QString name;
    DataStorage::GradientData gradient;
};

// Reads the "Gradient" element the reader stands on. Missing attributes
// read as 0 (missing colour parts too); positions are clamped to 0..1,
// opacity and smoothness to 0..100 and the stops sorted. A gradient of more
// than GradientData::kMaxStops points is refused: it comes back without stops.
DataStorage::GradientData readGradientXml(QXmlStreamReader& reader);
void writeGradientXml(QXmlStreamWriter& writer, const GradientFileEntry& entry);

// Every gradient of a library document up to its end or its first XML
// error; gradients with fewer than two stops are left out.
std::vector<GradientFileEntry> readGradientLibrary(QIODevice& device);
void writeGradientLibrary(QIODevice& device, const std::vector<GradientFileEntry>& entries);

} // namespace Orvik::GUI
