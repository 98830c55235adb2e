// The time-outs of each kind of router request, and whether it logs in first when no
// session is held.
#pragma once

namespace fv {

struct RequestKind {
    int connectMs;
    int readMs;
    bool loginFirst;
};

namespace request_kind {
inline constexpr RequestKind kTaskListFetch{4000, 4000, true};
inline constexpr RequestKind kTaskCommand{2000, 2000, true};
inline constexpr RequestKind kGeneralSettingsRead{2000, 2000, false};
inline constexpr RequestKind kTransferSettingsRead{3000, 3000, true};
inline constexpr RequestKind kSettingsWrite{4000, 4000, false};
inline constexpr RequestKind kUploadQuery{2000, 2000, true};
inline constexpr RequestKind kUploadFile{5000, 10000, true};
inline constexpr RequestKind kServiceTest{2000, 2000, false};
inline constexpr RequestKind kAccountCheck{5000, 5000, false};
inline constexpr RequestKind kLogin{4000, 4000, false};
inline constexpr RequestKind kAppListProbe{2000, 2000, false};
}  // namespace request_kind

}  // namespace fv
