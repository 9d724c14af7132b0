/*
 * Answers questions about a layer tree with small visitors that gather their results in fields
 * during a traversal. The searches visit groups on leave: once the target sets stop, the groups
 * still to be left are its enclosing ones, innermost first. CollectHiddenLayers and LayersBounds
 * use stop differently, to skip one group's content, and clear it again on leave. The name helpers
 * share copyMarker, so default and duplicate names agree on what a copy is. InitValidations also
 * edits the document as it walks. Nothing resets the results, so each traversal needs a fresh
 * visitor.
 */
#include "document/LayerVisitors.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/StorageFit.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace Helpers {

// For target 7 inside group 5 inside group 2, layer 7 sets stop, leaving 5 records it, and leaving
// 2 changes nothing because recorded_ is set. If the target is itself a group, its own leave only
// sets stop, so it never becomes its own parent.
void FindParentVisitor::VisitGroup(LayerGroup* group)
{
    if (stop) {
        if (!recorded_) {
            parentId = group->GetId();
            recorded_ = true;
        }
    } else if (group->GetId() == target) {
        stop = true;
    }
}

void FindParentVisitor::VisitLayer(Layer* layer)
{
    if (layer->GetId() == target)
        stop = true;
}

void GetParentsToLayerVisitor::VisitGroup(LayerGroup* group)
{
    // Testing stop first keeps a target group out of its own list, since its leave only sets the
    // flag.
    if (stop)
        groups.push_back(group);
    else if (group->GetId() == target)
        stop = true;
}

void GetParentsToLayerVisitor::VisitLayer(Layer* layer)
{
    if (layer->GetId() == target)
        stop = true;
}

void CalcTotalLocks::VisitGroup(LayerGroup* group)
{
    if (stop) {
        // For a top-level layer this is the root, even though the root's locks are kept out of
        // inherited below.
        if (!firstGroup)
            firstGroup = group;
        if (group != root)
            inherited |= group->GetLocks();
    } else if (group->GetId() == target && group != root) {
        own |= group->GetLocks();
        stop = true;
    }
}

void CalcTotalLocks::VisitLayer(Layer* layer)
{
    if (layer->GetId() == target) {
        own |= layer->GetLocks();
        stop = true;
    }
}

void CollectHiddenLayers::EnterGroup(LayerGroup* group)
{
    // Pushed before the visit, because VisitGroup recognises the root by a depth of 1.
    open_.push_back(group);
    VisitGroup(group);
}

void CollectHiddenLayers::LeaveGroup(LayerGroup* group)
{
    (void)group;
    if (!open_.empty())
        open_.pop_back();
    // Clearing stop lets the siblings after a hidden group be visited.
    if (!open_.empty()) // every group but the root
        stop = false;
}

void CollectHiddenLayers::VisitGroup(LayerGroup* group)
{
    if (open_.size() > 1 && !group->IsVisible()) {
        ids.push_back(group->GetId());
        stop = true;
    }
}

void CollectHiddenLayers::VisitLayer(Layer* layer)
{
    if (!layer->IsVisible()) {
        ids.push_back(layer->GetId());
        return;
    }
    // The layer is visible itself, so only a hidden clipping base can still hide it. The last
    // entry of the chain is taken as that base, and finding it needs the innermost open group.
    if (!(layer->GetFlags() & Layer::Clipped) || open_.empty())
        return;
    std::vector<Layer*> chain;
    open_.back()->GetClipChain(layer->GetId(), chain);
    if (!chain.empty() && !chain.back()->IsVisible())
        ids.push_back(layer->GetId());
}

} // namespace Helpers

// Groups arrive here too, through the default VisitGroup.
void FnMakeLayerId::VisitLayer(Layer* layer)
{
    if (layer->GetId() != 0)
        ids.push_back(layer->GetId());
}

std::uint32_t FnMakeLayerId::NextId() const
{
    // The answer is at most count + 1: mark which of 1..count are taken.
    std::vector<std::uint8_t> taken(ids.size() + 2, 0);
    // With ids 1, 2 and 5 the table covers 0 to 4: 5 falls outside and is ignored, 1 and 2 are
    // marked, and the answer is 3.
    for (std::uint32_t id : ids)
        if (id < taken.size())
            taken[id] = 1;
    std::uint32_t id = 1;
    // Needs no bounds test: count ids cannot occupy all of 1..count + 1, so a free slot turns up
    // inside the table.
    while (taken[id])
        ++id;
    return id;
}

