#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace plinkora_test {

// A desktop of the test's own: an X display (Xvfb, 1600 x 1000) managed by openbox, with
// the X tools that look at it (xprop, xwininfo, xdotool, wmctrl). Tests run without a
// display in CI, so each starts its own; without Xvfb, openbox or the tools, installed() is
// false and why() says what is missing, for the test to skip; installed but not ready() is
// a desktop that would not start, a failure. The display is the first free one of
// PLINKORA_TEST_DISPLAYS (numbers, comma-separated), else of 150 to 199.
class VirtualDesktop {
public:
    VirtualDesktop() {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xprop",
                                 "/usr/bin/xwininfo", "/usr/bin/xdotool", "/usr/bin/wmctrl"}) {
            if (!std::filesystem::exists(tool)) {
                why_ = std::string(tool) + " is not installed";
                installed_ = false;
                return;
            }
        }
        // The server of a desktop that has just gone may still hold its display for a
        // moment: a new server there can end at once, taking its window manager with it.
        // So a desktop whose window manager has not taken the screen is stopped and started
        // afresh, on the first free display again, up to three times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Stop();
            for (const int number : Candidates()) {
                if (StartServer(number)) break;
            }
            if (display_.empty()) {
                why_ = "no X display could be started";
                return;
            }
            env_ = {
                {"DISPLAY", display_}, {"HOME", home_.path().string()}, {"PATH", "/usr/bin:/bin"}};
            wm_ = StartProcess("/usr/bin/openbox", {"--sm-disable"}, env_, home_.path());
            const bool managed = Until(20.0, [&] {
                return Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                       std::string::npos;
            });
            if (managed) {
                why_.clear();
                return;
            }
            why_ = "openbox did not start on " + display_ + ": " +
                   ReadFile(home_.path() / "stderr.txt");
        }
    }
    ~VirtualDesktop() { Stop(); }
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool installed() const { return installed_; }
    bool ready() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    const std::string& display() const { return display_; }
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    // An X tool's output on this display ("xprop", "-id", ...); empty when it fails.
    std::string Tool(const Words& words) const {
        const TempDir scratch;
        const Words args(words.begin() + 1, words.end());
        return RunProcess("/usr/bin/" + words.front(), args, env_, scratch.path()).out;
    }

    // Polls until done() holds or the seconds are over; whether it held.
    static bool Until(double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

private:
    void Stop() {
        for (pid_t* pid : {&wm_, &server_}) {
            if (*pid <= 0) continue;
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
            *pid = 0;
        }
        display_.clear();
    }
    static std::vector<int> Candidates() {
        std::vector<int> numbers;
        if (const char* list = std::getenv("PLINKORA_TEST_DISPLAYS")) {
            std::istringstream in(list);
            for (std::string n; std::getline(in, n, ',');)
                numbers.push_back(std::atoi(n.c_str()));
            return numbers;
        }
        for (int n = 150; n < 200; ++n)
            numbers.push_back(n);
        return numbers;
    }

    // Xvfb writes its display number on the pipe once it takes connections; it ends at once
    // when the number is taken.
    bool StartServer(int number) {
        int ready[2];
        if (pipe(ready) != 0) return false;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const std::string name = ":" + std::to_string(number);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1600x1000x24",
                  "-nolisten", "tcp", "-displayfd", fd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char text[16] = {};
        const bool started = poll(&wait, 1, 60000) == 1 && read(ready[0], text, 15) > 0;
        close(ready[0]);
        if (!started) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
            return false;
        }
        server_ = child;
        display_ = ":" + std::to_string(number);
        return true;
    }

    TempDir home_;
    std::map<std::string, std::string> env_;
    std::string display_;
    std::string why_;
    pid_t server_ = 0;
    pid_t wm_ = 0;
    bool installed_ = true;
};

}  // namespace plinkora_test
