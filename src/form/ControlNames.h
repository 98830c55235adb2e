// The control names every window declares (MainControlNames.h, SetupControlNames.h,
// UpdateControlNames.h) in one list: what a form accepts when it is not made for one window.
#pragma once

#include <span>

namespace fv {

std::span<const char* const> everyDeclaredControlName();

}  // namespace fv
