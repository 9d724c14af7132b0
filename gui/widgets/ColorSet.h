#pragma once

#include "color/ColorExchange.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Orvik::GUI {

// The interface's shared colours: foreground, background and 25 custom
// slots. One instance lives while anyone holds it; it loads itself from the
// settings group "Components/SharedColorSet" when made and saves itself
// when the last holder lets go.
class ColorSet : public QObject {
    Q_OBJECT

public:
    static constexpr int CustomCount = 25;
    struct CustomColor {
        QString name;
        DataStorage::ColorExchange color;
        quint32 drawn = 0; // 0xAARRGGBB; empty while its alpha is 0
    };

    static std::shared_ptr<ColorSet> instance();
    ~ColorSet() override;

    const DataStorage::ColorExchange& foreground() const { return m_foreground; }
    const DataStorage::ColorExchange& background() const { return m_background; }
    const CustomColor& custom(int index) const { return m_custom.at(std::size_t(index)); }

signals:
    void foregroundChanged(Orvik::DataStorage::ColorExchange color);
    void backgroundChanged(Orvik::DataStorage::ColorExchange color);
    void foregroundInstalled(Orvik::DataStorage::ColorExchange color);
    void backgroundInstalled(Orvik::DataStorage::ColorExchange color);
    void customChanged(int index);

public slots:
    void setForegroundColor(Orvik::DataStorage::ColorExchange color);
    void setBackgroundColor(Orvik::DataStorage::ColorExchange color);
    void setCustomColor(int index, Orvik::DataStorage::ColorExchange color);

private:
    ColorSet();
    void load();
    void save();

    DataStorage::ColorExchange m_foreground;
    DataStorage::ColorExchange m_background;
    std::vector<CustomColor> m_custom;
};

} // namespace Orvik::GUI
