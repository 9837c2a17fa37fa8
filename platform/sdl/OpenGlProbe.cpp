#include "platform/sdl/OpenGlProbe.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

namespace platform {
namespace {

// Long enough for a slow driver to make its first context; past it the game goes on
// without the answer.
constexpr unsigned kChildLifeSeconds = 10;

// In the child only: an OpenGL context on a hidden window, and its renderer's name.
std::string AskOpenGl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return "";
    if (!SDL_GL_CreateContext(window)) return "";
    using GetString = const GLubyte* (*)(GLenum);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = get ? get(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

OpenGlProbe::OpenGlProbe() {
#if !defined(__EMSCRIPTEN__)
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    child_ = fork();
    if (child_ == 0) {
        close(ends[0]);
        // Nothing of the game's runs here: its signal handlers, its exit handlers and its
        // buffered output all stay the parent's.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        alarm(kChildLifeSeconds);
        const std::string name = AskOpenGl();
        const ssize_t written = write(ends[1], name.data(), name.size());
        _exit(written == static_cast<ssize_t>(name.size()) ? 0 : 1);
    }
    close(ends[1]);
    if (child_ < 0) {
        close(ends[0]);
        return;
    }
    from_ = ends[0];
#endif
}

OpenGlProbe::~OpenGlProbe() {
    Reap();
}

std::optional<std::string> OpenGlProbe::Answer(std::chrono::milliseconds timeout) {
    if (from_ < 0) return std::nullopt;
    std::string name;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::array<char, 256> buffer{};
    while (!complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{from_, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = read(from_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            complete = got == 0;
            break;
        }
        name.append(buffer.data(), static_cast<std::size_t>(got));
        if (name.size() > 4096) break;
    }
    Reap();
    if (!complete || name.empty()) return std::nullopt;
    return name;
}

bool OpenGlProbe::IsSoftware(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view soft :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"}) {
        if (lower.find(soft) != std::string::npos) return true;
    }
    return false;
}

void OpenGlProbe::Reap() {
    if (from_ >= 0) close(from_);
    from_ = -1;
    if (child_ <= 0) return;
    // A child that answered is gone or going; one that did not is ended here.
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == 0) {
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
    }
    child_ = -1;
}

}  // namespace platform
