/*
 * Starts a program with fork and execve, waits for it with or without a time limit, and hands back
 * its exit status and captured output. The scratch folder links the two halves: StartProcess sends
 * both streams to files there and Collect reads them back, so the waiting call needs the same
 * folder. Each start empties those files, so programs running side by side need a folder each.
 */
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

// Runs built programs as a player or a script would: exactly the environment given, stdout
// and stderr to files in a scratch folder of the run's own.
namespace plinkora_test {

using Words = std::vector<std::string>;

struct Outcome {
    // Stays -1 when the program could not be forked or waited for; a real end gives 0 or more.
    int status = -1;
    std::string out;
    std::string err;
    bool timedOut = false;
};

inline pid_t StartProcess(const std::string& program, const Words& args,
                          const std::map<std::string, std::string>& env,
                          const std::filesystem::path& scratch) {
    const std::filesystem::path outFile = scratch / "stdout.txt";
    const std::filesystem::path errFile = scratch / "stderr.txt";
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // envp points into envText's strings, so envText must be complete first: growing it could move
    // them.
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 126 means the redirection failed, 127 below that execve did. _exit leaves the parent's
        // copied buffers and exit handlers alone.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

inline Outcome Collect(int status, const std::filesystem::path& scratch) {
    Outcome o;
    // A program killed by SIGKILL (9) reports 128 + 9 = 137, as a shell does.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadFile(scratch / "stdout.txt");
    o.err = ReadFile(scratch / "stderr.txt");
    return o;
}

// Waits for a started program and reads what it wrote.
inline Outcome FinishProcess(pid_t child, const std::filesystem::path& scratch) {
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child) return {};
    return Collect(status, scratch);
}

// As FinishProcess, but a program still running after that long is killed: timedOut.
inline Outcome FinishWithin(pid_t child, const std::filesystem::path& scratch, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (child > 0 && waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // Waits again after the kill, so the child is reaped and status holds its end before
            // Collect reads it.
            waitpid(child, &status, 0);
            Outcome o = Collect(status, scratch);
            o.timedOut = true;
            return o;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return child > 0 ? Collect(status, scratch) : Outcome{};
}

inline Outcome RunProcess(const std::string& program, const Words& args,
                          const std::map<std::string, std::string>& env,
                          const std::filesystem::path& scratch) {
    return FinishProcess(StartProcess(program, args, env, scratch), scratch);
}

// Counts newlines, so a last line without one is left out: "a\nb" gives 1.
inline int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace plinkora_test
