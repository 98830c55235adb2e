/*
 * Concatenates the three windows' name tables, main then setup then update, into one vector built
 * on the first call; the returned span views that static vector, so it stays valid for the
 * program's run.
 */
#include "form/ControlNames.h"

#include <vector>

#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "form/UpdateControlNames.h"

namespace fv {

std::span<const char* const> everyDeclaredControlName() {
    static const std::vector<const char*> kEvery = [] {
        std::vector<const char*> every;
        for (std::span<const char* const> window :
             {std::span<const char* const>(main_names::kAll),
              std::span<const char* const>(setup_names::kAll),
              std::span<const char* const>(update_names::kAll)})
            every.insert(every.end(), window.begin(), window.end());
        return every;
    }();
    return kEvery;
}

}  // namespace fv
