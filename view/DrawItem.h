#pragma once
// The two interfaces a viewport knows its draw items by: the frame
// protocol of every item (DrawItemGPU: decide and collect the dirty area,
// paint, release GPU objects) and the properties of an item bound to one
// data source (DrawItemWO). A frame is strictly: every TestPaint, then
// IsAffected and Paint for the items that answered true, in list order;
// ReleaseGPUObjects may come between frames, after which the next
// TestPaint rebuilds everything.

#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/NotCopyable.h"

class QObject;

namespace Orvik::DataStorage {
class Region;
}

namespace Orvik::GPU {

class ClipperItem;
class FastViewport;

// Draw-mode codes of source items (their "effect").
enum DrawEffect : int {
    kEffectBase = 0,      // the base image over the checkerboard
    kEffectSelection = 8, // the selection outline
};

// Items are kept ordered by this class: effects 3 to 6 share one.
constexpr int drawEffectClass(int effect)
{
    return effect >= 3 && effect <= 6 ? 3 : effect;
}

class DrawItemGPU : public NotCopyable {
public:
    virtual ~DrawItemGPU() = default;
    // Adds to dirty (empty on entry) the view rectangles to redraw because
    // of this item, brings its GPU state up to date and, while animating on
    // an animation step, adds one to *animationCount. False when hidden or
    // with nothing to show.
    virtual bool TestPaint(FastViewport& viewport, DataStorage::Region& dirty, const IRect& clipRect,
                           bool animationStep, int* animationCount) = 0;
    // Visible and its view bounds meet the frame's dirty region.
    virtual bool IsAffected(const DataStorage::Region& dirty) = 0;
    virtual void Paint(FastViewport& viewport, const DataStorage::Region& dirty) = 0;
    virtual bool HasGPUObjects() = 0;
    // Called with the device acquired: releases every device object and
    // marks everything drawn invalid.
    virtual void ReleaseGPUObjects(FastViewport* viewport) = 0;
    virtual ClipperItem* GetClipper() { return nullptr; }

protected:
    DrawItemGPU() = default;
};

class DrawItemWO : public DrawItemGPU {
public:
    virtual QObject* GetSource() = 0;
    // Where the source's pixel (0, 0) lies in base-image coordinates.
    virtual DPoint GetOffset() = 0;
    virtual void SetOffset(const DPoint& offset) = 0;
    virtual int GetEffect() = 0;
    virtual void SetEffect(int effect) = 0;
    virtual float GetOpacity() = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual DataStorage::ChannelSet GetChannels() = 0;
    virtual void SetChannels(DataStorage::ChannelSet channels) = 0;
    // True when what it draws bypasses the display colour transform.
    virtual bool IsProfileIndependent() = 0;
    virtual void InvalidateAll(int transaction) = 0;
    virtual void InvalidateUpdated(int transaction) = 0;
};

} // namespace Orvik::GPU
