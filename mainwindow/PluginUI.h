#pragma once

#include "storage/Geometry.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
} // namespace Orvik::DataStorage

// The window of one run. It reads the host image (and selection) when it is
// built and shows it; Apply writes every channel back to the host and
// closes, Cancel (or any other close) leaves the result code at cancelled.
// The masking tools will live inside it; its contract with the message loop
// stays: the result code it was given, 0 once applied.
class PluginUI : public QWidget {
    Q_OBJECT

public:
    // Sets *resultCode to cancelled at once. Throws std::runtime_error when
    // the host image has no alpha channel, a locked one, or cannot be read.
    PluginUI(QWidget* parent, Qt::WindowFlags flags, std::uint16_t* resultCode);
    ~PluginUI() override;

    const Orvik::DataStorage::PixelPlane& image() const { return *m_image; }
    bool hasSelection() const { return m_hasSelection; }
    Orvik::Detail::RectT<int> selectionRect() const { return m_selectionRect; }

public slots:
    // Writes the result back; on success sets the code to 0 and closes, on
    // failure shows the error and stays open.
    void saveChanges();

private:
    void buildWindow();
    bool writeBack();

    std::uint16_t* m_resultCode;
    std::unique_ptr<Orvik::DataStorage::PixelPlane> m_image;
    std::unique_ptr<Orvik::DataStorage::DataChannel> m_selection;
    bool m_hasSelection = false;
    Orvik::Detail::RectT<int> m_selectionRect;
    QLabel* m_view = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};
