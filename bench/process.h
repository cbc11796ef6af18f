#pragma once
// Other programs run by the benchmarks as a user runs them: a fresh process, started and waited
// for, with what it printed ("tag NS ..." lines: the monotonic clock in nanoseconds at some point
// of its run, as ms after its start) and what it cost the system (from its exit status).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace bench {

inline long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Processor time (user and kernel, ms) of this process (RUSAGE_SELF), or of its finished
// children (RUSAGE_CHILDREN).
inline double CpuMs(int who)
{
    rusage u{};
    getrusage(who, &u);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Runs the shell command (a peer tool as a whole process) and gives its wall time in ms, or -1
// when it failed; with cpuMs, the processor time of the finished children over the same span.
inline double ShellMs(const std::string &command, double *cpuMs = nullptr)
{
    const double before = cpuMs ? CpuMs(RUSAGE_CHILDREN) : 0;
    const long long start = nowNs();
    const int rc = std::system(command.c_str());
    const double ms = double(nowNs() - start) / 1e6;
    if (cpuMs)
        *cpuMs = CpuMs(RUSAGE_CHILDREN) - before;
    return rc == 0 ? ms : -1;
}

struct TRun
{
    bool Ok = false;
    double WallMs = 0; // start to exit
    std::map<std::string, double> Ms;
    std::map<std::string, std::vector<long long>> Values; // the numbers after the time
    double SysMs = 0, UserMs = 0, MinorFaults = 0;
    double at(const std::string &tag) const
    {
        const auto it = Ms.find(tag);
        return it == Ms.end() ? 0 : it->second;
    }
};

// Starts the program (a path, or a name looked up in PATH) with the arguments and extra environment variables ("NAME=value"),
// reads its standard output to the end and waits for it; its errors go nowhere.
inline TRun runProcess(const std::string &program, const std::vector<std::string> &args,
                const std::vector<std::string> &extraEnv)
{
    TRun run;
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s(*e);
        const std::string key = s.substr(0, s.find('='));
        const bool overridden = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string &x) {
            return x.compare(0, key.size() + 1, key + "=") == 0;
        });
        if (!overridden)
            env.push_back(s);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char *> envp, argv;
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string &s : all)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long start = nowNs();
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.WallMs = double(nowNs() - start) / 1e6;
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    run.SysMs = ms(usage.ru_stime);
    run.UserMs = ms(usage.ru_utime);
    run.MinorFaults = double(usage.ru_minflt);
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        char tag[32] = {};
        long long ns = 0;
        int used = 0;
        const std::string line = text.substr(from, end - from);
        if (std::sscanf(line.c_str(), "%31s %lld%n", tag, &ns, &used) >= 2) {
            run.Ms[tag] = double(ns - start) / 1e6;
            std::vector<long long> values;
            const char *p = line.c_str() + used;
            for (long long v; std::sscanf(p, "%lld%n", &v, &used) == 1; p += used)
                values.push_back(v);
            run.Values[tag] = values;
        }
        from = end + 1;
    }
    return run;
}

} // namespace bench
