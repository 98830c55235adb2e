// Which pages of the setup area hold changes that were not applied. Each page remembers its
// fields as they stood when they last counted as applied (read from the file or the router,
// or applied); a page whose fields differ from that, or whose last apply failed, has changes.
// Discarding puts the remembered values back through the fields' own rules.
//
// UI thread only.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "app/setup/SetupPage.h"
#include "form/FormState.h"

namespace fv {

class SetupPageChanges {
  public:
    explicit SetupPageChanges(FormState& form) : form_(form) {}

    // The page's fields as they are now count as applied.
    void keep(SetupPage page);
    // The page's apply did not reach its goal: its values count as changed until kept again.
    void applyFailed(SetupPage page);
    bool changed(SetupPage page) const;
    // The changed pages, in tab order.
    std::vector<SetupPage> changedPages() const;
    // The page's fields back to what last counted as applied.
    void discard(SetupPage page);

    // The fields a page's apply takes, in an order that restores them through their rules
    // (a box before the field it governs).
    static const std::vector<const char*>& fields(SetupPage page);

  private:
    struct Kept {
        std::map<QString, ControlState> fields;
        bool applyFailed = false;
    };
    static bool sameValue(const ControlState& a, const ControlState& b);

    FormState& form_;
    std::array<std::optional<Kept>, 4> kept_;
};

}  // namespace fv
