#pragma once
// Renders a loaded document the way the workspace first shows it: the
// colour engine's plane transforms registered (as the worker's main does),
// the working profile of its colour model where it has none, the first
// validation walk over its layers (which fits and converts their pixels to
// the document's channels and profile), then a full scene-graph pass.

#include "color/ColorXForm.h"
#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerVisitors.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "storage/PixelPlane.h"

namespace Orvik::TestSupport {

// Layers of a copied document are shared with the original: each one the
// walk below may change is made the copy's own first.
inline void detachLayers(Document::LayerGroup& group)
{
    for (Document::Layer::ptr_t& child : group.ChildrenForEdit()) {
        if (!child)
            continue;
        Document::Layer* l = child.detach();
        if (auto* g = qobject_cast<Document::LayerGroup*>(l))
            detachLayers(*g);
    }
}

inline void prepareAsWorkspace(Document::DocumentData& doc)
{
    using Document::Detail::cSceneGraph;
    DataStorage::registerColorServices();
    if (!doc.GetProfile()) {
        const int model = cSceneGraph::ColorModelOf(doc.GetChannels().bits() & cSceneGraph::kColorBits);
        doc.SetProfile(Document::WorkSpace::WorkingProfile(model));
    }
    Document::InitValidations walk(doc, nullptr);
    if (doc.RootForEdit()) {
        Document::Layer* root = doc.RootForEdit().detach();
        if (auto* g = qobject_cast<Document::LayerGroup*>(root))
            detachLayers(*g);
        root->Accept(walk);
    }
}

// The composite at level 0 of the document as the workspace shows it; the
// caller's document, held by its list or shared pointer, is left as it was
// (the shared one is copied first).
inline DataStorage::PixelPlane renderAsWorkspace(const Document::DocumentData* doc,
                                                 const Document::ActiveLayers& active = {})
{
    Document::DocumentData::ptr_t shown(const_cast<Document::DocumentData*>(doc));
    prepareAsWorkspace(*shown.detach());
    Document::Detail::cSceneGraph graph(0, false);
    graph.UpdateFromDocument(shown, 0, active, 1);
    graph.Validate(Document::Detail::SGValidateFullSync);
    return graph.Composite().level(0).plane;
}

} // namespace Orvik::TestSupport
