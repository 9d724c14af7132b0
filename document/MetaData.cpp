/*
 * Keeps metadata as a tree of named sections, each holding name and value pairs, reached by
 * slash-separated paths. Section and value names are compared without regard to case. Lookups
 * return a reference to the slot holding the section, or an empty slot if there is none. Copies
 * share their sections, so an edit detaches each section from the root down before changing it;
 * writing through a slot obtained by a lookup would bypass that. MetaData holds the root, answers
 * the empty path itself and passes other paths on to the root section.
 */
#include "document/MetaData.h"

#include "document/DocumentLog.h"

namespace Orvik::Document {

namespace {

// Lower-cases one Latin-1 byte, where capitals sit 32 below their small letters: 0xC9 becomes
// 0xE9. 0xD7 is the multiplication sign, which has no small form.
unsigned char fold(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    return c;
}

// Expects a normalised path; there a doubled slash is the only way a component can be empty.
bool hasEmptyComponent(const QByteArray& normalisedPath)
{
    return normalisedPath.contains("//");
}

bool isBlankOrSlash(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '/';
}

// The path without its leading and trailing blanks and slashes.
QByteArray normalised(const char* path)
{
    if (!path)
        return {};
    QByteArray p(path);
    int b = 0, e = p.size();
    while (b < e && isBlankOrSlash(p[b]))
        ++b;
    while (e > b && isBlankOrSlash(p[e - 1]))
        --e;
    // " /a/b/ " becomes "a/b". Blanks next to an inner slash stay and belong to the name.
    return p.mid(b, e - b);
}

// Splits a normalised path; false (with the warning) at an empty component.
bool splitPath(const QByteArray& path, std::vector<QByteArray>& parts)
{
    // "a/b" yields "a", then "b", and ends with start at 4, past the size of 3. An empty path
    // counts as an empty component, so callers test for it first. After a failure, parts may
    // already hold the components before the bad one.
    int start = 0;
    while (start <= path.size()) {
        int end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        if (end == start) {
            // From the second '/' of the pair on.
            qCWarning(lcDocument, "Invalid section path %s", path.mid(start).constData());
            return false;
        }
        parts.push_back(path.mid(start, end - start));
        start = end + 1;
    }
    return true;
}

void warnSubsectionPath(const char* path)
{
    qCWarning(lcDocument, "Invalid subsection path: %s", path ? path : "");
}

int childIndex(const std::vector<MetaDataSection::ptr_t>& children, const QByteArray& name)
{
    // Null slots are skipped, and the first match wins.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] && metaNamesEqual(children[i]->Name(), name))
            return int(i);
    return -1;
}

} // namespace

bool metaNamesEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

MetaDataSection::MetaDataSection()
{
    setObjectName(QStringLiteral("MetaDataSection"));
}

// Children are created with their parent's path plus a slash and the name, so "/a/b" gets the name
// "b". The root has an empty path and therefore an empty name.
MetaDataSection::MetaDataSection(const QByteArray& path) : path_(path)
{
    setObjectName(QStringLiteral("MetaDataSection"));
    const int slash = path.lastIndexOf('/');
    name_ = slash < 0 ? QByteArray() : path.mid(slash + 1);
}

// Copies the child slots and not the sections behind them, so both trees share their subsections
// until an edit detaches them.
MetaDataSection::MetaDataSection(const MetaDataSection& o)
    : Scriptable(o), path_(o.path_), name_(o.name_), entries_(o.entries_), subsections_(o.subsections_)
{
}

MetaDataSection* MetaDataSection::Clone() const
{
    return new MetaDataSection(*this);
}

// Walks component by component without detaching or creating anything. The returned reference
// points into the parent's list of subsections, so it must not be kept across a change to that
// list.
const MetaDataSection::ptr_t& MetaDataSection::FindSubsection(const char* path) const
{
    const QByteArray p = normalised(path);
    if (p.isEmpty())
        return nullSlot<ptr_t>();
    const MetaDataSection* section = this;
    const ptr_t* slot = nullptr;
    int start = 0;
    while (true) {
        int end = p.indexOf('/', start);
        if (end < 0)
            end = p.size();
        if (end == start) {
            qCWarning(lcDocument, "Invalid section path %s", p.mid(start).constData());
            return nullSlot<ptr_t>();
        }
        const int i = childIndex(section->subsections_, p.mid(start, end - start));
        if (i < 0)
            return nullSlot<ptr_t>();
        slot = &section->subsections_[std::size_t(i)];
        if (end == p.size())
            return *slot;
        section = slot->get();
        start = end + 1;
    }
}

// Creates whatever is missing on the way. With only "a" present, "a/b" detaches "a" and adds an
// empty "b" to it. On an invalid path the result is the null slot, so callers must test it before
// use.
MetaDataSection::ptr_t& MetaDataSection::SubsectionForEdit(const char* path)
{
    const QByteArray p = normalised(path);
    std::vector<QByteArray> parts;
    // The whole path is checked before anything is detached or created,
    // so a failed edit leaves the tree as it was.
    if (p.isEmpty() || !splitPath(p, parts)) {
        warnSubsectionPath(path);
        return nullSlot<ptr_t>();
    }
    MetaDataSection* section = this;
    ptr_t* slot = nullptr;
    for (const QByteArray& part : parts) {
        const int i = childIndex(section->subsections_, part);
        if (i >= 0) {
            slot = &section->subsections_[std::size_t(i)];
            // The slot lies in the parent's list, so the parent has to be detached already; going
            // from the top down guarantees that below this section.
            slot->detach();
        } else {
            section->subsections_.push_back(ptr_t::make(section->path_ + '/' + part));
            // Taken after the push, because growing the list can move its slots.
            slot = &section->subsections_.back();
        }
        section = slot->data();
    }
    return *slot;
}

bool MetaDataSection::HasSubsection(const char* path) const
{
    return bool(FindSubsection(path));
}

// Returns true only if a section was removed. If a later component is missing, the sections before
// it have been detached but hold the same content.
bool MetaDataSection::RemoveSubsection(const char* path)
{
    const QByteArray p = normalised(path);
    std::vector<QByteArray> parts;
    if (p.isEmpty()) {
        warnSubsectionPath(path);
        return false;
    }
    if (!splitPath(p, parts))
        return false;
    MetaDataSection* section = this;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const int i = childIndex(section->subsections_, parts[k]);
        if (i < 0)
            return false;
        if (k + 1 == parts.size()) {
            // Erasing the slot drops the whole subtree from this tree, so the last section needs
            // no detaching of its own.
            section->subsections_.erase(section->subsections_.begin() + i);
            return true;
        }
        section = section->subsections_[std::size_t(i)].detach();
    }
    return false;
}

