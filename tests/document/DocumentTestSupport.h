#pragma once
// Small builders shared by the document tests: layers with pixels, and a
// capture of the records logged while a test runs.

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/Scriptable.h"
#include "document/WorkSpaceHooks.h"
#include "storage/PixelPlane.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>

namespace Orvik::Document::TestSupport {

// A window that shows nothing; tests override what they watch.
class StubWindow : public WorkSpaceWindow {
public:
    DPoint GetResolution() const override { return {72, 72}; }
    void SetResolution(const DPoint&) override {}
    void ReloadGuides() override {}
    void ShowComposite(std::uint32_t) override {}
    void ShowMaskView(int, int, bool) override {}
    void ShowActiveLayerOverlay(bool, int) override {}
};

// An RGBA 8-bit plane of size w x h whose alpha is value over rect.
inline PlanePtr rgbaPlane(int w, int h, const IRect& rect, std::uint8_t value = 255)
{
    PlanePtr plane = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{w, h});
    plane.data()->getWritableChannel(DataStorage::kChAlpha)->fillRect(rect, &value);
    return plane;
}

inline Layer::ptr_t rasterLayer(std::uint32_t id, const QString& name = QString())
{
    auto* layer = new RasterLayer;
    layer->SetId(id);
    layer->SetName(name);
    return Layer::ptr_t(layer);
}

inline Layer::ptr_t group(std::uint32_t id, const QString& name = QString())
{
    auto* g = new LayerGroup;
    g->SetId(id);
    g->SetName(name);
    return Layer::ptr_t(g);
}

inline LayerGroup* asGroup(const Layer::ptr_t& p)
{
    return static_cast<LayerGroup*>(p.data());
}

// Every record of level type or above logged while it lives, each as
// "category: message".
class LogCapture {
public:
    explicit LogCapture(QtMsgType least = QtWarningMsg)
        : previous_(qInstallMessageHandler(&capture))
    {
        least_() = least;
        records_().clear();
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& records() const { return records_(); }

private:
    static QStringList& records_()
    {
        static QStringList list;
        return list;
    }
    static QtMsgType& least_()
    {
        static QtMsgType t = QtWarningMsg;
        return t;
    }
    static int rank(QtMsgType t)
    {
        switch (t) {
        case QtDebugMsg: return 0;
        case QtInfoMsg: return 1;
        case QtWarningMsg: return 2;
        case QtCriticalMsg: return 3;
        default: return 4;
        }
    }
    static void capture(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (rank(type) >= rank(least_()))
            records_() << QString::fromLatin1(ctx.category) + QStringLiteral(": ") + msg;
    }

    QtMessageHandler previous_;
};

// An object's saved settings as one line, "Class{key=value,...}"; "none"
// for no object.
inline QString savedSettings(const Scriptable* object)
{
    if (!object)
        return QStringLiteral("none");
    SettingsMap map;
    SettingsGroupRW group(&map, QStringLiteral("x"));
    object->Save(group);
    QStringList parts;
    for (auto it = map.entries().cbegin(); it != map.entries().cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('{') + parts.join(QLatin1Char(',')) +
           QLatin1Char('}');
}

} // namespace Orvik::Document::TestSupport
