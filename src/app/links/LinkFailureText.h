// The one place a link's failure becomes text, in the user's language.
#pragma once

#include <QString>

#include "app/links/LinkFailure.h"
#include "i18n/ClientTexts.h"

namespace fv {

// name: what the user knows the link by (LinkIntake::displayName); detail: the failure's.
QString linkFailureText(LinkFailure failure, const QString& name, const QString& detail,
                        const ClientTexts& texts = ClientTexts::english());

}  // namespace fv
