#include "platform/SystemInfo.h"

#include <QSysInfo>

#include <sys/sysinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Orvik::Platform {

QString osDescription()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (kernel ") + QSysInfo::kernelVersion()
           + QLatin1Char(')');
}

QString formatMemoryDescription(unsigned long long availPhys, unsigned long long totalPhys,
                                unsigned long long availSwap, unsigned long long totalSwap)
{
    const auto gib = [](unsigned long long bytes) {
        return QString::number(double(bytes) / double(1ull << 30), 'f', 1);
    };
    const unsigned load = totalPhys ? unsigned((totalPhys - availPhys) * 100 / totalPhys) : 0;
    return QStringLiteral("Free %1%, Phys: %2/%3, Swap: %4/%5")
        .arg(100 - load)
        .arg(gib(availPhys), gib(totalPhys), gib(availSwap), gib(totalSwap));
}

QString memoryDescription()
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return QString();
    const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
    return formatMemoryDescription((info.freeram + info.bufferram) * unit, info.totalram * unit,
                                   info.freeswap * unit, info.totalswap * unit);
}

unsigned long long physicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
}

QString gpuDescription()
{
    return QString();
}

unsigned long currentThreadId()
{
    return static_cast<unsigned long>(::syscall(SYS_gettid));
}

} // namespace Orvik::Platform