void FnMaxLayerId::VisitLayer(Layer* layer)
{
    maximum = std::max(maximum, layer->GetId());
}

QString copyMarker()
{
    return QLatin1Char(' ') + QCoreApplication::translate("Document", "copy");
}

// "Layer 4 copy 2" is cut to "Layer 4" and counts as 4. Only the last word matters, so "Sky 12"
// counts as 12, while a name without a blank or with a non-numeric last word is ignored.
void sMaxNameProcessing::Process(const QString& name)
{
    QString stem = name;
    const QString marker = copyMarker();
    const int at = stem.lastIndexOf(marker);
    if (at >= 0)
        stem = stem.left(at);
    stem = stem.trimmed();
    const int blank = stem.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return;
    bool ok = false;
    const int n = stem.mid(blank + 1).toInt(&ok, 10);
    if (ok && n > maximum)
        maximum = n;
}

// Does not forward to VisitLayer, so a group's name is never counted among the layers.
void FindMaxLayerNameId::VisitGroup(LayerGroup* group)
{
    if (kind == Groups)
        processing.Process(group->GetName());
}

void FindMaxLayerNameId::VisitLayer(Layer* layer)
{
    if (kind == Layers)
        processing.Process(layer->GetName());
}

// "Sky" gives the base "Sky copy" and maximum 0; "Sky copy 3" gives the same base and maximum 3.
sMaxDuplicateNameProcessing::sMaxDuplicateNameProcessing(const QString& name) : marker(copyMarker())
{
    const int at = name.lastIndexOf(marker);
    if (at >= 0) {
        base = name.left(at + marker.size());
        maximum = std::max(0, CopyNumber(name, false));
    } else {
        base = name + marker;
    }
}

int sMaxDuplicateNameProcessing::CopyNumber(const QString& name, bool withBase) const
{
    const int at = name.lastIndexOf(marker);
    if (at < 0)
        return -1;
    const int after = at + marker.size();
    if (withBase && name.left(after) != base)
        return -1;
    if (after == name.size())
        return 1;
    if (!name.at(after).isSpace())
        return -1;
    bool ok = false;
    const int n = name.mid(after + 1).toInt(&ok, 10);
    return ok ? n : 1;
}

void sMaxDuplicateNameProcessing::Process(const QString& name)
{
    maximum = std::max(maximum, CopyNumber(name, true));
}

QString sMaxDuplicateNameProcessing::NewName() const
{
    // The first copy carries no number; after a maximum of 3 the name is "Sky copy 4". Gaps below
    // the maximum are not reused.
    return maximum + 1 == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(maximum + 1);
}

void FindNextDuplicateName::VisitLayer(Layer* layer)
{
    processing.Process(layer->GetName());
}

bool LayersBounds::isExcluded(const Layer* layer) const
{
    if (!excluded)
        return false;
    const auto& ids = excluded->ids;
    return std::find(ids.begin(), ids.end(), layer->GetId()) != ids.end();
}

void LayersBounds::LeaveGroup(LayerGroup* group)
{
    if (group != root_)
        stop = false;
}

void LayersBounds::VisitGroup(LayerGroup* group)
{
    // The first group entered is taken as the root: it adds no rectangle, and its visibility is
    // not tested.
    if (!root_) {
        root_ = group;
        return;
    }
    // A visible group adds a rectangle of its own besides those of its content. A hidden or
    // excluded one sets stop, which LeaveGroup clears for the siblings that follow.
    if (group->IsVisible() && !isExcluded(group))
        VisitLayer(group);
    else
        stop = true;
}

