#pragma once

// Helpers shared by the fuzz targets: a finding is reported with a clear text
// and ends the process, so libFuzzer keeps the input as the reproducer.

#include "app/SettingsValueCodec.h"

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace OrvikFuzz {

[[noreturn]] inline void finding(const std::string& what)
{
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool condition, const std::string& what)
{
    if (!condition)
        finding(what);
}

// The application object the code under test reads (settings, codecs,
// fonts), made before the target's own set-up.
template <class App> struct QtApp {
    int argc = 1;
    char name[5] = "fuzz";
    char* argv[2] = {name, nullptr};
    App app{argc, argv};
};

// Text measures fonts, and fonts need a GUI application: the offscreen
// platform, chosen before the application is made, needs no display.
struct OffscreenPlatform {
    OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
template <class App> struct OffscreenQtApp : OffscreenPlatform, QtApp<App> {};

// Logging from the code under test would flood the run and slow it: only a
// fatal message still ends the process.
inline void quietQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg)
            finding("qFatal: " + text.toStdString());
    });
}

// The debug text of a value, for the finding's message.
inline std::string describe(const QVariant& v)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << v;
    }
    std::string text = v.toString().toStdString();
    if (v.userType() == qMetaTypeId<Orvik::AdobeEnumerated>()) {
        const auto e = v.value<Orvik::AdobeEnumerated>();
        text = std::to_string(e.first) + " " + std::to_string(e.second);
    } else if (v.userType() == qMetaTypeId<Orvik::AdobeUntF>()) {
        const auto u = v.value<Orvik::AdobeUntF>();
        text = std::to_string(u.first) + " " + std::to_string(u.second);
    }
    return std::string(v.typeName() ? v.typeName() : "invalid") + " " + text + " [" + bytes.toHex().toStdString() +
           "]";
}

inline bool isInteger(int type)
{
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
           type == QMetaType::ULongLong;
}

inline bool isFloating(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

// Whether a value read back is the value written. The text form keeps one
// type per number family (an integer reads back as int when it fits, a float
// as double), so those compare by value; every other type must come back as
// itself. NaN equals NaN here: the value survived.
inline bool sameValue(const QVariant& a, const QVariant& b)
{
    const int ta = a.userType();
    const int tb = b.userType();
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (isInteger(ta) && isInteger(tb)) {
        const bool negA = (ta == QMetaType::Int || ta == QMetaType::LongLong) && a.toLongLong() < 0;
        const bool negB = (tb == QMetaType::Int || tb == QMetaType::LongLong) && b.toLongLong() < 0;
        if (negA != negB)
            return false;
        return negA ? a.toLongLong() == b.toLongLong() : a.toULongLong() == b.toULongLong();
    }
    if (isFloating(ta) && isFloating(tb)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    // Key sequences are kept as their portable text, as Qt's own settings do.
    if ((ta == QMetaType::QKeySequence && tb == QMetaType::QString) ||
        (ta == QMetaType::QString && tb == QMetaType::QKeySequence))
        return a.toString() == b.toString();
    if (ta != tb)
        return false;
    // Compared by member: QVariant would compare the bytes, padding included.
    if (ta == qMetaTypeId<Orvik::AdobeEnumerated>())
        return a.value<Orvik::AdobeEnumerated>() == b.value<Orvik::AdobeEnumerated>();
    if (ta == qMetaTypeId<Orvik::AdobeUntF>()) {
        const auto x = a.value<Orvik::AdobeUntF>();
        const auto y = b.value<Orvik::AdobeUntF>();
        return x.first == y.first && sameValue(QVariant(x.second), QVariant(y.second));
    }
    if (ta == QMetaType::QVariantList) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (int i = 0; i < la.size(); ++i) {
            if (!sameValue(la[i], lb[i]))
                return false;
        }
        return true;
    }
    if (ta == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap();
        const QVariantMap mb = b.toMap();
        if (ma.keys() != mb.keys())
            return false;
        for (auto it = ma.constBegin(); it != ma.constEnd(); ++it) {
            if (!sameValue(it.value(), mb.value(it.key())))
                return false;
        }
        return true;
    }
    if (ta == QMetaType::QRectF || ta == QMetaType::QSizeF || ta == QMetaType::QPointF ||
        ta == QMetaType::QLineF || ta == QMetaType::QColor || ta == QMetaType::QUrl) {
        // Fuzzy compares of Qt, colours whose half-float components may be
        // NaN (never equal to themselves), and addresses that failed to parse
        // (never equal either): exact bits are what a round trip must keep.
        QByteArray sa, sb;
        QDataStream outA(&sa, QIODevice::WriteOnly);
        QDataStream outB(&sb, QIODevice::WriteOnly);
        outA << a;
        outB << b;
        return sa == sb;
    }
    return a == b;
}

} // namespace OrvikFuzz
