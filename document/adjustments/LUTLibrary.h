#pragma once
// The catalogue of LUT files of the user's and the installed "LUTs"
// folders, read on first need and kept for everyone under one lock. Names
// are file names; installed ones start with '.'.

#include "document/adjustments/Adjustment_LUT3D.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Orvik::Document {

class LUTLibrary {
public:
    using sParams = Adjustment_LUT3D::sParams;
    using Entry = std::shared_ptr<sParams>;

    // The process's library over Locations' "LUTs" folders; none after exit.
    static LUTLibrary* instance();

    // A library over two given folders (tests; the process uses instance()).
    LUTLibrary(const QString& userFolder, const QString& installedFolder);

    std::vector<std::pair<QString, Entry>> entries() const;
    int revision() const;
    QString filePath(const sParams& record) const;
    bool ensureLoaded(sParams& record);
    bool registerIfMissing(const sParams& record);
    bool importFile(const QString& name) { return addEntry(name); }
    bool addEntry(const QString& name);
    bool removeLUT(const QString& name);
    bool exportFile(const sParams& record, const QString& path) { return saveToFile(record, path); }
    static bool saveToFile(const sParams& record, const QString& path);
    bool saveLUT(const sParams& record, bool asNew);

    // A name that can become a file of the user's folder: no '/', '\', "..",
    // control character, and a ".cube" or ".3dl" extension (any case). An
    // installed name is checked without its leading '.'.
    static bool isSafeName(const QString& name);

private:
    void scanFolder(bool installed);
    QString pathOf(const QString& name) const;

    QString user_;
    QString installed_;
    std::map<QString, Entry> map_;
    mutable std::mutex lock_;
    int revision_ = 1;
};

} // namespace Orvik::Document
