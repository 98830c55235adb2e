// What a person is told when a run with the update server ended early for a reason of its
// own (a refused certificate, a server too slow or silent); the rest reads as being offline.
#pragma once

#include <QString>

#include "i18n/ClientTexts.h"
#include "update/VersionCheck.h"

namespace fv {

// Empty when the failure has no text of its own.
QString updateFailureText(const VersionCheckResult& result, const ClientTexts& texts);

}  // namespace fv
