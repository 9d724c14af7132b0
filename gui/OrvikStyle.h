#pragma once

#include <QProxyStyle>

// The program's visual style. For now a named proxy over Fusion that carries
// the interface scale; the full styles later replace its drawing, keeping
// setScale's contract: install as the application style, rescale the open
// windows, report the scale to the application and emit styleChanged.
class OrvikStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit OrvikStyle(const QString& name);
    ~OrvikStyle() override;

    QString name() const { return m_name; }
    double scale() const { return m_scale; }
    static double maxScale() { return 4.0; }

    // A scale that is not a positive number gives the automatic scale; the
    // result is kept within 1 and maxScale().
    void setScale(double scale);

private:
    QString m_name;
    double m_scale = 1.0;
};
