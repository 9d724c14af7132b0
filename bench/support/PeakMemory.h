#pragma once

// Peak resident memory of one run of a benchmark (Linux). The peak is reset
// before the run where the kernel allows it; where it does not, the run is
// measured again in a fresh process of the same benchmark program, whose
// peak before the run is its resident size. A peak that cannot be measured
// is reported as none, never as 0.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Orvik::Bench {

// A line of /proc/self/status in MiB; negative when it cannot be read.
inline double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    return -1.0;
}

// Lets the next peak reading start from the current resident size. Some
// kernels and containers refuse clear_refs, or accept the write and leave
// the peak alone: only a peak that came down to the resident size counts.
inline bool resetPeak()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool written = std::fputs("5", f) >= 0;
    if (std::fclose(f) != 0 || !written)
        return false;
    const double peak = statusMiB("VmHWM");
    const double resident = statusMiB("VmRSS");
    return peak >= 0.0 && resident >= 0.0 && peak <= resident + 1.0;
}

// The file a probe process writes its figure to, or null in an ordinary run.
// `variable` names the environment variable that marks the probe.
inline const char* peakProbeFile(const char* variable)
{
    return std::getenv(variable);
}

// In a probe process: hands the figure back and ends the process, since
// its one run is all it is for.
[[noreturn]] inline void finishPeakProbe(const char* file, double peak)
{
    std::ofstream(file) << peak;
    std::_Exit(peak > 0.0 ? 0 : 1);
}

// Runs this program again with only the benchmarks matching `filter` and
// `variable` set to a file, and returns the figure the probe wrote there.
// Negative when that fails.
inline double peakInFreshProcess(const char* variable, const std::string& filter)
{
    char path[] = "/tmp/orvik-bench-peak-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return -1.0;
    ::close(fd);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(variable) + "=" + path);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filterArg = "--benchmark_filter=" + filter;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    pid_t pid = 0;
    double peak = -1.0;
    int status = 0;
    // The probe's own report would interleave with this one.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const bool started = ::posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data()) == 0;
    ::posix_spawn_file_actions_destroy(&quiet);
    if (started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream in(path);
        if (!(in >> peak))
            peak = -1.0;
    }
    std::remove(path);
    return peak;
}

// Sets `counter` to the peak in MiB, or labels the run where there is none.
inline void reportPeak(benchmark::State& state, const char* counter, double peak)
{
    if (peak > 0.0)
        state.counters[counter] = peak;
    else
        state.SetLabel("peak not measured");
}

} // namespace Orvik::Bench
