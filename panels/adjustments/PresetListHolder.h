#pragma once
// The process-wide preset list of one adjustment panel kind: created and
// loaded (built-in file, then the user's) on first use, written back and
// destroyed at exit; null once destroyed.

#include "app/SettingsGroup.h"

#include <QVariant>

#include <cmath>

namespace Orvik::Document {

template <class List> class PresetListHolder {
public:
    static List* instance()
    {
        if (gone())
            return nullptr;
        static PresetListHolder holder;
        return holder.list_;
    }

private:
    PresetListHolder() : list_(new List)
    {
        list_->loadFile(true);
        list_->loadFile(false);
    }
    ~PresetListHolder()
    {
        delete list_;
        list_ = nullptr;
        gone() = true;
    }
    static bool& gone()
    {
        static bool value = false;
        return value;
    }
    List* list_;
};

// A value read from a preset that is NaN or infinite becomes the default:
// it never compares equal and would reach the kernels.
inline double finiteOr(double value, double def)
{
    return std::isfinite(value) ? value : def;
}
inline float finiteOr(float value, float def)
{
    return std::isfinite(value) ? value : def;
}
// False when the group holds key as a number that is NaN or infinite (a
// reader that clamps would turn an infinity into a limit).
inline bool storedFinite(const SettingsGroupRO& group, const QString& key)
{
    bool ok = false;
    const double v = group.value(key).toDouble(&ok);
    return !ok || std::isfinite(v);
}

} // namespace Orvik::Document
