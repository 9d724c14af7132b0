#pragma once
// Double dispatch over a layer tree. A layer's Accept calls the visit
// operation of its own class; a group calls EnterGroup, its children's
// Accept and LeaveGroup. stop ends a group's loop (a visitor that clears
// it in LeaveGroup skips just that group's content); groupsFirst visits a
// group on entry instead of on leave; forward takes children from the top
// of the stack (index 0) down.

namespace Orvik::Document {

class Layer;
class LayerGroup;
class AdjustLayer;
class RasterLayer;
class ShapesLayer;
class TextLayer;
class TextOnPathLayer;
class SmartObjectLayer;

class LayerVisitor {
public:
    LayerVisitor(bool groupsFirst = true, bool forward = true) : groupsFirst(groupsFirst), forward(forward) {}
    virtual ~LayerVisitor();

    virtual void EnterGroup(LayerGroup* group);
    virtual void LeaveGroup(LayerGroup* group);
    virtual void VisitGroup(LayerGroup* group);
    virtual void VisitAdjustLayer(AdjustLayer* layer);
    virtual void VisitRasterLayer(RasterLayer* layer);
    virtual void VisitShapesLayer(ShapesLayer* layer);
    virtual void VisitTextLayer(TextLayer* layer);
    virtual void VisitTextOnPathLayer(TextOnPathLayer* layer);
    virtual void VisitSmartObjectLayer(SmartObjectLayer* layer);
    virtual void VisitLayer(Layer* layer);

    bool stop = false;
    bool groupsFirst;
    bool forward;
};

} // namespace Orvik::Document
