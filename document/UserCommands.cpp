/*
 * Carries out user commands on a workspace and builds new documents and filters. The selection,
 * rasterize and merge commands share one path: begin a named transaction, let the workspace edit,
 * commit. CreateDocument completes the metadata first, then takes channels, element type, profile
 * and size from the plane before it adds a layer. CreateFilter asks the installed creator, falls
 * back on Qt's type registry, attaches the filter to the workspace and only then loads its
 * parameters. SO_Flags changes nothing and derives its bits from the listed layers and a walk over
 * the document. The creator is the only state kept here between calls.
 */
#include "document/UserCommands.h"

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "document/CheckpointList.h"
#include "document/DocumentLog.h"
#include "document/DocumentTypes.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/WorkSpaceFilter.h"
#include "document/blending/LayerCombiner.h"
#include "storage/DataChannel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QMetaType>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Orvik::Document::UserCommands {

namespace {

// Null without a document, inside an open transaction or when no selection is active (id 0).
// Deselect and InverseSelection take null as their signal to leave before they begin a
// transaction.
const Selection* activeSelection(const WorkSpace& workspace)
{
    const std::uint32_t id = std::uint32_t(workspace.GetActiveLayers().activeSelection);
    if (!workspace.GetDocument() || workspace.IsInTransaction() || id == 0)
        return nullptr;
    return workspace.GetDocument()->FindSelection(id, false).get();
}

// A fresh document-sized channel at the origin for the active selection
// (made when there is none), all 255, in the open transaction.
DataStorage::DataChannel* coverDocument(WorkSpace& workspace)
{
    Selection::ptr_t selection;
    ChannelPtr* slot = workspace.SelectionMaskForEdit(selection, true, false);
    if (!slot || !*slot || !selection)
        return nullptr;
    // Detaching has to come before the fill: the channel may be shared with an older document
    // version or with the reference InverseSelection holds, and those must keep their values.
    DataStorage::DataChannel* channel = slot->detach();
    channel->fillRectMax(channel->rect());
    selection.data()->MarkChanged();
    return channel;
}

} // namespace

bool Deselect(WorkSpace& workspace)
{
    if (!activeSelection(workspace))
        return false;
    workspace.BeginTransaction(QStringLiteral("Deselect"), QString(), WorkSpace::BusyEdit);
    workspace.SetActiveSelection(0);
    workspace.Commit();
    return true;
}

bool SelectAll(WorkSpace& workspace)
{
    if (!workspace.GetDocument() || workspace.IsInTransaction())
        return false;
    workspace.BeginTransaction(QStringLiteral("Select All"), QString(), WorkSpace::BusyEdit);
    // The result is not needed here. Commit runs even when no channel could be had, so the
    // transaction begun above is closed on this path too.
    coverDocument(workspace);
    workspace.Commit();
    return true;
}

bool InverseSelection(WorkSpace& workspace)
{
    const Selection* before = activeSelection(workspace);
    if (!before)
        return false;
    // The old values stay reachable through this reference while the
    // selection gets its new channel.
    const ChannelPtr old = before->Channel();
    // Copied before the transaction begins, together with the channel, because coverDocument puts
    // the new channel at the origin and the old position is needed to line the two up.
    const DPoint offset = before->GetOffset();
    workspace.BeginTransaction(QStringLiteral("Inverse select"), QString(), WorkSpace::BusyEdit);
    if (DataStorage::DataChannel* inverted = coverDocument(workspace); inverted && old) {
        // 255 × (255 − s) / 255 is exactly 255 − s; where the old channel
        // does not reach, the 255 stays.
        if (DataStorage::ProcessingPtr op = DataStorage::createProcessing_invert_mul(inverted->type(), inverted->type(), old->type())) {
            DataStorage::DstArg dst;
            dst.channel = inverted;
            dst.region = DataStorage::Region(inverted->rect());
            // The new channel, already filled with 255, is both the first source and the
            // destination. An old value of 200 gives 255 - 200 = 55. The old offset is floored
            // rather than cut off, so -2.5 becomes -3 and fractional positions round the same way
            // on both sides of the origin.
            DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{inverted, 0, 0},
                                         DataStorage::SrcArg{old.get(), int(std::floor(offset.x)), int(std::floor(offset.y))});
        }
    }
    workspace.Commit();
    return true;
}

} // namespace Orvik::Document::UserCommands

