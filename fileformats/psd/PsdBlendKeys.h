#pragma once
// The two vocabularies PSD files name blend modes in: four-character layer
// keys (record headers, "lsct", older effect records) and "BlnM" descriptor
// values, each converted to and from the LayerCombiner mode codes by one
// fixed table. No normalisation: a key differing in case or blanks is
// unknown and reads as Normal.

#include <QByteArray>

#include <cstdint>

namespace Orvik::Document::FileFormat {

std::int32_t blendModeFromKey(std::uint32_t key);
// "norm" for codes without a layer key (Normal, 61 and 62 included).
std::uint32_t blendModeToKey(std::int32_t code);
std::int32_t blendModeFromDescriptor(const QByteArray& value);
// "Nrml" for codes without a descriptor value (Pass Through and Normal included).
QByteArray blendModeToDescriptor(std::int32_t code);

} // namespace Orvik::Document::FileFormat
