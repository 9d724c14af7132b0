#pragma once
// One layer record of the layer and mask section as the reader fills it and
// the writer builds it: the rectangle, the channels with their stored
// lengths and data, blending, the mask data and what the tagged blocks say.

#include "document/DocPath.h"
#include "document/LayerBlending.h"
#include "fileformats/MetaDataTree.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/RefCounted.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <array>
#include <set>
#include <vector>

namespace Orvik::Document::FileFormat {

struct PsdChannelEntry {
    // -1 transparency, -2 user mask, -3 real user mask, 0... colours.
    std::int16_t psdId = 0;
    // The program's channel id: 13, 14, 16 or the model's colour ids (0 other).
    std::int32_t channelId = 0;
    // Stored bytes, the compression code included.
    std::uint64_t length = 0;
    SharedPtr<DataStorage::DataChannel> channel;
    // The part of channel that holds the layer's samples, so that a save
    // shares the plane's tiles instead of copying them; empty: all of it.
    IRect area;
};

// Four-character codes as big-endian integers.
constexpr std::uint32_t psdCode(const char (&c)[5])
{
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
           (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

struct PsdLayerRecord {
    std::uint32_t id = 0;
    QString name;
    // Layer rectangle in document pixels (exclusive right and bottom).
    IRect rect;
    std::vector<PsdChannelEntry> channels;
    // LayerCombiner mode code.
    std::int32_t blendMode = 2;
    float opacity = 1.0f;
    float fillOpacity = 1.0f;
    std::uint8_t clipping = 0;
    // Bit 0 transparency protected, 1 hidden, 3 bit 4 meaningful, 4 irrelevant pixel data.
    std::uint8_t flags = 0;
    std::uint32_t nameSource = psdCode("layr");
    // Layer lock bits: 1 position, 2 pixels, 4 transparency, 0x10 all.
    std::uint32_t locks = 0;
    std::uint32_t layerFlags = 0;
    std::uint32_t sectionType = 0;
    std::uint8_t blendClipped = 0;
    // Layer mask data.
    IRect maskRect;
    // The mask rectangle of the real user mask (the one bit 3 of the mask flags points at).
    IRect realMaskRect;
    std::uint8_t maskColor = 0;
    std::uint8_t realMaskColor = 0;
    std::uint8_t maskFlags = 0;
    // Blending ranges: black low, black high, white low, white high.
    std::uint8_t sourceRange[4] = {0, 0, 255, 255};
    std::uint8_t destinationRange[4] = {0, 0, 255, 255};
    // Per-channel blending ranges: source then destination, four bytes each.
    std::vector<std::array<std::uint8_t, 8>> channelRanges =
        std::vector<std::array<std::uint8_t, 8>>(4, {0, 0, 255, 255, 0, 0, 255, 255});
    std::set<std::uint32_t> blendingRestrictions;
    // Bit 0 inverted, 1 not linked, 2 disabled.
    std::uint32_t vectorMaskFlags = 0;
    DocPath::ptr_t vectorMask;
    // "hue2" or "nvrt".
    Adjustment::ptr_t adjustment;
    // A shape's fill block ("SoCo" or "GdFl") and stroke block ("vstk")
    // bodies as the save builds them; empty when not written.
    std::uint32_t fillKey = 0;
    QByteArray fillBlock, strokeBlock;
    // Descriptor trees of the blocks, each named by the record's index once read.
    ContainerNode::ptr_t typeTool, solidColor, gradientFill, strokeStyle, legacyEffects, objectEffects,
        multipleEffects, effects, placedLayer, smartObject, linkedSmartObject;
};

} // namespace Orvik::Document::FileFormat
