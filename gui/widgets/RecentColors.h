#pragma once

#include "color/ColorExchange.h"

#include <QWidget>

#include <vector>

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::GUI {

class ColorWidget;

// A row of small swatches remembering the colours chosen last, the most
// recent first. Every owner stores it in the same settings place, so the
// gradient-stop editor and the shape panels share one list.
class RecentColors : public QWidget {
    Q_OBJECT

public:
    explicit RecentColors(QWidget* parent = nullptr);
    ~RecentColors() override;

    // Creates the cells once; later calls do nothing.
    void build(int count);
    void load(const SettingsGroupRO& group);
    void save(SettingsGroupRW& group);

    int filled() const { return m_filled; }
    const std::vector<ColorWidget*>& cells() const { return m_cells; }
    QWidget* strip() const { return m_strip; }

    // Set by a push, cleared by save; owners that save only on change test it.
    bool changed = false;

signals:
    void ColorSelected(Orvik::DataStorage::ColorExchange color);

public slots:
    void PushColor(Orvik::DataStorage::ColorExchange color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_filled = 0;
    std::vector<ColorWidget*> m_cells;
    QWidget* m_strip = nullptr;
};

} // namespace Orvik::GUI
