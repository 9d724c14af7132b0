/*
 * Lets Qt's meta-type system build, copy and destroy the document types from a type id or a name.
 * Each registration function hands its type and full name to one template, which registers on the
 * first call and afterwards answers the stored id. RegisterDocumentTypes runs through them all
 * behind a once flag, so a single function may also be called before or after it, in any order.
 * The user name lookup at the end stands apart and just asks the platform layer.
 */
#include "document/DocumentTypes.h"

#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "document/LayerBlending.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "platform/UserAccount.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

#include <QMetaType>

#include <mutex>
#include <new>

namespace Orvik::Document {

namespace {

// The two Needs flags make Qt run the constructor and destructor below instead of treating a value
// as plain bytes. MovableType is left out, so Qt is not told that it may relocate these objects by
// copying their memory.
constexpr QMetaType::TypeFlags kFlags =
    QMetaType::NeedsConstruction | QMetaType::NeedsDestruction | QMetaType::WasDeclaredAsMetaType;

// Copy-constructs from the source, or default-constructs, in place.
template <class T> void* construct(void* where, const void* source)
{
    // The caller owns the memory, which must hold sizeof(T) bytes. For a ptr_t type this copies
    // the pointer; for the class itself it runs that class's copy constructor.
    return source ? new (where) T(*static_cast<const T*>(source)) : new (where) T;
}

// Runs the destructor without freeing the memory.
template <class T> void destruct(void* where)
{
    static_cast<T*>(where)->~T();
}

// Each T has its own static id, and C++ guards its initialisation: a second thread waits, then
// reads the same id. The name thus counts only in the first call for a T.
template <class T> int registerType(const char* name)
{
    static const int id = QMetaType::registerNormalizedType(
        QMetaObject::normalizedType(name), static_cast<QMetaType::Destructor>(&destruct<T>),
        static_cast<QMetaType::Constructor>(&construct<T>), int(sizeof(T)), kFlags, nullptr);
    return id;
}

} // namespace

int RegisterIPointType() { return registerType<IPoint>("Orvik::IPoint"); }
int RegisterMetaDataType() { return registerType<MetaData>("Orvik::Document::MetaData"); }
int RegisterMetaDataSectionType() { return registerType<MetaDataSection>("Orvik::Document::MetaDataSection"); }
int RegisterLayerGroupType() { return registerType<LayerGroup>("Orvik::Document::LayerGroup"); }
int RegisterAdjustLayerType() { return registerType<AdjustLayer>("Orvik::Document::AdjustLayer"); }
int RegisterRasterLayerType() { return registerType<RasterLayer>("Orvik::Document::RasterLayer"); }
int RegisterShapesLayerType() { return registerType<ShapesLayer>("Orvik::Document::ShapesLayer"); }
int RegisterTextLayerType() { return registerType<TextLayer>("Orvik::Document::TextLayer"); }
int RegisterTextOnPathLayerType() { return registerType<TextOnPathLayer>("Orvik::Document::TextOnPathLayer"); }
int RegisterSmartObjectLayerType() { return registerType<SmartObjectLayer>("Orvik::Document::SmartObjectLayer"); }
int RegisterSelectionType() { return registerType<Selection>("Orvik::Document::Selection"); }
int RegisterSelectionPtrType() { return registerType<Selection::ptr_t>("Orvik::Document::Selection::ptr_t"); }
int RegisterDocPathType() { return registerType<DocPath>("Orvik::Document::DocPath"); }
int RegisterDocPathPtrType() { return registerType<DocPath::ptr_t>("Orvik::Document::DocPath::ptr_t"); }
int RegisterDocumentDataType() { return registerType<DocumentData>("Orvik::Document::DocumentData"); }
int RegisterDocumentDataPtrType() { return registerType<DocumentData::ptr_t>("Orvik::Document::DocumentData::ptr_t"); }
int RegisterLayerCombinerType() { return registerType<LayerCombiner>("Orvik::Document::LayerCombiner"); }

void RegisterDocumentTypes()
{
    // Workspaces are also built on loader threads: once, whoever comes first.
    static std::once_flag once;
    // A thread arriving while the list is being worked through blocks here, so no caller returns
    // before the names are registered.
    std::call_once(once, [] {
        RegisterIPointType();
        DataStorage::registerChannelSetMetaType();
        RegisterMetaDataType();
        RegisterMetaDataSectionType();
        RegisterLayerGroupType();
        RegisterAdjustLayerType();
        RegisterRasterLayerType();
        RegisterShapesLayerType();
        RegisterTextLayerType();
        RegisterTextOnPathLayerType();
        RegisterSmartObjectLayerType();
        RegisterSelectionType();
        RegisterSelectionPtrType();
        RegisterDocPathType();
        RegisterDocPathPtrType();
        RegisterDocumentDataType();
        RegisterDocumentDataPtrType();
        RegisterLayerCombinerType();
    });
}

QString UserDisplayName()
{
    return Platform::userFullName();
}

} // namespace Orvik::Document
