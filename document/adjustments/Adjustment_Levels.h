#pragma once
// Levels: per channel, [srcDark, srcLight] onto [dstDark, dstLight] through
// a gamma curve; the composite entry (id 0) acts after each channel's own.

#include "document/LayerBlending.h"
#include "document/adjustments/AdjustmentParams.h"
#include "storage/RefCounted.h"

#include <map>

namespace Orvik::DataStorage {
class LevelsLUT_Base;
}

namespace Orvik::Document {

class Adjustment_Levels : public Adjustment {
    Q_OBJECT
public:
    struct ChannelMap : std::map<int, LevelsParams> {
        friend bool operator==(const ChannelMap& a, const ChannelMap& b);
        friend bool operator!=(const ChannelMap& a, const ChannelMap& b) { return !(a == b); }
    };

    // The tables of one element type, kept in the caller's buffer manager.
    struct sPrecalcParams : RefCounted<MultiThreadedLocks> {
        std::map<int, SharedPtr<DataStorage::LevelsLUT_Base>> tables;
        // What the tables were built for; a change forces a rebuild.
        int builtType = 0;
        bool builtInverted = false;

        bool isStale(const ChannelMap& channels) const;
        template <class T> void rebuild(const ChannelMap& channels, bool inverted);
    };

    Adjustment_Levels();
    Adjustment_Levels(const Adjustment_Levels& o);
    Adjustment_Levels* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    bool IsSupported(int colorModel) const override;
    void Reset() override;
    int GetType() const override { return TypeLevels; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    // The "Channels" layout directly in group (the panel's presets use these).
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
