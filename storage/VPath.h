#pragma once
// One vector path: subpaths of straight and cubic segments stored in doubles,
// with a fill rule, a combine mode, a group number and a name. Paths are
// shared values (copy before a change through SharedPtr::detach); each keeps
// its bounds and, on demand, the equivalent toolkit path (see VPathCache.h,
// the one header that brings in QtGui).

#include "storage/Geometry.h"
#include "storage/RefCounted.h"
#include "storage/SpinLock.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

// The fuzz of every point comparison of paths (1e-6 in single precision).
constexpr double kPathEpsilon = 9.999999974752427e-7;

class VPath : public RefCounted<MultiThreadedLocks>, public Tagged {
public:
    enum Mode : std::int32_t { Add = 0, Subtract = 1, Intersect = 2 };
    enum Flag : std::uint32_t { Convex = 1, WindingFill = 2, NeedMoveTo = 4, BoundsDirty = 8 };
    enum NodeType : std::int32_t { MoveTo = 0, LineTo = 1, CurveTo = 2, CurveToData = 3 };

    // A cubic segment is CurveTo (first control point), CurveToData (second
    // control point), CurveToData (end point); it starts at the node before.
    struct Node {
        double x = 0;
        double y = 0;
        NodeType type = MoveTo;
        DPoint point() const { return {x, y}; }
    };
    using Polygon = std::vector<DPoint>;

    // Stamp and toolkit path; defined in storage/VPathCache.h.
    struct sCache;
    using CachePtr = SharedPtr<sCache>;

    VPath();
    // New tag; nodes and fields copied, the cache shared.
    VPath(const VPath& o);
    VPath& operator=(const VPath&) = delete;
    ~VPath() override;

    std::int32_t mode() const { return mode_; }
    void setMode(std::int32_t mode);
    std::int32_t group() const { return group_; }
    void setGroup(std::int32_t group) { group_ = group; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Flag bits, BoundsDirty included.
    std::uint32_t flags() const;
    bool testFlag(Flag f) const { return (flags() & f) != 0; }
    void setConvex(bool on);
    void setWindingFill(bool on);
    void setOddEvenFill(bool on) { setWindingFill(!on); }
    void setNeedMoveTo(bool on);
    // true invalidates bounds and cache; false declares the stored bounds current.
    void setBoundsDirty(bool on);

    const std::vector<Node>& nodes() const { return nodes_; }
    bool isEmpty() const { return nodes_.empty(); }
    std::int32_t subpathStart() const { return subpathStart_; }

    void moveTo(const DPoint& p);
    void moveTo(double x, double y) { moveTo(DPoint{x, y}); }
    void lineTo(const DPoint& p);
    void lineTo(double x, double y) { lineTo(DPoint{x, y}); }
    void cubicTo(const DPoint& c1, const DPoint& c2, const DPoint& end);
    void quadTo(const DPoint& c, const DPoint& end);
    void ensureMoveTo();
    void clear();
    // The closed outline of r; an empty r leaves the path empty.
    void setRect(const DRect& r);

    bool isClosed() const;
    // Length of the first subpath, flattened with tolerance 0.5; 0 without a
    // segment.
    double length() const;
    bool isValid(bool strict = false, bool singleSubpath = false) const;

    // Cached; filled on first use (safe while the path is shared between threads).
    DRect boundingRect() const;
    // Left and top edges inside, right and bottom outside; nodes are inside.
    bool contains(const DPoint& p) const;

    // Polygons of at least two points, one per subpath. maxPoints > 1 stops the
    // walk once a polygon holds that many points. Tolerances below 0.001
    // (0 and NaN included) are taken as 0.001.
    void flatten(std::vector<Polygon>& out, int maxPoints, double tolerance) const;
    void flattenTransformed(std::vector<Polygon>& out, const ::Orvik::Detail::Matrix3x3& m, int maxPoints,
                            double tolerance) const;

    // The held toolkit path, built and held on first use.
    CachePtr cache() const;
    // The stamp of the held cache; 0 without one.
    std::int32_t cacheStamp() const;

    void translate(const DPoint& offset);
    void transform(const ::Orvik::Detail::Matrix3x3& m, bool clearName);

private:
    void invalidate();
    void dropCache();
    void appendNode(double x, double y, NodeType t) { nodes_.push_back({x, y, t}); }
    DRect computeBounds() const;
    // The held cache made private to this path (copied when shared) and restamped.
    sCache* detachCache();

    std::int32_t mode_ = Add;
    std::uint32_t flags_ = 0; // all bits but BoundsDirty
    std::int32_t group_ = 0;
    QString name_;
    std::int32_t subpathStart_ = 0;
    std::vector<Node> nodes_;
    // Filled lazily by const readers: guarded by lazyLock_.
    mutable SpinLock lazyLock_;
    mutable bool boundsDirty_ = false;
    mutable DRect bounds_;
    mutable CachePtr cache_;
};

} // namespace Orvik::DataStorage
