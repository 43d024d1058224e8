// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// In-memory stand-ins for the platform services: a virtual clock, HTTP and processes that
// the test answers by hand, and recorders for everything else.

#include "platform/app_shell.h"
#include "platform/http_client.h"
#include "platform/login_item.h"
#include "platform/notification_center.h"
#include "platform/preferences.h"
#include "platform/process.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"
#include "shell/settings_window_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace halvek::test {

// Time moves only in advance(); jobs run in due order, ties in submission order.
class ManualScheduler final : public Scheduler {
public:
    double now() const override { return now_; }
    // One-shot: interval 0, due seconds from now.
    Timer after(double seconds, std::function<void()> job) override { return add(seconds, 0, std::move(job)); }
    // The first run comes one interval from now, then one run every interval.
    Timer every(double seconds, std::function<void()> job) override { return add(seconds, seconds, std::move(job)); }
    // Due now, but it runs only at the next advance or runReady, never inside post.
    void post(std::function<void()> job) override { add(0, 0, std::move(job)); }

    // Repeatedly takes the earliest due job, with ties broken by submission order, and runs every
    // job due up to now plus seconds. Jobs added during the call also run if they fall inside that
    // window. Example: at 1000, every(1) then advance(3) runs at 1001, 1002 and 1003, and now ends
    // at 1003.
    void advance(double seconds) {
        double until = now_ + seconds;
        while (true) {
            auto next = std::min_element(jobs_.begin(), jobs_.end(), [](auto& a, auto& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            // The 1e-9 slack keeps rounding in summed intervals, such as repeated 0.1 steps, from
            // leaving a job due exactly at the end out of this call.
            if (next == jobs_.end() || next->due > until + 1e-9) break;
            // Copied before erasing, since running the job may add jobs and move the vector's
            // storage.
            Job job = *next;
            jobs_.erase(next);
            // Cancelled jobs stay in the vector until reached and are dropped here, which is why
            // pending() filters on the flag.
            if (*job.cancelled) continue;
            // Time jumps to the job's due time and never moves backwards.
            now_ = std::max(now_, job.due);
            // A repeating job is put back with its next due time and a fresh order before it runs.
            // The copy shares the flag, so a cancel from inside the job also stops the next run.
            if (job.interval > 0) {
                job.due += job.interval;
                job.order = order_++;
                jobs_.push_back(job);
                job.run();
            } else {
                *job.cancelled = true;  // no longer pending once started
                job.run();
            }
        }
        // Time always ends at until, even when no job was due that late.
        now_ = until;
    }
    // Runs only what is due at the current time, including posted jobs.
    void runReady() { advance(0); }
    // Counts only jobs not cancelled, since cancelled ones linger in jobs_ until advance reaches
    // them.
    size_t pending() const {
        return std::count_if(jobs_.begin(), jobs_.end(), [](auto& j) { return !*j.cancelled; });
    }

private:
    struct Job {
        double due;
        double interval;
        long order;
        std::function<void()> run;
        std::shared_ptr<bool> cancelled;
    };
    // The returned Timer gets the same flag the job holds, so the two share one cancelled state.
    Timer add(double seconds, double interval, std::function<void()> run) {
        auto cancelled = std::make_shared<bool>(false);
        jobs_.push_back({now_ + seconds, interval, order_++, std::move(run), cancelled});
        return Timer(cancelled);
    }
    // Virtual seconds, starting at 1000; only advance changes them.
    double now_ = 1000;
    long order_ = 0;
    std::vector<Job> jobs_;
};

// Records requests; the test answers them in any order.
class FakeHttp final : public HttpClient {
public:
    struct Sent {
        HttpRequest request;
        std::function<void(const HttpResponse&)> done;
        bool answered = false;
    };
    // Only records the request; nothing is answered until the test calls reply or fail.
    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override {
        sent.push_back({request, std::move(done)});
    }
    // The assertions return from this function on a bad index or a second answer, so done is
    // called at most once through reply.
    void reply(size_t index, int status, const std::string& body) {
        ASSERT_LT(index, sent.size());
        ASSERT_FALSE(sent[index].answered);
        sent[index].answered = true;
        sent[index].done(HttpResponse{false, status, body});
    }
    // Marks the request answered and hands done an error response with status 0 and no body.
    void fail(size_t index) {
        ASSERT_LT(index, sent.size());
        sent[index].answered = true;
        sent[index].done(HttpResponse{true, 0, std::nullopt});
    }
    std::string header(size_t index, const std::string& name) const {
        for (auto& [k, v] : sent.at(index).request.headers)
            if (k == name) return v;
        return "<none>";
    }
    std::vector<Sent> sent;
};

class FakeChild final : public ChildProcess {
public:
    bool running() const override { return alive; }
    void closeInput() override { inputClosed = true; }
    void terminate() override { terminated = true; }
    void kill() override { killed = true; }
    long pid() const override { return 4242; }

    // The process ends; the launcher's callback runs as the platform would run it.
    void finish() {
        // Cleared before the callback, so running() is already false inside ended.
        alive = false;
        if (callbacks.ended) callbacks.ended();
    }
    // Calls output without checking it, so the launcher must have set that callback.
    void print(const std::string& bytes) { callbacks.output(bytes); }

    bool alive = true;
    bool inputClosed = false;
    bool terminated = false;
    bool killed = false;
    LaunchSpec spec;
    ProcessCallbacks callbacks;
};

class FakeProcesses final : public ProcessLauncher {
public:
    // While failWith is set, every launch fails with that error and returns null. Otherwise the
    // child keeps the spec and callbacks and is kept in launched.
    std::shared_ptr<ChildProcess> launch(const LaunchSpec& spec, ProcessCallbacks callbacks, std::string& error) override {
        if (failWith) {
            error = *failWith;
            return nullptr;
        }
        auto child = std::make_shared<FakeChild>();
        child->spec = spec;
        child->callbacks = std::move(callbacks);
        launched.push_back(child);
        return child;
    }
    // Each call is recorded; the answer is shellAnswer, which is nullopt unless the test sets it.
    std::optional<std::string> runAndRead(const std::string& program, const std::vector<std::string>& args) override {
        shellRuns.push_back({program, args});
        return shellAnswer;
    }
    bool startDetached(const std::string& program, const std::vector<std::string>& args) override {
        detached.push_back({program, args});
        return true;
    }
    // Needs at least one launch before it is called.
    FakeChild& last() { return *launched.back(); }
    // Counts children whose alive flag is still set, meaning finish() has not been called on them.
    size_t alive() const {
        return std::count_if(launched.begin(), launched.end(), [](auto& c) { return c->alive; });
    }

    std::vector<std::shared_ptr<FakeChild>> launched;
    std::optional<std::string> failWith;
    std::optional<std::string> shellAnswer;
    std::vector<std::pair<std::string, std::vector<std::string>>> shellRuns;
    std::vector<std::pair<std::string, std::vector<std::string>>> detached;
};

class MemoryPreferences final : public Preferences {
public:
    using Value = std::variant<bool, std::string, std::vector<std::string>>;
    std::optional<bool> boolValue(const std::string& key) const override { return get<bool>(key); }
    std::optional<std::string> stringValue(const std::string& key) const override { return get<std::string>(key); }
    std::optional<std::vector<std::string>> stringList(const std::string& key) const override {
        return get<std::vector<std::string>>(key);
    }
    void setBool(const std::string& key, bool v) override { values[key] = v; }
    void setString(const std::string& key, const std::string& v) override { values[key] = v; }
    void setStringList(const std::string& key, const std::vector<std::string>& v) override { values[key] = v; }
    void remove(const std::string& key) override { values.erase(key); }
    std::map<std::string, Value> values;

private:
    // nullopt when the key is missing or holds another type, e.g. a string stored under a key read
    // with boolValue.
    template <typename T>
    std::optional<T> get(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
        return std::get<T>(it->second);
    }
};

class FakeNotifications final : public NotificationCenter {
public:
    // Answers at once, inside ask, with granted, and counts each call.
    void ask(std::function<void(bool)> answer) override {
        ++asked;
        answer(granted);
    }
    void post(const Notification& n) override { posted.push_back(n); }
    // Only the latest handler is kept; the test calls click to act as a click on a notification.
    void onClicked(std::function<void(const std::string&)> handler) override { click = std::move(handler); }
    bool granted = true;
    int asked = 0;
    std::vector<Notification> posted;
    std::function<void(const std::string&)> click;
};

class FakeLoginItem final : public LoginItem {
public:
    bool enabled() const override { return on; }
    // On failure the error is set and on stays unchanged.
    bool setEnabled(bool v, std::string& error) override {
        if (failWith) {
            error = *failWith;
            return false;
        }
        on = v;
        return true;
    }
    bool on = false;
    std::optional<std::string> failWith;
};

class FakeWorkspace final : public Workspace {
public:
    bool openUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    bool openFile(const std::string& path) override {
        files.push_back(path);
        return true;
    }
    std::vector<std::string> urls, files;
};

class FakeShell final : public AppShell {
public:
    // look keeps only the latest status, while redraws counts every call.
    void showStatus(const StatusLook& l) override {
        look = l;
        ++redraws;
    }
    void setDockShown(bool shown) override { dock = shown; }
    void alert(const std::string& message, const std::string& informative) override {
        alerts.push_back({message, informative});
    }
    void terminate() override { ++terminations; }
    StatusLook look;
    int redraws = 0;
    // Stays nullopt until setDockShown is called.
    std::optional<bool> dock;
    std::vector<std::pair<std::string, std::string>> alerts;
    int terminations = 0;
};

class FakeWindow final : public SettingsWindowCalls {
public:
    // Keeps references to vectors owned by the test, so they must outlive the window.
    FakeWindow(std::vector<std::optional<Pane>>& shown, std::vector<std::vector<std::string>>& handedOver)
        : shown_(shown), handedOver_(handedOver) {}
    void show(std::optional<Pane> pane) override { shown_.push_back(pane); }
    void showFor(const std::vector<std::string>& arguments) override { handedOver_.push_back(arguments); }
    void syncPairing() override {}

private:
    std::vector<std::optional<Pane>>& shown_;
    std::vector<std::vector<std::string>>& handedOver_;
};

} // namespace halvek::test
