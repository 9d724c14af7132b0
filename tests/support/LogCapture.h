#pragma once

#include <QStringList>
#include <QtGlobal>

namespace Orvik::Test {

// Collects the records of one type logged while it lives, each as
// "category: message", and puts the previous handler back at the end.
template <QtMsgType Type> class LogTypeCapture {
public:
    LogTypeCapture() : previous_(qInstallMessageHandler(&capture)) { captured().clear(); }
    ~LogTypeCapture() { qInstallMessageHandler(previous_); }
    LogTypeCapture(const LogTypeCapture&) = delete;
    LogTypeCapture& operator=(const LogTypeCapture&) = delete;

    const QStringList& records() const { return captured(); }

private:
    static QStringList& captured()
    {
        static QStringList list;
        return list;
    }
    static void capture(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (type == Type)
            captured() << QString::fromLatin1(ctx.category) + QStringLiteral(": ") + msg;
    }

    QtMessageHandler previous_;
};

using CriticalLogCapture = LogTypeCapture<QtCriticalMsg>;
using WarningLogCapture = LogTypeCapture<QtWarningMsg>;

} // namespace Orvik::Test
