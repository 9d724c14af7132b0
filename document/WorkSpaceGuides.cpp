// The document's guides: text in the metadata entry "/ORVIK" "Guidelines",
// so they are saved with the document and follow undo and redo.

#include "document/Guides.h"
#include "document/MetaData.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"

namespace Orvik::Document {

namespace {

// GetGuides, HasGuides and SetGuides reach the entry through these two constants, so changing
// either one orphans the guides in documents already saved.
constexpr const char* kSection = "/ORVIK";
const QByteArray kEntry = QByteArrayLiteral("Guidelines");

} // namespace

// Without a document, section or entry, out is left as it was, so pass in an empty vector, as
// SendGuidesToWindow does.
void WorkSpace::GetGuides(std::vector<DataView::GuidePosition>& out) const
{
    if (!document_)
        return;
    const MetaDataSection::ptr_t& section = document_->GetMetaSection(kSection);
    if (!section || !section->HasValue(kEntry))
        return;
    DataView::guidesFromString(section->GetValue(kEntry).toString(), out);
}

bool WorkSpace::HasGuides() const
{
    if (!document_)
        return false;
    const MetaDataSection::ptr_t& section = document_->GetMetaSection(kSection);
    return section && section->HasValue(kEntry);
}

// Needs an open transaction and sends no change notice of its own; ClearGuidelines adds one before
// its commit.
void WorkSpace::SetGuides(const std::vector<DataView::GuidePosition>& guides)
{
    requireTransaction();
    if (!document_)
        return;
    const DocumentData* before = document_.get();
    DocumentData* doc = EditDocument().data();
    // EditDocument may hand back a different DocumentData, and the scene graph must then be
    // pointed at it instead of the one it held.
    if (doc != before)
        sceneGraph_->SetDocument(doc);
    if (guides.empty()) {
        // Looked up read-only first, so clearing guides that don't exist doesn't open the section
        // for editing.
        const MetaDataSection::ptr_t& section = doc->GetMetaSection(kSection);
        if (!section || !section->HasValue(kEntry))
            return;
        MetaDataSection* edited = doc->MetaSectionForEdit(kSection).data();
        edited->RemoveValue(kEntry);
        // The section can hold other entries; it goes only once no value and no subsection is
        // left.
        if (edited->Entries().empty() && edited->Subsections().empty())
            doc->RemoveMetaSection(kSection);
        return;
    }
    if (!doc->GetMetaData())
        doc->SetMetaData(MetaData::ptr_t(new MetaData));
    if (MetaDataSection::ptr_t& section = doc->MetaSectionForEdit(kSection))
        section.data()->SetValue(kEntry, DataView::guidesToString(guides));
}

void WorkSpace::ClearGuidelines()
{
    // Leaving here keeps a document without guides from getting an empty transaction.
    if (!HasGuides())
        return;
    BeginTransaction(QStringLiteral("Clear Guidelines"), QString(), BusyEdit);
    SetGuides({});
    NotifyChanges(0x2000000);
    Commit();
}

void WorkSpace::RecordGuideChange(const QString& name, const std::vector<DataView::GuidePosition>& guides)
{
    BeginTransaction(name, QString(), BusyEdit);
    SetGuides(guides);
    Commit();
}

} // namespace Orvik::Document
