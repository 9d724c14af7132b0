#pragma once
// The reference engine's serialisation of a profile it built, for tests
// that hand the same bytes to both engines.

#include <QByteArray>
#include <lcms2.h>

inline QByteArray lcmsProfileBytes(cmsHPROFILE h)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(h, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(h, bytes.data(), &size);
    return bytes;
}
