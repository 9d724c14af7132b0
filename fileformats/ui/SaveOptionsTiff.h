/*
 * Declares a page whose radio buttons, content boxes and quality control edit one
 * FileSaveOptionsTiff, held by the base class; its slots write into that object and the content
 * box slots report through Attention.
 */
#pragma once
// The TIFF options page: compression, byte order, pixel order, the content
// boxes and the JPEG quality row, enabled only while JPEG is chosen.

#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/ui/SaveOptionsPages.h"

class QRadioButton;

namespace Orvik::Document::FileFormat {

class SaveOptionsTiff : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsTiff(FileSaveOptionsTiff* options);
    void setProfileName(const QString& name) override { relabelProfile(name); }

    // The constructor fills these pointers; the buttons are children of the page, which deletes
    // them.
    struct Buttons {
        QRadioButton* rbNone = nullptr;
        QRadioButton* rbLZW = nullptr;
        QRadioButton* rbPackBits = nullptr;
        QRadioButton* rbDeflate = nullptr;
        QRadioButton* rbJPEG = nullptr;
        QRadioButton* rbIntel = nullptr;
        QRadioButton* rbMotorola = nullptr;
        QRadioButton* rbContiguous = nullptr;
        QRadioButton* rbPlanar = nullptr;
    };
    const Buttons& buttons() const { return m_Buttons; }

signals:
    void Attention(int lostFeatures);

private slots:
    // The on_ slots are connected by name, so each must match its control's object name.
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_jpegQuality_valueChanged(int value);
    void OnCompression(bool checked);
    void OnCompressionJpeg(bool checked);
    void OnEndianChanged(bool checked);
    void OnPlanarChanged(bool checked);

private:
    // The cast holds because the constructor accepts no other options type.
    FileSaveOptionsTiff* tiff() const { return static_cast<FileSaveOptionsTiff*>(m_pOptions); }
    Buttons m_Buttons;
};

} // namespace Orvik::Document::FileFormat
