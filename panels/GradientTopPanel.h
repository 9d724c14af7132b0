#pragma once
// A bar of gradient options kept in step with one gradient and its fill
// geometry: type, reverse, blend mode, angle, opacity, smoothness, dither,
// the gradient editor and the gradient library, each in a wide and a narrow
// arrangement where the bar has two. Nothing in the program shows it yet;
// the reactions to the controls are for a user of the bar to give.

#include "color/GradientData.h"
#include "color/GradientFill.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class OrvikAngleParam;
class OrvikParam;

namespace Orvik::GUI {
class GradientEdit;
class GradientLibrary;
class PopupSlider;
} // namespace Orvik::GUI

namespace Orvik::Document::Helpers {

// The angle the bar shows: of the vector from the start to the end point
// (end to start when reversed), counter-clockwise in whole degrees, 0 when
// both points lie within 1e-6 of each other.
int gradientAngle(const DataStorage::GradientFill& geometry);

class GradientTopPanel : public QObject {
    Q_OBJECT
public:
    // The bar's widgets live in bar(), a widget on parent (owned by this
    // object when parent is null).
    GradientTopPanel(DataStorage::GradientData& gradient, DataStorage::GradientFill& geometry,
                     QWidget* parent = nullptr);
    ~GradientTopPanel() override;

    struct Widgets {
        QToolButton* type[2] = {};
        QToolButton* reverse[2] = {};
        QComboBox* blendMode[2] = {};
        OrvikAngleParam* angle = nullptr;
        OrvikParam* opacity = nullptr;
        QLabel* opacityLabel = nullptr;
        GUI::PopupSlider* opacityPopup = nullptr;
        OrvikParam* smooth = nullptr;
        GUI::GradientEdit* editor = nullptr;
        QCheckBox* dither = nullptr;
        QToolButton* libraryButton = nullptr;
        QMenu* libraryMenu = nullptr;
        GUI::GradientLibrary* library = nullptr;
    };

    QWidget* bar() const { return bar_; }
    const Widgets& widgets() const { return w_; }
    // The icon names of the type buttons, by gradient type (0 linear .. 4 diamond).
    static const char* typeIcon(int type);

signals:
    void ParamsChanged();
    void EyedropperEnabled(bool on, int stop);
    void GradientSelected(int id);
    void LibraryChanged();

public slots:
    virtual void OnTypeChanged() {}
    virtual void OnDataChanged() {}
    virtual void OnInverseChanged(bool) {}
    virtual void OnBlendModeChanged(int) {}
    virtual void OnAngleChanged(int) {}
    virtual void OnOpacityChanged(int) {}
    virtual void OnSmoothChanged(int) {}
    virtual void OnDitherChanged(bool) {}
    virtual void OnLibraryItemChanged(int) {}
    void OnLibraryItemSelected(int id);
    void MenuExec();
    void PropertyUpdated();
    void Retranslate();

private:
    DataStorage::GradientData& gradient_;
    DataStorage::GradientFill& geometry_;
    QPointer<QWidget> bar_;
    bool ownsBar_ = false;
    Widgets w_;
};

} // namespace Orvik::Document::Helpers
