#pragma once
// The base of every document object: a Qt object identity, an intrusive
// atomic reference count and a process-wide tag. Objects are shared between
// the workspace, the undo history, the scene graph and file writers through
// copy-on-write pointers: a writer detaches the slot it changes, which
// clones the object (with its dynamic class) when another holder exists.

#include "storage/RefCounted.h"

#include <QObject>

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::Document {

class BaseAutomationUI;

// Clone policy of the document pointers: the virtual Clone keeps the
// dynamic class of the source.
template <class T> struct CloneViaClone {
    static T* clone(const T& src) { return static_cast<T*>(src.Clone()); }
};

class Scriptable : public QObject, public RefCounted<MultiThreadedLocks>, public Tagged {
    Q_OBJECT
public:
    template <class T> using Ptr = SharedPtr<T, CloneViaClone<T>>;
    using ptr_t = Ptr<Scriptable>;

    Scriptable();
    // A new object: new tag, count 0, the source's name. No Qt parent: the
    // count alone owns a document object, so a clone must not also belong
    // to the source's parent.
    Scriptable(const Scriptable& o);
    Scriptable& operator=(const Scriptable&) = delete;
    ~Scriptable() override;

    // A new object of the same dynamic class, copy-constructed, count 0.
    virtual Scriptable* Clone() const = 0;
    // The property panel of the object, or null.
    virtual BaseAutomationUI* CreateUI();
    // Writes / reads the object's parameters as keys of the group.
    virtual void Save(SettingsGroupRW& group) const;
    virtual void Load(const SettingsGroupRO& group);
};

// The slot that lookups hand back when nothing is found: created once,
// thread-safely, and never written. Callers test its pointer.
template <class P> P& nullSlot()
{
    static P slot;
    return slot;
}

} // namespace Orvik::Document
