/*
 * Moves a profile header between a QDataStream and sIccHeader field by field, in file order, so
 * struct padding never reaches the bytes. The reader and the writer list the same fields in the
 * same order and must change together. Dates and the illuminant stay raw in the struct; the
 * helpers below convert them on request.
 */
#include "color/IccLayout.h"

#include "color/CmmLog.h"
#include "color/ColorMath.h"

#include <QDataStream>

namespace Orvik::CMM {

bool readIccHeader(QDataStream& s, sIccHeader& h)
{
    s >> h.size >> h.cmmType >> h.version >> h.deviceClass >> h.colorSpace >> h.pcs;
    for (std::uint16_t& d : h.date)
        s >> d;
    s >> h.magic >> h.platform >> h.flags >> h.manufacturer >> h.model >> h.attributes[0] >> h.attributes[1] >>
        h.renderingIntent;
    for (std::int32_t& v : h.illuminant)
        s >> v;
    s >> h.creator;
    s.readRawData(reinterpret_cast<char*>(h.idAndReserved), sizeof h.idAndReserved);
    if (s.status() != QDataStream::Ok || h.magic != kIccMagic) {
        // QDataStream keeps its first error until it is reset, so without this a short read would
        // stay ReadPastEnd instead of corrupt data.
        s.resetStatus();
        s.setStatus(QDataStream::ReadCorruptData);
        qCCritical(cmmLog, "Corrupted profile header\n");
        return false;
    }
    return true;
}

void writeIccHeader(QDataStream& s, const sIccHeader& h)
{
    s << h.size << h.cmmType << h.version << h.deviceClass << h.colorSpace << h.pcs;
    for (std::uint16_t d : h.date)
        s << d;
    s << h.magic << h.platform << h.flags << h.manufacturer << h.model << h.attributes[0] << h.attributes[1]
      << h.renderingIntent;
    for (std::int32_t v : h.illuminant)
        s << v;
    s << h.creator;
    s.writeRawData(reinterpret_cast<const char*>(h.idAndReserved), sizeof h.idAndReserved);
}

QDateTime dateTimeFromIcc(const std::uint16_t v[6])
{
    const QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid())
        return {};
    // A bad time does not lose a good date: 24:00:00 is no valid QTime, so it becomes midnight of
    // the stored day.
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::LocalTime);
}

void dateTimeToIcc(const QDateTime& t, std::uint16_t v[6])
{
    if (!t.isValid()) {
        for (int i = 0; i < 6; ++i)
            v[i] = 0;
        return;
    }
    const QDate d = t.date();
    const QTime c = t.time();
    v[0] = std::uint16_t(d.year());
    v[1] = std::uint16_t(d.month());
    v[2] = std::uint16_t(d.day());
    v[3] = std::uint16_t(c.hour());
    v[4] = std::uint16_t(c.minute());
    v[5] = std::uint16_t(c.second());
}

sCIEXYZ xyzFromFixed(const std::int32_t v[3])
{
    sCIEXYZ c{float(v[0] / 65536.0), float(v[1] / 65536.0), float(v[2] / 65536.0)};
    // White 96.42, 100, 82.49 takes two passes to reach 0.9642, 1, 0.8249. One component at or
    // below 2 ends the loop.
    while (c.X > 2.0f && c.Y > 2.0f && c.Z > 2.0f) {
        c.X *= 0.1f;
        c.Y *= 0.1f;
        c.Z *= 0.1f;
    }
    return c;
}

void xyzToFixed(const sCIEXYZ& c, std::int32_t v[3])
{
    v[0] = toFixed16(c.X);
    v[1] = toFixed16(c.Y);
    v[2] = toFixed16(c.Z);
}

} // namespace Orvik::CMM
