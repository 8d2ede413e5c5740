/*
 * Keeps the latest service calls in memory and, while a file is open, appends each as a line of
 * JSON. One mutex guards both the queue and the stream, so calls from several threads reach them
 * in the same order and lines do not mix. The capacity limits only the queue; the file keeps
 * growing.
 */
#include "engine/sdk/ServiceRecord.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"

namespace engine::sdk {

ServiceRecord& ServiceRecord::Current() {
    return Live<ServiceRecord>();
}

void ServiceRecord::Add(std::string service, std::string call, nlohmann::ordered_json parameters) {
    ServiceCall entry{std::move(service), std::move(call), std::move(parameters), Time::unscaledTime()};
    const std::lock_guard lock(mutex_);
    if (file_) {
        nlohmann::ordered_json line;
        line["service"] = entry.service;
        line["call"] = entry.call;
        line["parameters"] = entry.parameters;
        // Rounds to milliseconds: 1.23456 becomes 1234.56, then 1235, and is written as 1.235. The
        // entry in memory keeps the full value.
        line["time"] = std::round(entry.time * 1000) / 1000;
        // Texts from outside may hold broken UTF-8; the line stays one line of valid JSON.
        *file_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        // A run that ends abruptly still leaves every line before it.
        file_->flush();
    }
    // Dropping the oldest before the push keeps the queue at 1024 entries at most.
    if (calls_.size() == kCapacity)
        calls_.pop_front();
    calls_.push_back(std::move(entry));
}

std::vector<ServiceCall> ServiceRecord::Calls() const {
    const std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

std::vector<ServiceCall> ServiceRecord::Calls(const std::string& service, const std::string& call) const {
    const std::lock_guard lock(mutex_);
    std::vector<ServiceCall> found;
    for (const ServiceCall& entry : calls_)
        if (entry.service == service && (call.empty() || entry.call == call))
            found.push_back(entry);
    return found;
}

void ServiceRecord::Clear() {
    const std::lock_guard lock(mutex_);
    // Only the queue is emptied; an open file keeps its lines and goes on receiving new ones.
    calls_.clear();
}

bool ServiceRecord::WriteTo(const std::string& path, std::string& error) {
    // Opened before the lock is taken, so a slow disk does not hold up Add. On failure the
    // function returns before touching file_, and a file already in use stays in use.
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        error = std::strerror(errno);
        return false;
    }
    const std::lock_guard lock(mutex_);
    file_ = std::move(file);
    return true;
}

void ServiceRecord::StopWriting() {
    const std::lock_guard lock(mutex_);
    file_.reset();
}

}  // namespace engine::sdk
