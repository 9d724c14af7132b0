#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

// Style pictures: icons by picture-set name from the application style's
// resource folder (with fallbacks to related styles' folders), and pixmap
// loaders that apply the interface scale.
//
// A picture set is a prefix plus state suffixes: "-normal", "-normal-hovered",
// "-normal-clicked", "-normal-disabled", "-checked", "-checked-hovered",
// "-checked-clicked", "-checked-disabled" with ".svg" or ".png"; or the older
// PNG form prefix + ".png", "-hover.png", "-clicked.png", "-disabled.png".
namespace Orvik::Style {

// Defers loading to the first use and reloads when the style's folder or the
// scale changed, so icons handed out follow a style switch.
class StyleIconEngine : public QIconEngine {
public:
    StyleIconEngine(const QString& folder, const QString& name, const QSize& size, double scale);
    ~StyleIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap&, QIcon::Mode, QIcon::State) override {}
    void addFile(const QString&, const QSize&, QIcon::Mode, QIcon::State) override {}
    QString key() const override { return QString(); }
    QIconEngine* clone() const override;
    bool read(QDataStream&) override { return false; }
    bool write(QDataStream&) const override { return false; }

    const QIcon& cachedIcon() const { return m_icon; }
    // Loads the set once when made (the caller checks it is not null).
    void load();

private:
    void refresh();

    QString m_folder;
    QString m_name;
    QIcon m_icon;
    double m_scale;
    QSize m_size;
};

// A name is absolute when it starts with ':', '/', '\' or '$', or its second
// character is ':' (a drive letter).
bool isAbsoluteName(const QString& name);

// An icon by name: relative names follow the installed style; absolute ones
// are loaded once. A missing set gives a null icon.
QIcon icon(const QString& name, const QSize& size = QSize());
QIcon iconByPrefixAbs(const QString& prefix, const QSize& size = QSize(), bool warn = false);
QIcon iconByPrefixAbsSvg(const QString& prefix, const QSize& size = QSize(), bool warn = false);
// The set in the style's folder, else along the style's fallback chain.
QIcon loadIconForEngine(const QString& name, const QSize& size);
QString resourceFilePath(const QString& name);

// SVG at size (or its own size × scale); raster at its natural size when a
// size is given, else × scale. Returns whether the pixmap is not null.
bool loadPixmap(QPixmap& pixmap, const QString& file, const QSize& size = QSize());
QPixmap loadScaledPixmap(const QString& file, const QSize& size, double factor);
QPixmap renderSvg(QSvgRenderer& renderer, const QSize& size, double factor);
QPixmap fadedPixmap(const QPixmap& pixmap, double opacity);
// The program icon at a width (× the scale when scaled).
QPixmap appIconPixmap(int width, bool scaled);

} // namespace Orvik::Style
