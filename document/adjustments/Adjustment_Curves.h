#pragma once
// Curves: per channel a tone curve, chained with the composite curve (id 0)
// on every channel that has an entry.

#include "document/LayerBlending.h"
#include "document/adjustments/AdjustmentParams.h"

#include <map>

namespace Orvik::Document {

class Adjustment_Curves : public Adjustment {
    Q_OBJECT
public:
    struct ChannelMap : std::map<int, CurvesParams> {
        friend bool operator==(const ChannelMap& a, const ChannelMap& b);
        friend bool operator!=(const ChannelMap& a, const ChannelMap& b) { return !(a == b); }
    };

    // The tables of one element type, kept in the caller's buffer manager.
    struct sPrecalcParams : RefCounted<MultiThreadedLocks> {
        std::map<int, SharedPtr<DataStorage::CurvesLUT_Base>> tables;
        // What the tables were built for; a change forces a rebuild in Apply.
        int builtType = 0;

        bool isStale(const ChannelMap& channels) const;
        template <class T> void rebuild(const ChannelMap& channels, int requested);
    };

    // Pen lists longer than this are cut on reading (the integer lookups are
    // bounded by the table length).
    static constexpr int kMaxPenValues = 16384;

    Adjustment_Curves();
    Adjustment_Curves(const Adjustment_Curves& o);
    Adjustment_Curves* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    bool IsSupported(int colorModel) const override;
    void Reset() override;
    int GetType() const override { return TypeCurves; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readChannels(ChannelMap& channels, const SettingsGroupRO& group);
    static void writeChannels(const ChannelMap& channels, SettingsGroupRW& group);

    ChannelMap channels;

private:
    template <class T>
    void applyT(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
                Buffers& buffers) const;
};

} // namespace Orvik::Document
