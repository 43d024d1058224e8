// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_process_launcher.h"

#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvek {

namespace {

// Returns a descriptor that becomes readable when `pid` ends, or -1 with errno set: ENOSYS when
// the headers lack the call, and the kernel's error otherwise, which sends the caller to polling.
int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return int(syscall(SYS_pidfd_open, pid, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// Watches one child: its output pipe, its end, and its standard input.
class ProcessWatch : public QObject {
public:
    // The watch takes `out` (the pipe's nonblocking read end) and `in` (the write end of the
    // child's input) and closes them itself; `parent` keeps it alive after its handle is gone.
    ProcessWatch(QObject* parent, pid_t pid, int out, int in, ProcessCallbacks callbacks)
        : QObject(parent), pid_(pid), out_(out), in_(in), callbacks_(std::move(callbacks)) {
        outNote_ = new QSocketNotifier(out_, QSocketNotifier::Read, this);
        connect(outNote_, &QSocketNotifier::activated, this, [this] { drain(); });
        int pidfd = openPidfd(pid_);
        if (pidfd >= 0) {
            pidfd_ = pidfd;
            auto* note = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
            // The notifier is disabled first because reap closes the pidfd it watches, and a pidfd
            // stays readable after the end.
            connect(note, &QSocketNotifier::activated, this, [this, note] {
                note->setEnabled(false);
                reap();
            });
        } else {
            // Kernels without pidfds: look every 100 ms.
            auto* poll = new QTimer(this);
            // reap returns false while the child still runs, so polling stops only once it has
            // ended.
            connect(poll, &QTimer::timeout, this, [this, poll] {
                if (reap()) poll->stop();
            });
            poll->start(100);
        }
    }
    // closeFd skips -1, so descriptors already closed by reap or closeInput are not closed twice.
    ~ProcessWatch() override {
        closeFd(out_);
        closeFd(in_);
        closeFd(pidfd_);
    }

    bool running() const { return !exited_; }
    pid_t pid() const { return pid_; }
    // Closing our write end gives the child end-of-file on its standard input.
    void closeInput() { closeFd(in_); }
    void signal(int number) {
        // Once the child is reaped its pid may belong to another process, so no signal is sent
        // after that.
        if (!exited_) ::kill(pid_, number);
    }
    // The handle is gone: report nothing more, and go once the process is reaped.
    void detach() {
        // If the process is still running, reap later finds no `ended` callback and deletes the
        // watch itself.
        callbacks_ = {};
        if (exited_) deleteLater();
    }

private:
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // Reads go on until EAGAIN, another error or end-of-file; only end-of-file closes the pipe and
    // silences its notifier.
    void drain() {
        if (out_ < 0) return;
        char buffer[65536];
        while (true) {
            ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n > 0) {
                if (callbacks_.output) callbacks_.output(std::string(buffer, size_t(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {  // every writer closed it
                outNote_->setEnabled(false);
                closeFd(out_);
            }
            return;  // EAGAIN: more later
        }
    }

    bool reap() {
        int status = 0;
        // WNOHANG makes 0 mean still running; any other result, including -1, is taken as the end.
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == 0) return false;
        exited_ = true;
        // What the process wrote before it ended is delivered before its end. A grandchild
        // may still hold the pipe; what it writes later is not this process's output.
        drain();
        if (outNote_) outNote_->setEnabled(false);
        closeFd(out_);
        closeFd(in_);
        closeFd(pidfd_);
        // `ended` is taken out before it runs, so if it drops the handle, detach finds the process
        // exited and deletes the watch, while this call does not delete it a second time.
        auto ended = std::move(callbacks_.ended);
        callbacks_ = {};
        if (ended) ended();
        else deleteLater();
        return true;
    }

    pid_t pid_;
    int out_;
    int in_;
    int pidfd_ = -1;
    bool exited_ = false;
    QSocketNotifier* outNote_ = nullptr;
    ProcessCallbacks callbacks_;
};

// The caller's handle: its QPointer goes null once the watch is deleted, so every method checks it
// and pid gives -1.
class SpawnedProcess final : public ChildProcess {
public:
    explicit SpawnedProcess(ProcessWatch* watch) : watch_(watch) {}
    // Dropping the handle does not delete the watch, so a running child is still reaped when it
    // ends.
    ~SpawnedProcess() override {
        if (watch_) watch_->detach();
    }
    bool running() const override { return watch_ && watch_->running(); }
    void closeInput() override {
        if (watch_) watch_->closeInput();
    }
    void terminate() override {
        if (watch_) watch_->signal(SIGTERM);
    }
    void kill() override {
        if (watch_) watch_->signal(SIGKILL);
    }
    long pid() const override { return watch_ ? watch_->pid() : -1; }

private:
    QPointer<ProcessWatch> watch_;
};

} // namespace

QtProcessLauncher::QtProcessLauncher() = default;
QtProcessLauncher::~QtProcessLauncher() = default;

std::shared_ptr<ChildProcess> QtProcessLauncher::launch(const LaunchSpec& spec, ProcessCallbacks callbacks,
                                                        std::string& error) {
    // Both pipes are close-on-exec so our ends never reach this or any other child; the dup2
    // copies onto 0, 1 and 2 do not keep that flag.
    int outPipe[2], inPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (pipe2(inPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its input from `inPipe` and writes both standard output and standard error
    // into the same write end of `outPipe`.
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 2);
    if (!spec.workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, spec.workingDirectory.c_str());
    // Descriptors someone opened without close-on-exec (ours or inherited) stay with us.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // SIGKILL and SIGSTOP cannot be caught or ignored, so every other signal is reset to its
    // default in the child, and nothing stays blocked.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // posix_spawn does not search PATH, so `spec.program` must be a path; it is also argv[0].
    std::vector<std::string> argStrings{spec.program};
    argStrings.insert(argStrings.end(), spec.arguments.begin(), spec.arguments.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child gets exactly `spec.environment`, not ours; an empty map gives it an empty
    // environment.
    std::vector<std::string> envStrings;
    for (auto& [k, v] : spec.environment) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    // argv and envp point into argStrings and envStrings, which must stay alive until this call.
    int rc = posix_spawn(&pid, spec.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Whether or not the spawn worked, the next lines close the child's pipe ends in our process,
    // so our read end sees end-of-file once every holder of the write end has closed it.
    posix_spawnattr_destroy(&attributes);
    ::close(outPipe[1]);
    ::close(inPipe[0]);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        error = std::strerror(rc);
        ::close(outPipe[0]);
        ::close(inPipe[1]);
        return nullptr;
    }
    // Nonblocking, so drain can read until EAGAIN without stalling the main loop.
    fcntl(outPipe[0], F_SETFL, fcntl(outPipe[0], F_GETFL) | O_NONBLOCK);
    auto* watch = new ProcessWatch(&watches_, pid, outPipe[0], inPipe[1], std::move(callbacks));
    return std::make_shared<SpawnedProcess>(watch);
}

std::optional<std::string> QtProcessLauncher::runAndRead(const std::string& program,
                                                         const std::vector<std::string>& arguments) {
    // Standard input and error go to the null device; only standard output is kept.
    QProcess process;
    QStringList args;
    for (auto& a : arguments) args << QString::fromStdString(a);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted(5000)) return std::nullopt;
    // A login shell that hangs (a prompt in a profile) must not hang Halvek for good.
    if (!process.waitForFinished(15000)) {
        // The killed process gets up to a second to end before giving up.
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // The exit status is not checked, so the output of a failing program is returned too.
    return process.readAllStandardOutput().toStdString();
}

bool QtProcessLauncher::startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (auto& a : arguments) args << QString::fromStdString(a);
    // The process is not watched and has no callbacks; the result only says whether it started.
    return QProcess::startDetached(QString::fromStdString(program), args);
}

} // namespace halvek
