#pragma once

#include <QStringList>
#include <QtGlobal>

namespace Orvik::Test {

// Collects the critical records logged while it lives, each as
// "category: message", and puts the previous handler back at the end.
class CriticalLogCapture {
public:
    CriticalLogCapture() : previous_(qInstallMessageHandler(&capture)) { captured().clear(); }
    ~CriticalLogCapture() { qInstallMessageHandler(previous_); }
    CriticalLogCapture(const CriticalLogCapture&) = delete;
    CriticalLogCapture& operator=(const CriticalLogCapture&) = delete;

    const QStringList& records() const { return captured(); }

private:
    static QStringList& captured()
    {
        static QStringList list;
        return list;
    }
    static void capture(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (type == QtCriticalMsg)
            captured() << QString::fromLatin1(ctx.category) + QStringLiteral(": ") + msg;
    }

    QtMessageHandler previous_;
};

} // namespace Orvik::Test
