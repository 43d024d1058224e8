// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/manual_loop.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace hb {

struct ManualLoop::Agenda final : Clock {
    struct Entry {
        double interval;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<Job> job;
        const void* queue;
    };
    double time = 1000.0; // an uptime that is clearly not zero
    uint64_t seq = 0;
    std::map<std::pair<double, uint64_t>, Entry> entries;
    const void* running = nullptr;

    double now() const override { return time; }

    Timer add(const void* queue, double delay, double interval, Job job) {
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        entries.emplace(std::make_pair(time + std::max(0.0, delay), seq++),
                        Entry{interval, cancelled, std::make_shared<Job>(std::move(job)), queue});
        return Timer(cancelled);
    }

    // Runs the first entry due at or before `limit`; false when there is none.
    bool runOne(double limit) {
        while (!entries.empty()) {
            auto it = entries.begin();
            if (it->first.first > limit + 1e-12) return false;
            double due = it->first.first;
            Entry entry = it->second;
            entries.erase(it);
            if (entry.cancelled->load()) continue;
            time = std::max(time, due);
            if (entry.interval > 0) entries.emplace(std::make_pair(due + entry.interval, seq++), entry);
            const void* previous = running;
            running = entry.queue;
            (*entry.job)();
            running = previous;
            return true;
        }
        return false;
    }
};

namespace {

class ManualQueue final : public Queue {
public:
    explicit ManualQueue(std::shared_ptr<ManualLoop::Agenda> agenda) : agenda_(std::move(agenda)) {}
    void async(Job job) override { agenda_->add(this, 0, 0, std::move(job)); }
    void sync(Job job) override {
        const void* previous = agenda_->running;
        agenda_->running = this;
        job();
        agenda_->running = previous;
    }
    Timer after(double seconds, Job job) override { return agenda_->add(this, seconds, 0, std::move(job)); }
    Timer every(double seconds, Job job) override { return agenda_->add(this, seconds, seconds, std::move(job)); }
    bool isCurrent() const override { return agenda_->running == this; }

private:
    std::shared_ptr<ManualLoop::Agenda> agenda_;
};

} // namespace

ManualLoop::ManualLoop()
    : agenda_(std::make_shared<Agenda>()),
      main_(std::make_unique<ManualQueue>(agenda_)),
      background_(std::make_unique<ManualQueue>(agenda_)) {
    runtime_ = std::make_unique<Runtime>(Runtime{*main_, *background_, *agenda_, [this](const std::string& label) {
                                                     return makeQueue(label);
                                                 }});
}

ManualLoop::~ManualLoop() = default;

const Clock& ManualLoop::clock() const { return *agenda_; }
double ManualLoop::now() const { return agenda_->time; }
Queue& ManualLoop::main() { return *main_; }
Queue& ManualLoop::background() { return *background_; }
Runtime& ManualLoop::runtime() { return *runtime_; }

std::unique_ptr<Queue> ManualLoop::makeQueue(const std::string&) { return std::make_unique<ManualQueue>(agenda_); }

void ManualLoop::runReady() {
    while (agenda_->runOne(agenda_->time)) {
    }
}

void ManualLoop::advance(double seconds) {
    double target = agenda_->time + std::max(0.0, seconds);
    while (agenda_->runOne(target)) {
    }
    agenda_->time = target;
}

size_t ManualLoop::pending() const {
    return size_t(std::count_if(agenda_->entries.begin(), agenda_->entries.end(),
                                [](const auto& e) { return !e.second.cancelled->load(); }));
}

} // namespace hb
