#pragma once
// Registration of the document types with Qt's meta-type system under
// their full class names, so the toolkit can make, copy and destroy them
// given a type id or a name; the base of the filters a workspace binds;
// the user's display name for new documents.

#include "document/WorkSpaceFilter.h"

#include <QObject>
#include <QString>

namespace Orvik::Document {

// Registers every type once per process, whichever thread comes first;
// later calls return at once. The first workspace calls it.
void RegisterDocumentTypes();

// The ids, registering on first use.
int RegisterIPointType();
int RegisterMetaDataType();
int RegisterMetaDataSectionType();
int RegisterLayerGroupType();
int RegisterAdjustLayerType();
int RegisterRasterLayerType();
int RegisterShapesLayerType();
int RegisterTextLayerType();
int RegisterTextOnPathLayerType();
int RegisterSmartObjectLayerType();
int RegisterSelectionType();
int RegisterSelectionPtrType();
int RegisterDocPathType();
int RegisterDocPathPtrType();
int RegisterDocumentDataType();
int RegisterDocumentDataPtrType();
int RegisterLayerCombinerType();

// The logged-on user's full name; empty when the system has none.
QString UserDisplayName();

} // namespace Orvik::Document
