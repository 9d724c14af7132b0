/*
 * Gives every visit operation a default that ends in VisitLayer, which does nothing, so a subclass
 * that overrides only VisitLayer still receives layers of every kind. EnterGroup and LeaveGroup
 * are complementary: groupsFirst decides which one calls VisitGroup, so the pair visits a group
 * once, not twice.
 */
#include "document/LayerVisitor.h"

#include "document/LayerGroup.h"
#include "document/LayerKinds.h"

namespace Orvik::Document {

LayerVisitor::~LayerVisitor() = default;

void LayerVisitor::EnterGroup(LayerGroup* group)
{
    if (groupsFirst)
        VisitGroup(group);
}

void LayerVisitor::LeaveGroup(LayerGroup* group)
{
    if (!groupsFirst)
        VisitGroup(group);
}

void LayerVisitor::VisitGroup(LayerGroup* group)
{
    VisitLayer(group);
}

void LayerVisitor::VisitAdjustLayer(AdjustLayer* layer)
{
    VisitLayer(layer);
}

void LayerVisitor::VisitRasterLayer(RasterLayer* layer)
{
    VisitLayer(layer);
}

void LayerVisitor::VisitShapesLayer(ShapesLayer* layer)
{
    VisitLayer(layer);
}

void LayerVisitor::VisitTextLayer(TextLayer* layer)
{
    VisitLayer(layer);
}

void LayerVisitor::VisitTextOnPathLayer(TextOnPathLayer* layer)
{
    VisitLayer(layer);
}

void LayerVisitor::VisitSmartObjectLayer(SmartObjectLayer* layer)
{
    VisitLayer(layer);
}

void LayerVisitor::VisitLayer(Layer*) {}

} // namespace Orvik::Document
