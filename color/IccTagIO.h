#pragma once
// Internal to the ICC tag readers and writers: stream helpers and the
// curve and LUT handlers the dispatcher calls.

#include "color/IccTagTypes.h"

#include <QDataStream>

namespace Orvik::CMM::Icc {

// Marks the stream corrupt; the caller has logged why.
inline void corrupt(QDataStream& s)
{
    if (s.status() == QDataStream::Ok || s.status() == QDataStream::ReadPastEnd) {
        s.resetStatus();
        s.setStatus(QDataStream::ReadCorruptData);
    }
}

inline bool ok(const QDataStream& s)
{
    return s.status() == QDataStream::Ok;
}

inline qint64 pos(QDataStream& s)
{
    return s.device()->pos();
}

// Moves within the tag; refuses positions outside [0, end] of the device.
bool seekTo(QDataStream& s, qint64 position);
// Reads the type signature and skips the reserved bytes; 0 if the head is
// bad ("Bad icTagBase", corrupt) or the stream failed.
std::uint32_t readHead(QDataStream& s);
void writeHead(QDataStream& s, std::uint32_t type);
// Logs "Bad tag signature %x found" and marks the stream corrupt.
void badType(QDataStream& s, std::uint32_t type);
// Logs that `what` needs more bytes than the tag holds and marks the
// stream corrupt; refused before anything of that size is allocated.
void pastTagEnd(QDataStream& s, const char* what, qint64 needed, qint64 held);
// Zero bytes up to the next multiple of four from `origin`.
bool pad4(QDataStream& s, qint64 origin);
bool skip4(QDataStream& s, qint64 origin);
std::int32_t readS15(QDataStream& s);
// n big-endian 16-bit samples, or n bytes scaled by 257, read in one go;
// a short read sets the stream's past-end status.
void readSamples(QDataStream& s, std::uint16_t* dst, std::size_t n, bool eightBit);
void writeS15(QDataStream& s, float v);

// A curve tag ("curv" or "para") at the stream's position, at most
// `available` bytes long.
std::optional<cToneCurve> readCurve(QDataStream& s, qint64 available);
bool writeCurve(QDataStream& s, const cToneCurve& c, int majorVersion);

std::optional<cLUT> readLut(const sTagContext& ctx, std::uint32_t size);
bool writeLut(const sTagContext& ctx, const cLUT& lut);

} // namespace Orvik::CMM::Icc
