#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

// Runs built programs as a player or a script would: stdin from /dev/null, stdout and stderr
// to files in a scratch folder of the run's own, and exactly the environment given (or this
// process's own), within bounds of real and CPU time.
namespace plinkora_test {

using Words = std::vector<std::string>;
using Environment = std::map<std::string, std::string>;

// What a run left: its status (128 + the signal when killed), what it printed, and the CPU
// time it used (user and system, with the children it waited for).
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    // Killed at the bound of real time.
    bool timedOut = false;
    double cpuSeconds = 0;
};

// How long a run may take, unbounded where 0: past wallSeconds of real time it is killed
// (timedOut); past cpuSeconds of CPU time the kernel stops it with SIGXCPU, so a run that
// spins on many threads ends before its real time is up.
struct Bounds {
    double wallSeconds = 0;
    int cpuSeconds = 0;
};

// The sanitizers' options of this process, for a run given an environment of its own.
inline Environment WithSanitizerOptions(Environment env) {
    for (const char* pass : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* v = std::getenv(pass)) env.emplace(pass, v);
    }
    return env;
}

// Starts program with args; env nullopt passes this process's environment on.
inline pid_t StartProcess(const std::string& program, const Words& args,
                          const std::optional<Environment>& env,
                          const std::filesystem::path& scratch, int cpuSeconds = 0) {
    const std::filesystem::path outFile = scratch / "stdout.txt";
    const std::filesystem::path errFile = scratch / "stderr.txt";
    std::vector<std::string> envText;
    if (env) {
        for (const auto& [k, v] : *env)
            envText.push_back(k + "=" + v);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (cpuSeconds > 0) {
            const rlim_t limit = static_cast<rlim_t>(cpuSeconds);
            const rlimit cpu{limit, limit + 1};
            if (setrlimit(RLIMIT_CPU, &cpu) != 0) _exit(125);
        }
        execve(argv[0], argv.data(), env ? envp.data() : environ);
        _exit(127);
    }
    return child;
}

// Waits for a started program, killing it once it has run wallSeconds (0: waits for as long
// as it takes), and reads what it wrote.
inline Outcome FinishProcess(pid_t child, const std::filesystem::path& scratch,
                             double wallSeconds = 0) {
    Outcome o;
    if (child <= 0) return o;
    int status = 0;
    rusage usage{};
    if (wallSeconds <= 0) {
        if (wait4(child, &status, 0, &usage) != child) return o;
    } else {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (wait4(child, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                o.timedOut = true;
                kill(child, SIGKILL);
                wait4(child, &status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    o.out = ReadFile(scratch / "stdout.txt");
    o.err = ReadFile(scratch / "stderr.txt");
    return o;
}

inline Outcome RunProcess(const std::string& program, const Words& args,
                          const std::optional<Environment>& env,
                          const std::filesystem::path& scratch, Bounds bounds = {}) {
    return FinishProcess(StartProcess(program, args, env, scratch, bounds.cpuSeconds), scratch,
                         bounds.wallSeconds);
}

inline int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace plinkora_test