void LayersBounds::VisitLayer(Layer* layer)
{
    if (!layer->IsVisible() || isExcluded(layer))
        return;
    const IPoint o = Detail::floorPoint(layer->GetOffset());
    IRect r;
    // Whole storage means the full pixel plane, whatever the layer's bounds and masks.
    if (wholeStorage) {
        const PlanePtr& pixels = layer->GetPixels();
        if (!pixels || pixels->width() <= 0 || pixels->height() <= 0)
            return;
        r = pixels->rect().translated(o.x, o.y);
    } else {
        r = layer->GetBounds();
        if (r.isEmpty())
            return;
        r = r.translated(o.x, o.y);
        if (clipToMasks) {
            IRect clip;
            if (layer->GetMask() && !layer->GetMaskBounds().isEmpty()) {
                const IPoint mo = Detail::floorPoint(layer->GetMaskOffset());
                clip |= layer->GetMaskBounds().translated(mo.x, mo.y);
            }
            // A path with a raster mask uses that mask's bounds and position; only without one do
            // its geometric bounds and offset count.
            if (const DocPath* path = layer->GetVectorMask().get(); path && path->data && path->data->mask) {
                const IRect mb = path->MaskBounds();
                const IPoint po = Detail::floorPoint(path->data->position);
                if (!mb.isEmpty())
                    clip |= mb.translated(po.x, po.y);
            } else if (path) {
                const DRect& pb = path->GetBounds();
                if (!pb.isEmpty()) {
                    const IPoint po = Detail::floorPoint(path->offset);
                    // Rounded outwards so no partly covered pixel is lost: 2.3 to 5.1 becomes 2 to
                    // 6 before the offset is added.
                    clip |= IRect(int(std::floor(pb.left)) + po.x, int(std::floor(pb.top)) + po.y,
                                  int(std::ceil(pb.right)) + po.x, int(std::ceil(pb.bottom)) + po.y);
                }
            }
            // An empty clip leaves the bounds as they are, which is the case for a layer without
            // masks.
            if (!clip.isEmpty()) {
                r = r.intersected(clip);
                if (r.isEmpty())
                    return;
            }
        }
    }
    rects.push_back({double(r.left), double(r.top), double(r.right), double(r.bottom)});
}

// Disabled thumbnails are stored as a null requests_, so one null test later covers both cases.
InitValidations::InitValidations(DocumentData& document, ThumbnailRequests* requests)
    : LayerVisitor(true, true), document_(document),
      requests_(requests && requests->ThumbnailsEnabled() ? requests : nullptr)
{
}

void InitValidations::VisitSmartObjectLayer(SmartObjectLayer* layer)
{
    if (!layer->linkedFile.path.isEmpty())
        linkedSmartObject = true;
    VisitLayer(layer);
}

void InitValidations::VisitLayer(Layer* layer)
{
    QImage none;
    // Id 0 stands for the document as a whole: its selections and paths are handled here, once,
    // and the layer itself is not validated.
    if (layer->GetId() == 0) {
        if (requests_ && !layer->GetThumbnail(none, false, -1))
            requests_->RequestThumbnail(&document_, 0, 0);
        for (Selection::ptr_t& s : document_.SelectionsForEdit()) {
            if (!s)
                continue;
            Selection* sel = s.detach();
            sel->Validate(document_, 0);
            if (requests_ && !sel->GetThumbnail(none, -1))
                requests_->RequestThumbnail(&document_, 3, sel->GetId());
        }
        for (DocPath::ptr_t& p : document_.PathsForEdit()) {
            if (!p)
                continue;
            DocPath* path = p.detach();
            path->Validate(document_, false);
            if (requests_ && path->HasContent() && !path->GetThumbnail(none, -1))
                requests_->RequestThumbnail(&document_, 4, std::uint32_t(path->id));
        }
        return;
    }
    layer->Validate(document_, 0);
    if (layer->GetName().isEmpty())
        unnamed.push_back(layer);
    if (!requests_)
        return;
    // A group without a thumbnail asks for id 0, the whole document, instead of its own id.
    if (!layer->GetThumbnail(none, false, -1))
        requests_->RequestThumbnail(&document_, 0, qobject_cast<LayerGroup*>(layer) ? 0 : layer->GetId());
    if (layer->GetMask() && !layer->GetMaskBounds().isEmpty() && !layer->GetThumbnail(none, true, -1))
        requests_->RequestThumbnail(&document_, 1, layer->GetId());
    if (const DocPath* v = layer->GetVectorMask().get())
        if (!v->GetBounds().isEmpty() && !v->GetThumbnail(none, -1))
            requests_->RequestThumbnail(&document_, 2, layer->GetId());
}

} // namespace Orvik::Document
