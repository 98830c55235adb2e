/*
 * Keeps one ProbeState behind a mutex, with whole-state reads and writes and in-place edits. adopt
 * merges what a worker learnt on its own copy, so a worker never writes the shared state directly.
 * serviceLevelOf turns a version text into a number.
 */
#include "router/ProbeResults.h"

#include <climits>

namespace fv {

ProbeState ProbeResults::get() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void ProbeResults::set(const ProbeState& state) {
    std::lock_guard lock(mutex_);
    state_ = state;
}

void ProbeResults::edit(const std::function<void(ProbeState&)>& edit) {
    std::lock_guard lock(mutex_);
    edit(state_);
}

// The port and both flags always take the copy's values. Only a direct probe carries the version,
// and its refusal is ORed in, so a refusal once seen stays.
void ProbeResults::adopt(const ProbeState& learnt, ProbeKind kind) {
    std::lock_guard lock(mutex_);
    state_.servicePort = learnt.servicePort;
    state_.installed = learnt.installed;
    state_.enabled = learnt.enabled;
    if (kind == ProbeKind::Direct) {
        state_.version = learnt.version;
        state_.connectionRefused = state_.connectionRefused || learnt.connectionRefused;
    }
}

int ProbeResults::serviceLevel() const {
    return serviceLevelOf(get().version);
}

// Reads digits up to the first non-digit: "12.3" gives 12, and "" or "v2" give 0. A run past
// INT_MAX, such as eleven nines, returns INT_MAX at once.
int serviceLevelOf(const std::string& version) {
    long long value = 0;
    for (char c : version) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace fv
