// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/serial_queue.h"

#include "runtime/sync_call.h"

#include <pthread.h>

namespace hb {

SerialQueue::SerialQueue(std::string label, const Clock& clock) : label_(std::move(label)), agenda_(clock) {
    worker_ = std::thread([this] {
        pthread_setname_np(pthread_self(), label_.substr(0, 15).c_str());
        agenda_.run();
    });
}

SerialQueue::~SerialQueue() {
    agenda_.stop();
    if (worker_.joinable()) worker_.join();
}

void SerialQueue::sync(Job job) { runAndWait(*this, std::move(job)); }

} // namespace hb