// ---- document commands

namespace Orvik::Document::UserCommands {

// Unlike the selection commands, this one and MergeLayers do not test for a document or an open
// transaction before they begin their own; that is left to the caller.
void RasterizeLayer(WorkSpace& workspace, const ActiveLayers& layers, const QString& name)
{
    workspace.BeginTransaction(name.isEmpty() ? QStringLiteral("Rasterize Layer") : name, QString(),
                               WorkSpace::BusyModal);
    workspace.RasterizeLayer(layers);
    workspace.Commit();
}

void MergeLayers(WorkSpace& workspace, const ActiveLayers& layers, int type)
{
    const QString name = type == 1    ? QStringLiteral("Merge Group")
                         : type == 2  ? QStringLiteral("Merge Clipping Mask")
                         : type == 8  ? QStringLiteral("Merge Visible")
                         : type == 16 ? QStringLiteral("Merge All")
                                      : QStringLiteral("Merge Layers");
    workspace.BeginTransaction(name, QString(), WorkSpace::BusyModal);
    if (type == 2) {
        std::vector<std::uint32_t> work = layers.ids;
        // Each clipping chain is merged once, even when several of its layers are listed. With
        // work {5, 6, 9} and chain {5, 6} for layer 5, both ids are erased and one merge runs. The
        // index then stays where it is, because 9 has moved into that slot; it advances only past
        // a layer without a chain.
        for (std::size_t i = 0; i < work.size();) {
            std::vector<std::uint32_t> chain;
            if (workspace.GetDocument())
                workspace.GetDocument()->GetClipChain(work[i], chain);
            if (chain.empty()) {
                ++i;
                continue;
            }
            work.erase(std::remove_if(work.begin(), work.end(),
                                      [&](std::uint32_t id) { return std::find(chain.begin(), chain.end(), id) != chain.end(); }),
                       work.end());
            ActiveLayers part;
            part.ids = chain;
            workspace.MergeLayers(part, true, false);
        }
    } else {
        // The first flag is set for types 1 and 4, the second for type 8 alone, so type 16 passes
        // false for both.
        workspace.MergeLayers(layers, (type & 1) || (type & 4), type == 8);
    }
    workspace.Commit();
}

namespace {

// Returns the fallback when there is no application object, so documents can also be created
// without one.
QVariant setting(const char* group, const char* key, const QVariant& fallback)
{
    OrvikApplication* app = OrvikApplication::instance();
    return app ? app->settingsGroup(QString::fromLatin1(group)).value(QString::fromLatin1(key), fallback) : fallback;
}

} // namespace

Layer* CreateDocument(snapshots_t& out, int kind, PlanePtr& plane, const QImage& thumbnail, int resolution)
{
    MetaData::ptr_t metadata(new MetaData);
    // With a resolution of 0 or less nothing is written here, and the overload below fills the
    // resolution in from the settings.
    if (resolution > 0) {
        MetaDataSection::ptr_t& std = metadata.data()->SectionForEdit("/STD");
        std.detach()->SetValue("XResolution", resolution);
        std.data()->SetValue("YResolution", resolution);
        std.data()->SetValue("ResolutionUnit", 2);
    }
    return CreateDocument(out, kind, plane, thumbnail, metadata);
}

// metadata is the caller's own pointer: a null one is replaced, and after the call it refers to
// the completed metadata the document received. The returned layer is a borrowed pointer that
// depends on the document in out, so it must not be used after that document is gone.
Layer* CreateDocument(snapshots_t& out, int kind, PlanePtr& plane, const QImage& thumbnail,
                      MetaData::ptr_t& metadata)
{
    const QDateTime now = QDateTime::currentDateTime();
    DocumentData::ptr_t doc(new DocumentData);
    out.documents.clear();
    // This pointer counts its own reference, so the document stays alive in out when the local doc
    // goes out of scope.
    out.documents.emplace_back(UndoTreeDocument::ptr_t(doc.data()), QString());
    out.current = -1;
    out.openedAsSmartObject = false;

    if (!metadata)
        metadata = MetaData::ptr_t(new MetaData);
    MetaDataSection* std = metadata.detach()->SectionForEdit("/STD").detach();
    if (std) {
        // Each key on its own: a file's author stays even without a copyright.
        if (!std->HasValue("Author")) {
            QString author = setting("UserInfo", "Author", QString()).toString();
            if (author.isEmpty())
                author = UserDisplayName();
            std->SetValue("Author", author);
        }
        if (!std->HasValue("Copyright")) {
            const QString copyright = setting("UserInfo", "Copyright", QString()).toString();
            if (!copyright.isEmpty())
                std->SetValue("Copyright", copyright);
        }
        if (!std->HasValue("CreationDate"))
            std->SetValue("CreationDate", now);
        // YResolution alone decides for all three keys, which are written together so that both
        // axes and the unit agree.
        if (!std->HasValue("YResolution")) {
            const int dpi = setting("Units", "ScreenResolution", 72).toInt();
            std->SetValue("XResolution", dpi);
            std->SetValue("YResolution", dpi);
            std->SetValue("ResolutionUnit", 2);
        }
    }
    DocumentData* d = doc.data();
    d->SetMetaData(metadata);
    // Without a plane the call returns null, yet out already holds a document that has its
    // metadata but no size, channels or layer. Callers must not read null as an empty out.
    if (!plane)
        return nullptr;
    DataStorage::PixelPlane* p = plane.detach();
    // Both layer kinds get an alpha channel when the plane lacks one. It is filled with the
    // maximum so that the added channel leaves the picture fully opaque. This happens before the
    // channel set is read below, so the new channel is part of it.
    if ((kind == 1 || kind == 8) && !p->hasChannel(DataStorage::kChAlpha)) {
        p->addChannel(DataStorage::kChAlpha, p->defaultType());
        DataStorage::DataChannel* alpha = p->getWritableChannel(DataStorage::kChAlpha);
        alpha->fillRectMax(alpha->rect());
    }
    // The mask keeps bits 1 to 17 and clears bit 0 and everything above, so a set of 0x0F becomes
    // 0x0E.
    d->SetChannels(DataStorage::ChannelSet(p->getChannels().bits() & 0x3FFFEu));
    d->SetElementType(p->defaultType());
    d->SetProfile(p->profile());
    d->SetSize(p->width(), p->height());

    Layer::ptr_t layer;
    if (kind == 1) {
        auto* raster = new RasterLayer;
        layer = Layer::ptr_t(raster);
        raster->SetName(QCoreApplication::translate("Document", "Layer %1").arg(1));
        raster->SetPixels(plane);
    } else if (kind == 8) {
        // A missing hint or a file that does not exist leaves only a debug record and no layer.
        // The document is still filled in, and the function returns null.
        const MetaDataSection::ptr_t& hints = metadata->GetSection("/TMP/FileHints");
        const QString fileName = hints ? hints->GetValue("OriginalFilename").toString() : QString();
        const QFileInfo info(fileName);
        if (fileName.isEmpty()) {
            qDebug("CreateDocument: LinkFileName not defined");
        } else if (!info.exists()) {
            qDebug("CreateDocument: Linked fileName '%s' not exist", fileName.toUtf8().constData());
        } else {
            auto* so = new SmartObjectLayer;
            layer = Layer::ptr_t(so);
            // baseName stops at the first dot, so "photo.final.png" names the layer "photo".
            so->SetName(info.baseName());
            so->linkedFile.path = fileName;
            so->linkedFile.size = info.size();
            so->linkedFile.modified = info.lastModified();
            so->SetSourcePlane(plane);
        }
    }
    if (layer) {
        Layer* l = layer.data();
        l->SetBlendChannels(d->GetChannels());
        l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        ActiveLayers active;
        // AddLayer gives back the id, which makes the new layer the active one in the document.
        active.Set(d->AddLayer(layer, 0, 0, LayerGroup::Above));
        d->SetActiveLayers(active);
    }
    // The root gets the thumbnail even when no layer was made.
    if (!thumbnail.isNull()) {
        d->Root()->SetThumbnail(thumbnail, false, QString());
        if (layer)
            layer->SetThumbnail(thumbnail, false, QString());
    }
    return layer.data();
}

namespace {

// A static inside the function is built on first use, so the creator can be installed during
// start-up regardless of the order in which other statics are built.
FilterCreator& creator()
{
    static FilterCreator c;
    return c;
}

void reportError(WorkSpace& workspace, const QString& title, const QString& text, QString* errorText)
{
    if (errorText)
        *errorText = text;
    else if (WorkSpaceWindow* window = workspace.ImageWindow())
        window->ShowCritical(title, text);
    else
        qCCritical(lcDocument).noquote() << title << text;
}

SmartObjectLayer* singleSmartObject(const WorkSpace& workspace)
{
    const DocumentData* doc = workspace.GetDocument().get();
    const auto& ids = workspace.GetActiveLayers().ids;
    if (!doc || ids.size() != 1)
        return nullptr;
    const Layer::ptr_t& l = doc->FindLayer(ids.front());
    if (!l || l->GetKind() != Layer::KindSmartObject)
        return nullptr;
    // The document is read through const access, but CreateFilter has to switch the layer's pixel
    // edit on and off, hence the cast.
    return qobject_cast<SmartObjectLayer*>(const_cast<Layer*>(l.get()));
}

} // namespace

void SetFilterCreator(FilterCreator c)
{
    creator() = std::move(c);
}

bool CanCreateFilter(const QString& className)
{
    if (creator())
        return true;
    // The lookup only checks the registered class and makes no object, so a true answer does not
    // promise that CreateFilter succeeds: construction or Attach can still fail there.
    const int type = QMetaType::type(className.toLatin1().constData());
    const QMetaObject* mo = type != QMetaType::UnknownType ? QMetaType::metaObjectForType(type) : nullptr;
    return mo && mo->inherits(&WorkSpaceFilter::staticMetaObject);
}

void LockGuidelines(WorkSpace& workspace, bool locked)
{
    if (WorkSpaceWindow* window = workspace.ImageWindow())
        window->SetGuidesLocked(locked);
}

SharedFilter CreateFilter(WorkSpace& workspace, const QString& className, const SettingsGroupRO* parameters,
                          bool restoringFlag, QString* errorText)
{
    SharedFilter filter;
    if (creator())
        filter = creator()(workspace, className);
    // A creator that returns null does not end the search; the class name is then looked up in
    // Qt's type registry.
    if (!filter) {
        const QByteArray name = className.toLatin1();
        if (name.isEmpty())
            return nullptr;
        WorkSpaceFilter* made = nullptr;
        const int type = QMetaType::type(name.constData());
        if (type != QMetaType::UnknownType)
            if (const QMetaObject* mo = QMetaType::metaObjectForType(type))
                if (QObject* object = mo->newInstance()) {
                    made = qobject_cast<WorkSpaceFilter*>(object);
                    // An object of another class was still created by newInstance and has no owner
                    // yet, so it is deleted here.
                    if (!made)
                        delete object;
                }
        if (!made) {
            qDebug("CreateFilter, Error create effect: %s\n", name.constData());
            return nullptr;
        }
        // deleteLater puts the deletion off until the event loop runs, so the last reference may
        // be dropped while one of the filter's own slots is still on the call stack.
        filter = SharedFilter(made, [](WorkSpaceFilter* f) { f->deleteLater(); });
    }
    filter->restoring = restoringFlag;
    SmartObjectLayer* so = nullptr;
    // A filter marked NoSmartFilter skips this whole block: it is not refused on a smart object,
    // and the layer is not switched to pixel edit for it.
    if (SmartObjectLayer* single = singleSmartObject(workspace); single && !filter->HasClassInfo("NoSmartFilter")) {
        if (!filter->WorksOnSmartObjects()) {
            reportError(workspace, filter->Title(),
                        QCoreApplication::translate("Document", "This filter does not work on the smart object."),
                        errorText);
            return nullptr;
        }
        so = single;
        so->SetPixelEdit(true);
        filter->setProperty("SO2RasterId", QString::number(so->GetId()));
    }
    const QString error = filter->Attach(&workspace);
    // Pixel edit and the property are needed only while Attach runs. They are undone before the
    // error check, so a failed Attach does not leave the layer in that mode. An invalid QVariant
    // removes a dynamic property.
    if (so) {
        so->SetPixelEdit(false);
        filter->setProperty("SO2RasterId", QVariant());
    }
    if (!error.isEmpty()) {
        reportError(workspace, filter->Title(), error, errorText);
        return nullptr;
    }
    // Parameters are loaded only into a filter that attached successfully. The restoring flag
    // reaches LoadParameters only for filters that work on smart objects; for others it is passed
    // as false.
    if (parameters)
        filter->LoadParameters(SettingsGroupRO(*parameters, filter->SettingsGroupName()),
                               filter->WorksOnSmartObjects() ? restoringFlag : false);
    return filter;
}

std::uint32_t SO_Flags(const WorkSpace* workspace, const ActiveLayers& layers)
{
    if (!workspace || !workspace->GetDocument())
        return 0;
    const DocumentData& doc = *workspace->GetDocument();
    // Normalizing works on a copy, so the caller's list stays unchanged.
    ActiveLayers list = layers;
    doc.NormalizeActiveLayers(list, 0, true);
    if (list.ids.empty())
        return 0;
    const auto fullyLocked = [&](std::uint32_t id) { return (doc.GetTotalLocks(id) & 0x10) != 0; };
    const Layer* single = list.ids.size() == 1 ? doc.FindLayer(list.ids.front()).get() : nullptr;
    const auto* so = single && single->GetKind() == Layer::KindSmartObject
                         ? qobject_cast<const SmartObjectLayer*>(single) : nullptr;
    std::uint32_t flags = 0;
    // Several layers qualify only if none of them is fully locked; one locked layer among three is
    // enough to drop the flag.
    if (list.editTarget == 0 && list.subItemKind == 0) {
        if (single ? !fullyLocked(single->GetId())
                   : std::none_of(list.ids.begin(), list.ids.end(), fullyLocked))
            flags |= SO_Plain;
    }
    if (so) {
        // An object that has both a path and embedded data counts as embedded, here and in the
        // walk below.
        const bool linked = !so->linkedFile.path.isEmpty() && so->embeddedData.isEmpty();
        bool hidden = false;
        for (std::uint32_t id : list.ids)
            if (const Layer::ptr_t& l = doc.FindLayer(id); l && !(l->GetFlags() & Layer::Visible))
                hidden = true;
        if (linked && !hidden && list.editTarget == 0)
            flags |= SO_LinkedVisible;
        if (!fullyLocked(so->GetId()))
            flags |= SO_Unlocked;
        if (linked)
            flags |= SO_Linked;
    }
    int selectedLinked = 0, embedded = 0, selectedEmbedded = 0, missing = 0, changed = 0;
    // The walk covers the whole document, not just the listed layers; the list matters only for
    // the two selected counts. It is a std::function because a lambda held by auto could not call
    // itself by name.
    std::function<void(const Layer*)> walk = [&](const Layer* l) {
        if (!l)
            return;
        if (const auto* g = qobject_cast<const LayerGroup*>(l)) {
            for (const Layer::ptr_t& c : g->Children())
                walk(c.get());
            return;
        }
        const auto* s = qobject_cast<const SmartObjectLayer*>(l);
        // A fully locked smart object adds to none of the counts, so its changed file does not
        // raise SO_Changed either.
        if (!s || l->GetKind() != Layer::KindSmartObject || fullyLocked(l->GetId()))
            return;
        const bool selected = std::find(list.ids.begin(), list.ids.end(), l->GetId()) != list.ids.end();
        const bool linked = !s->linkedFile.path.isEmpty() && s->embeddedData.isEmpty();
        if (linked)
            selectedLinked += selected;
        else {
            ++embedded;
            selectedEmbedded += selected;
        }
        if (!s->linkedFile.path.isEmpty()) {
            const int state = s->linkedFile.Check();
            missing += state == 1;
            changed += state == 2;
        }
    };
    walk(doc.Root().get());
    // Some of these constants hold more than one bit and overlap: SO_SelectedLinked (0x240) and
    // SO_SelectedEmbedded (0x280) share 0x200. A caller testing for one must compare the whole
    // value, since 0x280 & 0x240 is 0x200 and not zero.
    if (selectedLinked > 0)
        flags |= SO_SelectedLinked;
    if (embedded > 0)
        flags |= SO_Embedded;
    if (selectedEmbedded > 0 && selectedEmbedded != missing)
        flags |= SO_SelectedEmbedded;
    if (changed > 0)
        flags |= SO_Changed;
    return flags;
}

} // namespace Orvik::Document::UserCommands
