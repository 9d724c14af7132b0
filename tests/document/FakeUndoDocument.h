/*
 * Stands in for a real document version, so that a test can follow it by its label and see which
 * calls reached it. Instances are created on the heap by make and live as long as counted pointers
 * hold them. The setters and CheckpointCopy append to the calls list, while the getters leave no
 * trace there.
 */
#pragma once
// A document version for the history's tests: a label, the history-brush
// mark, an active-layers record (an int) and the calls made on it.

#include "document/UndoTreeDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Orvik::Test {

class FakeUndoDocument : public Document::UndoTreeDocument, public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = Document::UndoTreeDocument::ptr_t;

    explicit FakeUndoDocument(QString label) : label(std::move(label)) {}
    static ptr_t make(const QString& label) { return ptr_t(new FakeUndoDocument(label)); }
    // The cast is unchecked, so the pointer must really hold a FakeUndoDocument.
    static FakeUndoDocument* of(const ptr_t& p) { return static_cast<FakeUndoDocument*>(p.data()); }
    static QString labelOf(const ptr_t& p) { return p ? of(p)->label : QStringLiteral("null"); }

    void addRef() const noexcept override { RefCounted::addRef(); }
    void release() const noexcept override { RefCounted::release(); }

    bool IsHistoryBrushSource() const override { return brushSource; }
    void SetHistoryBrushSource(bool source) override
    {
        calls << QStringLiteral("SetHistoryBrushSource(%1)").arg(source);
        brushSource = source;
    }
    std::any ActiveLayersRecord() const override { return activeLayers; }
    void SetActiveLayersRecord(const std::any& record) override
    {
        calls << QStringLiteral("SetActiveLayersRecord");
        // A record that holds anything but an int throws std::bad_any_cast here, after the call
        // has been logged.
        activeLayers = std::any_cast<int>(record);
    }
    ptr_t CheckpointCopy(const QDateTime& when) const override
    {
        // Logged on the source, which is why calls is mutable; the copy starts with an empty list
        // and no brush mark.
        calls << QStringLiteral("CheckpointCopy");
        auto* copy = new FakeUndoDocument(label + QStringLiteral(" checkpoint"));
        copy->created = when;
        copy->activeLayers = activeLayers;
        return ptr_t(copy);
    }

    QString label;
    bool brushSource = false;
    int activeLayers = 0;
    QDateTime created;
    mutable QStringList calls;
};

} // namespace Orvik::Test