const MetaDataSection::Entry* MetaDataSection::findEntry(const QByteArray& name) const
{
    for (const Entry& e : entries_)
        if (metaNamesEqual(e.first, name))
            return &e;
    return nullptr;
}

// Returns true if an existing value was replaced, false if a new entry was added. A replaced entry
// keeps its place and the spelling of its name.
bool MetaDataSection::SetValue(const QByteArray& name, const QVariant& value)
{
    if (const Entry* e = findEntry(name)) {
        const_cast<Entry*>(e)->second = value;
        return true;
    }
    entries_.emplace_back(name, value);
    return false;
}

// An absent name gives an invalid QVariant, the same as a stored invalid one; HasValue tells them
// apart.
QVariant MetaDataSection::GetValue(const QByteArray& name) const
{
    const Entry* e = findEntry(name);
    return e ? e->second : QVariant();
}

bool MetaDataSection::HasValue(const QByteArray& name) const
{
    return findEntry(name) != nullptr;
}

bool MetaDataSection::RemoveValue(const QByteArray& name)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (metaNamesEqual(it->first, name)) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Visits a section before its children. True means the search is over, so with all set it returns
// false throughout and every branch is walked. A hit in the root adds an empty path.
bool MetaDataSection::collect(const QByteArray& name, QStringList& paths, bool all) const
{
    if (HasValue(name)) {
        const int zero = path_.indexOf('\0');
        paths << QString::fromUtf8(zero < 0 ? path_ : path_.left(zero));
        if (!all)
            return true;
    }
    for (const ptr_t& child : subsections_)
        if (child && child->collect(name, paths, all))
            return true;
    return false;
}

void MetaDataSection::FindSectionsWithValue(const QByteArray& name, QStringList& paths, bool all) const
{
    // Cleared before the name is tested, so an empty name yields an empty list and not the
    // caller's old content.
    paths.clear();
    if (!name.isEmpty())
        collect(name, paths, all);
}

// The root is created here because the other methods dereference root_ without testing it.
MetaData::MetaData() : root_(MetaDataSection::ptr_t::make())
{
    setObjectName(QStringLiteral("MetaData"));
}

MetaData::MetaData(const MetaData& o) : Scriptable(o), root_(o.root_) {}

MetaData* MetaData::Clone() const
{
    return new MetaData(*this);
}

// A null path, or one of only blanks and slashes, means the root.
const MetaDataSection::ptr_t& MetaData::GetSection(const char* path) const
{
    if (normalised(path).isEmpty())
        return root_;
    return root_->FindSubsection(path);
}

MetaDataSection::ptr_t& MetaData::SectionForEdit(const char* path)
{
    const QByteArray p = normalised(path);
    // An invalid path is refused (and reported) before the root is detached.
    if (hasEmptyComponent(p))
        return root_.data()->SubsectionForEdit(path);
    // The root may be shared with a clone, so it is detached even when the caller asks for the
    // root itself.
    root_.detach();
    if (p.isEmpty())
        return root_;
    return root_.data()->SubsectionForEdit(path);
}

bool MetaData::HasSection(const char* path) const
{
    if (normalised(path).isEmpty())
        return true;
    return root_->HasSubsection(path);
}

bool MetaData::RemoveSection(const char* path)
{
    const QByteArray p = normalised(path);
    // The root cannot be removed.
    if (p.isEmpty())
        return false;
    // The call fails on the empty component before it touches the tree, so the shared root need
    // not be detached for it.
    if (hasEmptyComponent(p))
        return root_.data()->RemoveSubsection(path);
    root_.detach();
    return root_.data()->RemoveSubsection(path);
}

} // namespace Orvik::Document
