#pragma once

#include "color/ColorExchange.h"

#include <QWidget>

#include <array>
#include <memory>

class QSpacerItem;
class QVBoxLayout;

namespace Orvik::GUI {

class ColorSet;
class SliderAndSpinBox;

// A column of slider rows editing one colour in one colour space: L for
// grey, R G B, C M Y K, or L a b. A colour in another space is shown
// converted; user edits come back as a colour of the rows' space.
class ColorSpaceSliders : public QWidget {
    Q_OBJECT

public:
    explicit ColorSpaceSliders(QWidget* parent = nullptr);
    ~ColorSpaceSliders() override;

    // Lays the rows out for a colour-space code (0..5; 5 shows none).
    void setupSliders(int colorSpace);
    int componentCount() const { return m_componentCount; }
    int colorSpace() const { return m_colorSpace; }
    const DataStorage::ColorExchange& currentColor() const { return m_current; }
    SliderAndSpinBox* row(int i) const { return m_rows[std::size_t(i)]; }

signals:
    void colorChanged(Orvik::DataStorage::ColorExchange color);

public slots:
    void setColor(Orvik::DataStorage::ColorExchange color);
    void onColorChanged(Orvik::DataStorage::ColorExchange color);
    void onSliderAndSpinBoxChanged(int);
    void SetSlidersAccordingColorSpace();

private slots:
    void Retranslate();

private:
    // The rows in use, in channel order.
    std::vector<SliderAndSpinBox*> rowsInUse() const;
    DataStorage::ColorExchange inRowsSpace(const DataStorage::ColorExchange& color) const;

    int m_componentCount = 0;
    std::array<SliderAndSpinBox*, 4> m_rows{};
    QVBoxLayout* m_layout = nullptr;
    std::vector<QSpacerItem*> m_spacers;
    std::shared_ptr<ColorSet> m_colorSet;
    DataStorage::ColorExchange m_current{DataStorage::ColorSpace_RGB};
    int m_colorSpace = DataStorage::ColorSpace_RGB;
    quint32 m_channels = 0;
    DataStorage::ColorExchange m_lastEmitted{DataStorage::ColorSpace_RGB};
};

} // namespace Orvik::GUI
