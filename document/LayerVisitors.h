#pragma once
// The visitors of the document and workspace core: parent search, locks,
// ids, default and duplicate names, hidden layers, layer bounds and the
// first validation of a document.

#include "document/ActiveLayers.h"
#include "document/LayerVisitor.h"
#include "storage/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Orvik::Document {

class DocumentData;
class Layer;
class LayerGroup;

namespace Helpers {

// The innermost group enclosing the target; 0 for a top-level layer.
class FindParentVisitor : public LayerVisitor {
public:
    explicit FindParentVisitor(std::uint32_t target) : LayerVisitor(false, true), target(target) {}
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    std::uint32_t target;
    std::uint32_t parentId = 0;

private:
    bool recorded_ = false;
};

// Every group enclosing the target, innermost first, the root last.
class GetParentsToLayerVisitor : public LayerVisitor {
public:
    GetParentsToLayerVisitor(std::uint32_t target, std::vector<LayerGroup*>& groups)
        : LayerVisitor(false, true), target(target), groups(groups)
    {
    }
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    std::uint32_t target;
    std::vector<LayerGroup*>& groups;
};

// The target's own locks, the locks inherited from its enclosing groups
// (the root's excluded) and the innermost enclosing group.
class CalcTotalLocks : public LayerVisitor {
public:
    CalcTotalLocks(std::uint32_t target, LayerGroup* root) : LayerVisitor(false, true), target(target), root(root) {}
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    std::uint32_t target;
    LayerGroup* root;
    LayerGroup* firstGroup = nullptr;
    std::uint32_t inherited = 0;
    std::uint32_t own = 0;
};

// Ids and names of layers that are effectively hidden: hidden groups (not
// their content), hidden layers and clipped layers whose base is hidden.
class CollectHiddenLayers : public LayerVisitor {
public:
    CollectHiddenLayers() : LayerVisitor(true, true) {}
    void EnterGroup(LayerGroup* group) override;
    void LeaveGroup(LayerGroup* group) override;
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    std::vector<std::uint32_t> ids;

private:
    std::vector<LayerGroup*> open_;
};

} // namespace Helpers

// Every non-zero id of the tree, groups included.
class FnMakeLayerId : public LayerVisitor {
public:
    FnMakeLayerId() : LayerVisitor(true, true) {}
    void VisitLayer(Layer* layer) override;
    // The smallest positive id not collected.
    std::uint32_t NextId() const;

    std::vector<std::uint32_t> ids;
};

class FnMaxLayerId : public LayerVisitor {
public:
    FnMaxLayerId() : LayerVisitor(true, true) {}
    void VisitLayer(Layer* layer) override;

    std::uint32_t maximum = 0;
};

// The marker of copied names: a blank and the translated "copy".
QString copyMarker();

// The largest number of default names ("Layer %1", "Group %1", copies
// counting as their stem).
struct sMaxNameProcessing {
    void Process(const QString& name);
    int maximum = 0;
};

class FindMaxLayerNameId : public LayerVisitor {
public:
    enum Kind { Layers, Groups };
    explicit FindMaxLayerNameId(Kind kind) : LayerVisitor(true, true), kind(kind) {}
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    Kind kind;
    sMaxNameProcessing processing;
};

// The name of the next duplicate of a layer: its stem with " copy" and the
// next free copy number.
struct sMaxDuplicateNameProcessing {
    explicit sMaxDuplicateNameProcessing(const QString& name);
    // The copy number of name, or -1.
    int CopyNumber(const QString& name, bool withBase) const;
    void Process(const QString& name);
    QString NewName() const;

    QString marker;
    QString base;
    int maximum = 0;
};

class FindNextDuplicateName : public LayerVisitor {
public:
    explicit FindNextDuplicateName(const QString& name) : LayerVisitor(true, true), processing(name) {}
    void VisitLayer(Layer* layer) override;

    sMaxDuplicateNameProcessing processing;
};

// Document rectangles of the visible layers not excluded.
class LayersBounds : public LayerVisitor {
public:
    LayersBounds(bool wholeStorage, bool clipToMasks, const ActiveLayers* excluded)
        : LayerVisitor(true, true), wholeStorage(wholeStorage), clipToMasks(clipToMasks), excluded(excluded)
    {
    }
    void LeaveGroup(LayerGroup* group) override;
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    bool wholeStorage;
    bool clipToMasks;
    const ActiveLayers* excluded;
    std::vector<DRect> rects;

private:
    bool isExcluded(const Layer* layer) const;
    LayerGroup* root_ = nullptr;
};

// Where the first validation asks for thumbnails (the scene graph).
class ThumbnailRequests {
public:
    virtual ~ThumbnailRequests() = default;
    virtual bool ThumbnailsEnabled() const = 0;
    // kind 0 content (id 0: the whole document), 1 mask, 2 vector mask,
    // 3 selection, 4 path.
    virtual void RequestThumbnail(const DocumentData* document, int kind, std::uint32_t id) = 0;
};

// Validates every layer, selection and path of a document being taken into
// a workspace and asks for the thumbnails that are missing.
class InitValidations : public LayerVisitor {
public:
    InitValidations(DocumentData& document, ThumbnailRequests* requests);
    void VisitSmartObjectLayer(SmartObjectLayer* layer) override;
    void VisitLayer(Layer* layer) override;

    std::vector<Layer*> unnamed;
    bool linkedSmartObject = false;

private:
    DocumentData& document_;
    ThumbnailRequests* requests_;
};

} // namespace Orvik::Document
