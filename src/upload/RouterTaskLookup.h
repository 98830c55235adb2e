// Asks the router's task list whether it holds a task of a given name.
#pragma once

#include <QString>
#include <optional>

#include "router/RouterContext.h"

namespace fv {

// Empty when the list could not be read (the router is offline or answered something else).
std::optional<bool> routerListsTask(const RouterContext& ctx, const QString& name);

}  // namespace fv
