// The metadata tree: path rules, case folding, edits copied on write along
// their path only, removal, and the search for entries.
#include "document/DocumentData.h"
#include "document/MetaData.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik::Document;
using TestSupport::LogCapture;

TEST(MetaData, RootPaths)
{
    MetaData md;
    // One real section is needed so that the count at the end can show that none of the refused
    // root removals emptied the tree.
    md.SectionForEdit("/STD");
    // Blanks, tabs, line ends and slashes carry no name, so a path made only of them, like a null
    // or empty one, resolves to the root, which can be found but not removed.
    for (const char* path : {static_cast<const char*>(nullptr), "", "/", " / ", "\t//\r"}) {
        EXPECT_EQ(md.GetSection(path).get(), md.Root().get());
        EXPECT_TRUE(md.HasSection(path));
        EXPECT_FALSE(md.RemoveSection(path));
    }
    EXPECT_EQ(md.Root()->Subsections().size(), 1u);
}

TEST(MetaData, NamesIgnoreCase)
{
    MetaData md;
    MetaDataSection* std = md.SectionForEdit("/STD").data();
    // SetValue tells whether it replaced something: false here because the entry is new, true
    // below when the same name in another case overwrites 72 with 300.
    EXPECT_FALSE(std->SetValue("XResolution", 72));
    EXPECT_TRUE(md.HasSection("/std"));
    EXPECT_TRUE(md.HasSection("std"));
    EXPECT_TRUE(md.HasSection(" /STD/ "));
    EXPECT_TRUE(md.SectionForEdit("std").data()->SetValue("xresolution", 300));
    EXPECT_EQ(md.GetSection("/STD")->GetValue("XRESOLUTION").toInt(), 300);
    // Still one entry: the second spelling overwrote the first instead of standing beside it.
    EXPECT_EQ(md.GetSection("/STD")->Entries().size(), 1u);
    EXPECT_FALSE(md.GetSection("/STD")->GetValue("YResolution").isValid());
}

TEST(MetaData, Latin1Folding)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The pairs that fold lie 0x20 apart, as in 0xC0 and 0xE0, but so do the pairs that must not,
    // such as 0xD7 and 0xF7 or 0x5B and 0x7B. Setting that one bit on every byte would therefore
    // be a wrong fold.
    const Case cases[] = {
        {"\xC0", "\xE0", true},  // A grave
        {"\xDE", "\xFE", true},  // thorn
        {"\xD7", "\xF7", false}, // multiplication and division signs do not fold
        {"\xDF", "\xFF", false}, // sharp s is not a capital
        {"Z", "z", true},
        {"[", "{", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(metaNamesEqual(c.a, c.b), c.equal) << c.a;
}

TEST(MetaData, EditCreatesTheWholePath)
{
    MetaData md;
    const MetaDataSection::ptr_t& hints = md.SectionForEdit("/TMP/FileHints");
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->Path(), QByteArray("/TMP/FileHints"));
    EXPECT_EQ(hints->Name(), QByteArray("FileHints"));
    EXPECT_EQ(md.GetSection("/TMP")->Path(), QByteArray("/TMP"));
    // Asking again in another case finds the section already there, so /TMP keeps a single child.
    EXPECT_EQ(md.SectionForEdit("/tmp/filehints").get(), md.GetSection("/TMP/FileHints").get());
    EXPECT_EQ(md.GetSection("/TMP")->Subsections().size(), 1u);
}

TEST(MetaData, InvalidPathChangesNothing)
{
    MetaData::ptr_t md(new MetaData);
    MetaData::ptr_t other = md; // a holder that must keep seeing the same tree
    LogCapture log;
    // The detach gives md its own MetaData, since other holds the first one. The two still share a
    // root, and the failed edit must not replace it, even though /A was a valid start of the path.
    EXPECT_FALSE(md.detach()->SectionForEdit("/A//B"));
    EXPECT_FALSE(md->HasSection("/A"));
    EXPECT_EQ(md->Root().get(), other->Root().get());
    // The message with the remaining path comes before the one with the full path, so the order of
    // the records matters here.
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], QStringLiteral("lib.doc: Invalid section path /B"));
    EXPECT_EQ(log.records()[1], QStringLiteral("lib.doc: Invalid subsection path: /A//B"));

    EXPECT_FALSE(md->GetSection("/A//B"));
    EXPECT_FALSE(md->HasSection("A//B"));
    EXPECT_FALSE(md.data()->RemoveSection("/A//B"));
}

