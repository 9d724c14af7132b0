#pragma once
// The settings pages of the save options: one small widget per format that
// edits its options object. Content boxes (transparency, profile, EXIF,
// layers, paths) tick the kept features, show a warning icon while their
// part is lost, and emit Attention with the new lost bits.

#include "fileformats/options/FileSaveOptions.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document::FileFormat {

class SaveOptionsBaseWidget : public QWidget {
public:
    // The controls of a page's form; a page uses those it has.
    struct Form {
        QLabel* label = nullptr;
        QCheckBox* chAlpha = nullptr;
        QCheckBox* chProfile = nullptr;
        QCheckBox* chExif = nullptr;
        QCheckBox* chLayers = nullptr;
        QCheckBox* chDocPath = nullptr;
        QCheckBox* chFlip = nullptr;
        QCheckBox* chCompress = nullptr;
        QCheckBox* chInterlaced = nullptr;
        QCheckBox* chResolution = nullptr;
        QCheckBox* chPacked = nullptr;
        QCheckBox* cbLossless = nullptr;
        GUI::Param* quality = nullptr;
    };

    explicit SaveOptionsBaseWidget(FileSaveOptionsBase* options);
    ~SaveOptionsBaseWidget() override;

    // The pages that show a Profile box relabel it "Profile: 'name'".
    virtual void setProfileName(const QString& name);
    virtual QString description() const;

    FileSaveOptionsBase* options() const { return m_pOptions; }
    const Form& form() const { return *m_pUi; }
    // The icon a content box shows while its part is lost.
    static QIcon warningIcon();

protected:
    void relabelProfile(const QString& name);
    // A content box of feature and lost bit: enabled and ticked from the
    // options, with the warning icon while lost.
    QCheckBox* addContentBox(QCheckBox* box, std::uint32_t feature, std::uint32_t lostBit);
    // The start-up state of the content boxes (after updateLostFeatures).
    void initContentBoxes();
    // The common part of a content box's slot; the caller emits Attention.
    void contentClicked(QCheckBox* box, bool used);
    QCheckBox* makeBox(const char* objectName, const QString& text);
    QLabel* makeHeading(const QString& text);

    FileSaveOptionsBase* m_pOptions;
    std::unique_ptr<Form> m_pUi;

private:
    struct ContentBox {
        QCheckBox* box;
        std::uint32_t feature;
        std::uint32_t lostBit;
    };
    std::vector<ContentBox> m_Content;
};

class SaveOptionsOrvik : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsOrvik(FileSaveOptionsOrvik* options);
    void setProfileName(const QString& name) override { relabelProfile(name); }
signals:
    void Attention(int lostFeatures);
private slots:
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
};

class SaveOptionsBMP : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsBMP(FileSaveOptionsBMP* options);
signals:
    void Attention(int lostFeatures);
private slots:
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chFlip_clicked(bool used);
    void on_chCompress_clicked(bool used);

private:
    FileSaveOptionsBMP* bmp() const { return static_cast<FileSaveOptionsBMP*>(m_pOptions); }
};

class SaveOptionsJpeg : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsJpeg(FileSaveOptionsJpeg* options);
    void setProfileName(const QString& name) override { relabelProfile(name); }
signals:
    void Attention(int lostFeatures);
private slots:
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_Quality_valueChanged(int value);
};

class SaveOptionsPNG : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsPNG(FileSaveOptionsPNG* options);
    void setProfileName(const QString& name) override { relabelProfile(name); }
signals:
    void Attention(int lostFeatures);
private slots:
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chInterlaced_clicked(bool used);
    void on_chResolution_clicked(bool used);
    void on_Compression_valueChanged(int value);

private:
    FileSaveOptionsPNG* png() const { return static_cast<FileSaveOptionsPNG*>(m_pOptions); }
};

class SaveOptionsPSD : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsPSD(FileSaveOptionsPSD* options);
    void setProfileName(const QString& name) override { relabelProfile(name); }
signals:
    void Attention(int lostFeatures);
private slots:
    void on_chAlpha_clicked(bool used);
    void on_chProfile_clicked(bool used);
    void on_chExif_clicked(bool used);
    void on_chLayers_clicked(bool used);
    void on_chDocPath_clicked(bool used);
};

class SaveOptionsPDF : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsPDF(FileSaveOptionsPDF* options);
signals:
    void Attention(int lostFeatures);
};

class SaveOptionsWebp : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsWebp(FileSaveOptionsWebp* options);
signals:
    void Attention(int lostFeatures);
private slots:
    void OnChbEXIFClicked(bool used);
    void OnChbICCClicked(bool used);
    void OnChbLosslessClicked(bool used);
    void OnQualityValueChanged(int value);

private:
    FileSaveOptionsWebp* webp() const { return static_cast<FileSaveOptionsWebp*>(m_pOptions); }
    QCheckBox* m_Exif = nullptr;
    QCheckBox* m_Icc = nullptr;
};

class SaveOptionsTGA : public SaveOptionsBaseWidget {
    Q_OBJECT
public:
    explicit SaveOptionsTGA(FileSaveOptionsTGA* options);
signals:
    void Attention(int lostFeatures);
private slots:
    void on_chCompress_clicked(bool used);
    void on_chAlpha_clicked(bool used);
    void on_chFlip_clicked(bool used);
    void on_chPacked_clicked(bool used);

private:
    FileSaveOptionsTGA* tga() const { return static_cast<FileSaveOptionsTGA*>(m_pOptions); }
};

// The page of a kind, or null.
QWidget* createSaveOptionsPage(FileSaveOptionsBase* options, SavePageKind kind);

} // namespace Orvik::Document::FileFormat
