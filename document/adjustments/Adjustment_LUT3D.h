#pragma once
// 3D LUT: maps Red, Green and Blue through the LUT the library holds under
// the adjustment's name (or the numbers an editor or a document put in).

#include "document/LayerBlending.h"
#include "document/adjustments/LUTData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>

namespace Orvik::Document {

class Adjustment_LUT3D : public Adjustment {
    Q_OBJECT
public:
    // A LUT as the system names it: library name, header texts, the LUT
    // editor's data block, and its numbers, shared by every copy.
    struct sParams {
        QString name;
        QString title;
        QString copyright;
        QString author;
        QStringList comments;
        QByteArray editorData;
        int editCount = 0;
        cLUT_1D3_3D::ptr_t lut;
        bool trilinear = false;

        sParams() = default;
        sParams(const sParams&) = default;
        sParams& operator=(const sParams&) = default;
        sParams(sParams&& o) noexcept { *this = std::move(o); }
        sParams& operator=(sParams&& o) noexcept;

        bool hasData() const { return lut && lut->hasData(); }
    };

    Adjustment_LUT3D();
    Adjustment_LUT3D(const Adjustment_LUT3D& o);
    Adjustment_LUT3D* Clone() const override;
    void Reset() override {}
    int GetType() const override { return TypeLUT3D; }
    bool HasEffect() const override { return true; }
    bool AffectsAlpha() const override { return false; }
    bool IsEqual(const Adjustment& other) const override;
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type, DataStorage::ProfileRef& profile) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;

    // The LUT editor's preview: maps with a LUT being edited. False when the
    // progress record reports cancellation.
    static bool applyTile(cLUT_1D3_3D::ptr_t lut, bool trilinear, const DataStorage::PixelPlane& source,
                          DataStorage::PixelPlane& destination, const DataStorage::Region& rects,
                          DataStorage::ProgressData* progress);

    // Apply fills it from the library on first use, under loadLock_; Save, IsEqual and copies read it
    // under the same lock, so a render on another thread never meets a half-written record.
    mutable sParams params;
    // A copy of params taken under that lock.
    sParams lockedParams() const;

private:
    mutable std::mutex loadLock_;
};

} // namespace Orvik::Document
