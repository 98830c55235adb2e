// The line a refused piece of a paste, a drop or the Add link field is told with, in the
// language shown; several refusals make one message, one line each.
#pragma once

#include <QString>
#include <vector>

#include "app/intake/IntakeText.h"
#include "i18n/ClientTexts.h"

namespace fv {

class IntakeMessage {
  public:
    static QString line(const IntakeRefusal& refusal, const ClientTexts& texts);
    static QString lines(const std::vector<IntakeRefusal>& refused, const ClientTexts& texts);
};

}  // namespace fv
