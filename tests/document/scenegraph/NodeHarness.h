#pragma once
// Drives scene-graph nodes without a graph or a work thread: adopt,
// prepare, then render onto one level of a composite.

#include "document/RasterLayer.h"
#include "document/scenegraph/RasterNode.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvik::Document::TestSupport {

using namespace Orvik::Document::Detail;
using DataStorage::DataChannel;

constexpr std::uint32_t kRgba = 0x201C;

// Lab colour and alpha (ids 9 to 11 and 13).
constexpr std::uint32_t kLaba = 0x2E00;

// An 8-bit RGBA (or other channels') plane with every sample of every channel from fn(channel id, x, y).
template <class Fn> PlanePtr planeFrom(ISize size, Fn fn, std::uint32_t channels = kRgba)
{
    PlanePtr p = PlanePtr::make(DataStorage::ChannelSet(channels), DataStorage::kTypeUInt8, size);
    for (int id : DataStorage::ChannelSet(channels)) {
        DataChannel* ch = p.data()->getWritableChannel(id);
        for (int t = 0; t < ch->tileCount(); ++t) {
            const IRect r = ch->tileRect(t);
            DataChannel::TileReadWrite w(ch, t);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    w.data()[(y - r.top) * 64 + (x - r.left)] = fn(id, x, y);
        }
    }
    return p;
}

inline std::uint8_t sampleAt(const DataChannel& ch, int x, int y)
{
    std::uint8_t v = 0;
    ch.isUniform({x, y, x + 1, y + 1}, &v);
    return v;
}

// Every sample of an 8-bit channel, row by row, in one read: loops over every
// pixel use this, as sampleAt takes a tile's lock for each sample.
inline std::vector<std::uint8_t> samplesOf(const DataChannel& ch)
{
    const IRect r = ch.rect();
    std::vector<std::uint8_t> v(std::size_t(r.width()) * std::size_t(r.height()));
    DataStorage::getData(ch, r, v.data(), 0);
    return v;
}

struct Pixel {
    int r, g, b, a;
};

inline Pixel pixelAt(const PixelPlane& p, int x, int y)
{
    return {sampleAt(*p.getChannel(2), x, y), sampleAt(*p.getChannel(3), x, y),
            sampleAt(*p.getChannel(4), x, y), sampleAt(*p.getChannel(13), x, y)};
}

// A plane's RGBA samples read once, for loops over many pixels.
class PlanePixels {
public:
    explicit PlanePixels(const PixelPlane& p)
        : m_width(p.width()), m_r(samplesOf(*p.getChannel(2))), m_g(samplesOf(*p.getChannel(3))),
          m_b(samplesOf(*p.getChannel(4))), m_a(samplesOf(*p.getChannel(13)))
    {
    }
    Pixel at(int x, int y) const
    {
        const std::size_t i = std::size_t(y) * std::size_t(m_width) + std::size_t(x);
        return {m_r[i], m_g[i], m_b[i], m_a[i]};
    }

private:
    int m_width;
    std::vector<std::uint8_t> m_r, m_g, m_b, m_a;
};

inline RasterLayer* newRaster(std::uint32_t id, const PlanePtr& pixels, double x, double y,
                              std::uint32_t channels = kRgba)
{
    auto* l = new RasterLayer;
    l->SetId(id);
    l->SetPixels(pixels);
    l->SetOffset(x, y);
    l->SetBlendChannels(DataStorage::ChannelSet(channels | (1u << 14) | (1u << 17)));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    l->CalcBounds(nullptr);
    return l;
}

struct NodeHarness {
    explicit NodeHarness(ISize docSize, std::uint32_t channels = kRgba)
        : size(docSize), format(DataStorage::ChannelSet(channels), DataStorage::kTypeUInt8),
          composite(format, size, {}, kNodeMinLevelSide)
    {
    }

    cBaseNodeSG* add(Layer* layer, cBaseNodeSG* node = nullptr)
    {
        if (!node)
            node = new cRasterLayerSG;
        node->layerId = layer ? layer->GetId() : 0;
        node->previousLayer = layer;
        node->currentLayer = layer;
        nodes.push_back(cBaseNodeSG::ptr_t(node));
        return node;
    }
    // A layer's node added, then the whole graph adopted and prepared.
    cBaseNodeSG* addPrepared(Layer* layer)
    {
        cBaseNodeSG* node = add(layer);
        adoptAll();
        prepare();
        return node;
    }
    void adoptAll(NodeHarness* previousGraph = nullptr)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            cBaseNodeSG* prev = previousGraph ? previousGraph->nodes[i].data() : nullptr;
            nodes[i].data()->Adopt(format, size, {}, prev, 0);
        }
    }
    // Every node's Prepare, bottom first; the collected record spreads over
    // the composite. Returns its level-0 areas.
    ChannelRegion prepare()
    {
        ChangeRecord dirty;
        bool first = true;
        for (cBaseNodeSG::ptr_t& n : nodes) {
            bool startHere = false;
            n.data()->Prepare(dirty, true, first, startHere);
            first = false;
        }
        dirty.addTo(composite);
        return dirty.base;
    }
    // Renders the composite's dirty area of a level from a transparent backdrop.
    IRect render(int level)
    {
        PlaneRegionList::Level& l = composite.level(level);
        const ChannelRegion want = l.dirty;
        l.plane.fillRegion(want, nullptr, format);
        IRect changed;
        bool first = true;
        for (cBaseNodeSG::ptr_t& n : nodes) {
            n.data()->Render(l, want, first, changed, cancel, aux, nullptr);
            first = false;
        }
        if (!cancel.load())
            l.dirty.subtract(want);
        return changed;
    }

    ISize size;
    PixelFormat format;
    PlaneRegionList composite;
    NodeList nodes;
    cSceneAuxStore aux;
    CancelWord cancel{0};
};

} // namespace Orvik::Document::TestSupport
