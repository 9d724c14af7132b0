/*
 * Holds an ordered list of child layers and answers bounds, lookup, traversal and clipping queries
 * by walking that list. Searches, bounds and traversal skip null slots. A search for reading
 * leaves shared layers shared, while a search for editing detaches the groups on the path to the
 * layer, so other holders of those groups do not see the change. Clipping chains are derived from
 * child order and flags at the time of the call, so inserting or removing a child has no chain
 * record to update.
 */
#include "document/LayerGroup.h"

#include "document/LayerVisitor.h"
#include "document/StorageFit.h"

namespace Orvik::Document {

LayerGroup::LayerGroup()
{
    isGroup_ = true;
    setObjectName(QStringLiteral("LayerGroup"));
}

// Copies the pointers and not the children, so both groups refer to the same layers until an edit
// detaches one.
LayerGroup::LayerGroup(const LayerGroup& o) : Layer(o), children_(o.children_) {}

LayerGroup* LayerGroup::Clone() const
{
    return new LayerGroup(*this);
}

int LayerGroup::ChildIndex(std::uint32_t id) const
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i] && children_[i]->GetId() == id)
            return int(i);
    return -1;
}

bool LayerGroup::IsVisible() const
{
    return flags_ & Visible;
}

void LayerGroup::CalcBounds(const IRect*)
{
    IRect u;
    for (const Layer::ptr_t& child : children_) {
        if (!child)
            continue;
        const IRect b = child.data()->GetBounds();
        // Offsets may be fractional; flooring keeps the union on whole pixels. A child with bounds
        // 0 to 10 at offset 2.7 adds 2 to 12, and at -0.5 it adds -1 to 9.
        const IPoint o = Detail::floorPoint(child->GetOffset());
        u |= b.translated(o.x, o.y);
    }
    SetBounds(u, true);
}

const Layer::ptr_t& LayerGroup::FindLayer(std::uint32_t id) const
{
    if (id == 0)
        return nullSlot<Layer::ptr_t>();
    for (const Layer::ptr_t& child : children_) {
        if (!child)
            continue;
        if (child->GetId() == id)
            return child;
        const Layer::ptr_t& found = child->FindLayer(id);
        if (found)
            return found;
    }
    return nullSlot<Layer::ptr_t>();
}

Layer::ptr_t& LayerGroup::FindLayerForEdit(std::uint32_t id)
{
    // Without this test an id of 0 could match a child whose own id is 0.
    if (id == 0)
        return nullSlot<Layer::ptr_t>();
    for (Layer::ptr_t& child : children_) {
        if (!child)
            continue;
        if (child->GetId() == id)
            return child;
        // The read-only search runs first, so a group is detached only once it is known to hold
        // the layer. The layer itself is not detached: the caller gets its slot and must detach
        // before changing it.
        if (qobject_cast<const LayerGroup*>(child.get()) && child->FindLayer(id))
            return child.detach()->FindLayerForEdit(id);
    }
    return nullSlot<Layer::ptr_t>();
}

void LayerGroup::Accept(LayerVisitor& visitor)
{
    if (visitor.stop)
        return;
    visitor.EnterGroup(this);
    // Children are taken by index: a visitor never edits the tree it walks.
    const int n = int(children_.size());
    for (int k = 0; k < n; ++k) {
        // An earlier child may have set stop. Breaking instead of returning lets LeaveGroup run,
        // so a group that was entered is also left.
        if (visitor.stop)
            break;
        // With three children the order is 0, 1, 2 forward and 2, 1, 0 backward.
        const int i = visitor.forward ? k : n - 1 - k;
        if (Layer* child = children_[std::size_t(i)].data())
            child->Accept(visitor);
    }
    visitor.LeaveGroup(this);
}

void LayerGroup::InsertLayer(const Layer::ptr_t& layer, std::uint32_t refId, int placement)
{
    std::size_t at = 0;
    if (refId != 0) {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i] && children_[i]->GetId() == refId) {
                // Index 0 is the top, so taking the reference's index pushes it down. For a
                // reference at index 2, Below inserts at 3 and other placement values insert at 2.
                at = placement == Below ? i + 1 : i;
                break;
            }
        }
    }
    children_.insert(children_.begin() + std::ptrdiff_t(at), layer);
}

Layer::ptr_t LayerGroup::RemoveLayer(std::uint32_t id)
{
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (*it && (*it)->GetId() == id) {
            // Moved out before the erase so the layer outlives its slot.
            Layer::ptr_t removed = std::move(*it);
            children_.erase(it);
            return removed;
        }
    }
    return {};
}

// For children A, B clipped, C clipped, D, E, asking for B, C or D gives first 1 and last 3. A and
// E give false, since neither is clipped nor has a clipped child just before it. On false, first
// and last are left as they were.
bool LayerGroup::clipChainRange(std::uint32_t childId, int& first, int& last) const
{
    const int n = int(children_.size());
    auto clipped = [&](int i) { return children_[std::size_t(i)] && (children_[std::size_t(i)]->GetFlags() & Clipped); };
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (children_[std::size_t(i)] && children_[std::size_t(i)]->GetId() == childId) {
            at = i;
            break;
        }
    if (at < 0)
        return false;
    int base = at;
    if (clipped(at)) {
        while (base < n && clipped(base))
            ++base;
        if (base == n)
            return false; // a clipped run with no base after it
    } else if (at == 0 || !clipped(at - 1)) {
        return false; // neither clipped nor a base
    }
    int start = base;
    while (start > 0 && clipped(start - 1))
        --start;
    first = start;
    last = base;
    return true;
}

void LayerGroup::GetClipChainIds(std::uint32_t childId, std::vector<std::uint32_t>& ids) const
{
    ids.clear();
    int first = 0, last = -1;
    if (!clipChainRange(childId, first, last))
        return;
    for (int i = first; i <= last; ++i)
        ids.push_back(children_[std::size_t(i)]->GetId());
}

void LayerGroup::GetClipChain(std::uint32_t childId, std::vector<Layer*>& layers) const
{
    layers.clear();
    int first = 0, last = -1;
    if (!clipChainRange(childId, first, last))
        return;
    for (int i = first; i <= last; ++i)
        layers.push_back(children_[std::size_t(i)].data());
}

} // namespace Orvik::Document
