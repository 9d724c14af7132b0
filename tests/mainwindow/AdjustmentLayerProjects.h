// Window tests of adjustment layers: a stored project edited to hold them
// above the foreground, and the colour samples of a composite to compare.
#pragma once

#include "MemoryFileFormats.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/UndoTreeDocument.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace MainWindowTest {

// The history entry an edited document becomes: the document itself, or
// what a test makes of it (say, the document through a project file).
using StoreEdited = std::function<Orvik::Document::UndoTreeDocument::ptr_t(Orvik::Document::DocumentData*, const QString&)>;

// The stored project with one adjustment layer per entry above the
// foreground, the first lowest.
inline MemoryFormats::File withAdjustmentLayers(const MemoryFormats::File& source,
                                                const std::vector<Orvik::Document::Adjustment::ptr_t>& adjustments,
                                                const StoreEdited& store = {})
{
    using namespace Orvik::Document;
    MemoryFormats::File file = source;
    auto& pair = file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())];
    DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
    DocumentData* d = doc.detach();
    ::ClassifyLayers layers;
    d->RootForEdit().detach()->Accept(layers);
    std::uint32_t below = layers.Foreground;
    for (const Adjustment::ptr_t& a : adjustments) {
        auto* adjust = new AdjustLayer;
        adjust->SetAdjustment(a);
        adjust->SetBlendChannels(d->GetChannels());
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        Layer::ptr_t layer(adjust);
        below = d->AddLayer(layer, 0, below, LayerGroup::Above);
    }
    pair.first = store ? store(d, pair.second) : UndoTreeDocument::ptr_t(d);
    return file;
}

// The red, green and blue samples of an 8-bit plane, one channel after the other.
inline std::vector<std::uint8_t> colourOf(const Orvik::DataStorage::PixelPlane& p)
{
    std::vector<std::uint8_t> out;
    for (int id : {2, 3, 4}) {
        std::vector<std::uint8_t> v(std::size_t(p.width()) * std::size_t(p.height()));
        Orvik::DataStorage::getData(*p.getChannel(id), p.rect(), v.data(), 0);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

} // namespace MainWindowTest
