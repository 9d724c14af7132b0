/*
 * Keeps one set of foreground, background and custom colours shared by all who hold it. instance()
 * hands out the living set or makes one, which loads itself from the settings group; the set is
 * written back when its last holder lets go. The setters store first and then emit, so receivers
 * already see the new state, and nothing reaches the settings before destruction.
 */
#include "gui/widgets/ColorSet.h"

#include "app/OrvikApplication.h"

#include <QColor>

namespace Orvik::GUI {

namespace {
std::weak_ptr<ColorSet>& current()
{
    // Weak, so that this reference does not keep the set alive and the destructor can save it.
    static std::weak_ptr<ColorSet> set;
    return set;
}

const QString kGroup = QStringLiteral("Components/SharedColorSet");
} // namespace

std::shared_ptr<ColorSet> ColorSet::instance()
{
    if (auto living = current().lock())
        return living;
    std::shared_ptr<ColorSet> made(new ColorSet);
    current() = made;
    return made;
}

ColorSet::ColorSet() : m_custom(CustomCount)
{
    load();
}

ColorSet::~ColorSet()
{
    // Saving needs the application object, so the last holder must let go before the application
    // is gone.
    save();
}

void ColorSet::load()
{
    OrvikApplication* app = OrvikApplication::instance();
    if (!app)
        return;
    const SettingsGroupRO group = app->settingsGroup(kGroup);
    m_foreground = DataStorage::ColorExchange::read(group, "ForegroundColor", DataStorage::ColorExchange(QColor(Qt::black)));
    m_background = DataStorage::ColorExchange::read(group, "BackgroundColor", DataStorage::ColorExchange(QColor(Qt::white)));
    const SettingsGroupRO customs(group, QStringLiteral("customColors"));
    for (int k = 0; k < CustomCount; ++k) {
        // Slots are numbered from 1 in the settings: index 0 is stored as 1.
        const QString n = QString::number(k + 1);
        CustomColor& slot = m_custom[std::size_t(k)];
        slot.drawn = customs.value(n + QStringLiteral("/drawed"), 0).toUInt();
        // Above 0xFFFFFF means a non-zero alpha byte: 0x80FF0000 is a used slot, 0x00FF0000 an
        // empty one whose name and colour are not read.
        if (slot.drawn > 0xFFFFFF) {
            slot.name = customs.value(n + QStringLiteral("/name")).toString();
            // The temporary byte array lives until the call ends, so the pointer stays valid
            // throughout.
            slot.color = DataStorage::ColorExchange::read(customs, n.toLatin1().constData(),
                                                          DataStorage::ColorExchange(QColor(Qt::transparent)));
        }
    }
}

void ColorSet::save()
{
    OrvikApplication* app = OrvikApplication::instance();
    if (!app)
        return;
    SettingsGroupRW group = app->settingsGroup(kGroup);
    DataStorage::ColorExchange::write(group, "ForegroundColor", m_foreground);
    DataStorage::ColorExchange::write(group, "BackgroundColor", m_background);
    SettingsGroupRW customs(group, QStringLiteral("customColors"));
    customs.remove(QString());
    for (int k = 0; k < CustomCount; ++k) {
        const QString n = QString::number(k + 1);
        const CustomColor& slot = m_custom[std::size_t(k)];
        if (slot.drawn > 0xFFFFFF) {
            DataStorage::ColorExchange::write(customs, n.toLatin1().constData(), slot.color);
            customs.setValue(n + QStringLiteral("/name"), slot.name);
        }
        // Written for empty slots too, since load decides by this number.
        customs.setValue(n + QStringLiteral("/drawed"), slot.drawn);
    }
}

void ColorSet::setForegroundColor(DataStorage::ColorExchange color)
{
    if (!color.isEqual(m_foreground, true)) {
        m_foreground = color;
        emit foregroundChanged(color);
    }
    // Sent even for an unchanged colour, whereas foregroundChanged needs a difference.
    emit foregroundInstalled(color);
}

void ColorSet::setBackgroundColor(DataStorage::ColorExchange color)
{
    if (!color.isEqual(m_background, true)) {
        m_background = color;
        emit backgroundChanged(color);
    }
    emit backgroundInstalled(color);
}

void ColorSet::setCustomColor(int index, DataStorage::ColorExchange color)
{
    if (index < 0 || index >= CustomCount)
        return;
    CustomColor& slot = m_custom[std::size_t(index)];
    const quint32 drawn = color.toQColor().rgba();
    const quint32 alpha = drawn >> 24;
    // Two fully transparent colours count as equal whatever their RGB. A change of alpha, such as
    // 0x80 to 0xFF, is enough on its own.
    const bool changed = (slot.drawn >> 24) != alpha || (alpha != 0 && !slot.color.isEqual(color, true));
    if (!changed)
        return;
    if (alpha != 0) {
        slot.drawn = drawn;
        slot.color = color;
    } else {
        // Zero marks the slot as empty; its old colour stays in memory but is not saved.
        slot.drawn = 0;
    }
    emit customChanged(index);
}

} // namespace Orvik::GUI
