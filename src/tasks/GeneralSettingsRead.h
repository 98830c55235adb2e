// The general-settings read of every refresh tick: the service's download folder (item 6)
// and the router's device name (item 15). A redirect (307: the session expired) ends the
// session so the next request logs in again.
//
// execute() runs on a worker and writes nothing shared; apply() puts its result in place on
// the UI thread.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "router/RouterGateway.h"
#include "router/SettingsRecords.h"
#include "tasks/GeneralSettingsValues.h"

namespace fv {

class GeneralSettingsRead {
  public:
    static constexpr int kTimeoutMs = 2000;
    static constexpr const char* kPath =
        "//ferrovane//fv_apply.cgi?action_mode=initial&download_type=General";

    struct Result {
        bool answered = false;
        // The values of a reply of at least 16 items.
        std::optional<GeneralSettingsValues::Values> values;
        // The session header the request carried, when a redirect said that session ended.
        std::optional<QString> endedSession;
    };

    // records is only read (the session the request carries).
    GeneralSettingsRead(RouterGateway& gateway, const SettingsRecords& records)
        : gateway_(gateway), records_(records) {}

    Result execute();

    // Keeps the values read and ends the session a redirect named, unless a login has
    // replaced it meanwhile.
    static void apply(const Result& result, SettingsRecords& records,
                      GeneralSettingsValues& values);

    // The values of a reply of at least 16 items; none otherwise (the old ones are kept).
    static std::optional<GeneralSettingsValues::Values> parseReturnText(std::string_view text);

  private:
    RouterGateway& gateway_;
    const SettingsRecords& records_;
};

}  // namespace fv
