#pragma once
// The metadata tree of a document: sections addressed by slash paths
// ("/STD", "/TMP/FileHints"), each holding named values. Names compare
// without regard to case (Latin-1 folding). Sections are shared between
// copies of a document; every edit detaches the sections on its path, so
// sections off the path stay shared.

#include "document/Scriptable.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace Orvik::Document {

class MetaDataSection : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<MetaDataSection>;
    using Entry = std::pair<QByteArray, QVariant>;

    // The root: empty path and name.
    MetaDataSection();
    // The name is the part of path after its last '/'.
    explicit MetaDataSection(const QByteArray& path);
    // Copies path, name and entries; shares every child.
    MetaDataSection(const MetaDataSection& o);
    MetaDataSection* Clone() const override;

    const QByteArray& Path() const { return path_; }
    const QByteArray& Name() const { return name_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::vector<ptr_t>& Subsections() const { return subsections_; }

    // Paths are relative to this section; leading and trailing blanks and
    // slashes are ignored; an empty component ("A//B") makes the path
    // invalid (a warning in "lib.doc"). Failed lookups answer the null slot.
    const ptr_t& FindSubsection(const char* path) const;
    // Detaches every section on the path and creates missing ones. An
    // invalid path changes nothing.
    ptr_t& SubsectionForEdit(const char* path);
    bool HasSubsection(const char* path) const;
    // Removes the section with its subtree; true when one was removed.
    bool RemoveSubsection(const char* path);

    // True when an entry was replaced, false when one was appended.
    bool SetValue(const QByteArray& name, const QVariant& value);
    // An invalid variant when there is no such entry.
    QVariant GetValue(const QByteArray& name) const;
    bool HasValue(const QByteArray& name) const;
    bool RemoveValue(const QByteArray& name);
    // Paths of the sections of this subtree (pre-order) holding the entry;
    // only the first unless all.
    void FindSectionsWithValue(const QByteArray& name, QStringList& paths, bool all) const;

private:
    const Entry* findEntry(const QByteArray& name) const;
    // Collects into paths; true once the search may end.
    bool collect(const QByteArray& name, QStringList& paths, bool all) const;

    QByteArray path_;
    QByteArray name_;
    std::vector<Entry> entries_;
    std::vector<ptr_t> subsections_;
};

class MetaData : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<MetaData>;

    MetaData();
    // Shares the root.
    MetaData(const MetaData& o);
    MetaData* Clone() const override;

    const MetaDataSection::ptr_t& Root() const { return root_; }

    // A null, empty or only-slashes-and-blanks path means the root.
    const MetaDataSection::ptr_t& GetSection(const char* path) const;
    MetaDataSection::ptr_t& SectionForEdit(const char* path);
    bool HasSection(const char* path) const;
    // The root is never removed.
    bool RemoveSection(const char* path);

private:
    MetaDataSection::ptr_t root_;
};

// Latin-1 case-insensitive equality of section and entry names.
bool metaNamesEqual(const QByteArray& a, const QByteArray& b);

} // namespace Orvik::Document
