#pragma once
// The graph's shared auxiliary channels, kept by name for as long as the
// graph lives (the all-maximum "Const" alpha of the effect strokes). The
// store also serves as the scratch cache of the combine steps, so one
// object travels through every node's Render. It belongs to the thread
// that renders, so lookups take no lock.

#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"

#include <map>
#include <memory>
#include <string>

namespace Orvik::Document::Detail {

// One shared auxiliary channel.
struct sAuxCommon {
    DataStorage::DataChannel channel;
};
using AuxRecord = std::shared_ptr<sAuxCommon>;
using AuxMap = std::map<std::string, AuxRecord>;

class cSceneAuxStore : public DataStorage::BufferMgr {
public:
    // The record under name; an absent name gains an empty entry, and with
    // create an entry without a record gains one holding an empty channel.
    // Null when there is no record.
    AuxRecord GetAux(const std::string& name, bool create);

    AuxMap auxStore;
};

} // namespace Orvik::Document::Detail