TEST(MetaData, EditsCopyOnlyTheirPath)
{
    DocumentData::ptr_t first(new DocumentData);
    first.data()->SetMetaData(MetaData::ptr_t(new MetaData));
    first.data()->MetaSectionForEdit("/STD").data()->SetValue("Author", QStringLiteral("A"));
    first.data()->MetaSectionForEdit("/EXIF").data()->SetValue("Make", QStringLiteral("M"));

    DocumentData::ptr_t second = first;
    // Both pointers hold one document at this point. The detach clones it for second, and the edit
    // then has to copy the sections on the way to /STD before writing, or first would read B as
    // well.
    second.detach()->MetaSectionForEdit("/STD").data()->SetValue("Author", QStringLiteral("B"));

    EXPECT_EQ(first->GetMetaSection("/STD")->GetValue("Author").toString(), QStringLiteral("A"));
    EXPECT_EQ(second->GetMetaSection("/STD")->GetValue("Author").toString(), QStringLiteral("B"));
    EXPECT_NE(first->GetMetaSection("/STD").get(), second->GetMetaSection("/STD").get());
    // /EXIF is off the edited path, so both documents go on sharing the very same section object.
    EXPECT_EQ(first->GetMetaSection("/EXIF").get(), second->GetMetaSection("/EXIF").get());
}

TEST(MetaData, RemovalKeepsOrder)
{
    MetaData md;
    for (const char* p : {"/A", "/B", "/C"})
        md.SectionForEdit(p);
    EXPECT_TRUE(md.RemoveSection("/b"));
    ASSERT_EQ(md.Root()->Subsections().size(), 2u);
    EXPECT_EQ(md.Root()->Subsections()[0]->Name(), QByteArray("A"));
    EXPECT_EQ(md.Root()->Subsections()[1]->Name(), QByteArray("C"));

    // A removal never creates the missing part of a path: /A exists, B does not, and the answer is
    // false.
    EXPECT_FALSE(md.RemoveSection("/A/B"));
    md.SectionForEdit("/A/B/C");
    // Removing a section takes its whole subtree along, here C, but leaves the parent /A.
    EXPECT_TRUE(md.RemoveSection("/A/B"));
    EXPECT_FALSE(md.HasSection("/A/B/C"));
    EXPECT_TRUE(md.HasSection("/A"));

    MetaDataSection* a = md.SectionForEdit("/A").data();
    a->SetValue("one", 1);
    a->SetValue("two", 2);
    a->SetValue("three", 3);
    EXPECT_TRUE(a->RemoveValue("TWO"));
    EXPECT_FALSE(a->RemoveValue("two"));
    ASSERT_EQ(a->Entries().size(), 2u);
    EXPECT_EQ(a->Entries()[0].first, QByteArray("one"));
    EXPECT_EQ(a->Entries()[1].first, QByteArray("three"));
}

TEST(MetaData, FindSectionsWithValue)
{
    MetaData md;
    md.SectionForEdit("/STD").data()->SetValue("Author", 1);
    md.SectionForEdit("/STD/Inner").data()->SetValue("author", 2);
    md.SectionForEdit("/XMP").data()->SetValue("AUTHOR", 3);
    md.SectionForEdit("/EXIF").data()->SetValue("Make", 4);
    // The leftover string checks that a search clears the list before filling it.
    QStringList paths{QStringLiteral("stale")};
    // With false the search ends at the first hit. /XMP matches too and is on the same level as
    // /STD, yet it is not listed.
    md.Root()->FindSectionsWithValue("Author", paths, false);
    EXPECT_EQ(paths, QStringList{QStringLiteral("/STD")});
    md.Root()->FindSectionsWithValue("Author", paths, true);
    // A parent comes first, then its children, then the next sibling, so /STD/Inner stands before
    // /XMP.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/STD"), QStringLiteral("/STD/Inner"), QStringLiteral("/XMP")}));
    // An empty name matches no entry, but the paths from the previous search are still cleared.
    md.Root()->FindSectionsWithValue("", paths, true);
    EXPECT_TRUE(paths.isEmpty());
}

TEST(MetaData, CopySharesRoot)
{
    MetaData a;
    a.SectionForEdit("/STD");
    MetaData b(a);
    EXPECT_EQ(a.Root().get(), b.Root().get());
    // The section is written to directly once it is returned, so SectionForEdit itself must
    // already have separated it from the one that a still holds.
    b.SectionForEdit("/STD").data()->SetValue("k", 1);
    EXPECT_FALSE(a.GetSection("/STD")->HasValue("k"));
}

// The history keeps the document before a removal: the copy loses the
// section, the original keeps it, at any depth.
TEST(MetaData, RemovalFromACopyLeavesTheOriginal)
{
    MetaData a;
    a.SectionForEdit("/A/B/C");
    a.SectionForEdit("/D");
    MetaData b(a);
    // The removed section sits below /A, so b needs its own root and its own /A before B can be
    // taken out. /D hangs directly from the root.
    EXPECT_TRUE(b.RemoveSection("/a/b"));
    EXPECT_TRUE(b.RemoveSection("/D"));
    EXPECT_TRUE(b.HasSection("/A"));
    EXPECT_FALSE(b.HasSection("/A/B"));
    EXPECT_FALSE(b.HasSection("/D"));
    EXPECT_TRUE(a.HasSection("/A/B/C"));
    EXPECT_TRUE(a.HasSection("/D"));
}
