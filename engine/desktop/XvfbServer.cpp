// Xvfb started with -displayfd, so parallel test programs never fight over a display number.
#include "engine/desktop/XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program; posix_spawnp below hands it on so that
// Xvfb inherits this process's environment.
extern char** environ;

namespace Engine {

namespace {
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The last piece sets end to the string's size and start one past it, which ends the loop. For
    // "/usr/bin:/bin" start goes 0, 9, 14.
    while (start <= p.size()) {
        std::size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        const std::string file = p.substr(start, end - start) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::Start(int width, int height, std::string& why) {
    if (running()) return true;
    if (!OnPath("Xvfb")) {
        why = "no Xvfb program on PATH (Debian's xvfb package, installed by scripts/install-deps)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Only the read end is closed on exec. The write end has to stay open in Xvfb, which is told
    // its number through -displayfd.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a server that exits early shows up as end of
    // file instead of using up the whole wait.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // posix_spawnp returns its error number, so rc is used here and not errno.
        why = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    // Kept before the wait, so that Stop can end the process if no display is reported.
    pid_ = pid;
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // 100 polls of 100 ms make the 10 seconds. The number may arrive in pieces, so they are joined
    // until the newline: "99\n" becomes display ":99".
    for (int waited = 0; waited < 100; ++waited) {
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        // display_ is still empty here, so Stop ends the process and leaves DISPLAY alone.
        Stop();
        why = "Xvfb did not report a display within 10 seconds";
        return false;
    }
    display_ = ":" + number;
    const char* old = std::getenv("DISPLAY");
    // An unset DISPLAY and an empty one are told apart, so that Stop can restore exactly what was
    // there.
    hadDisplay_ = old != nullptr;
    previousDisplay_ = old ? old : "";
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void XvfbServer::Stop() {
    // Lets the destructor run after an explicit Stop, and keeps kill from getting -1, which would
    // signal every process it may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so no zombie is left and the server is gone before DISPLAY is
    // restored.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!display_.empty()) {
        if (hadDisplay_) setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    display_.clear();
}

// The first success is kept until the program exits, when the static's destructor stops the
// server. A failure is kept as well, so later callers get the same reason at once instead of
// waiting for another start.
XvfbServer* XvfbServer::Shared(std::string& why) {
    static std::unique_ptr<XvfbServer> server;
    static std::string failure;
    if (server) return server.get();
    if (!failure.empty()) {
        why = failure;
        return nullptr;
    }
    auto s = std::make_unique<XvfbServer>();
    if (!s->Start(1280, 720, failure)) {
        why = failure;
        return nullptr;
    }
    server = std::move(s);
    return server.get();
}

}  // namespace Engine
