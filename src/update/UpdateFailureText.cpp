/*
 * Turns a run's own transfer failures into the user's sentence, with the limit in seconds filled
 * in; any other failure gives an empty string.
 */
#include "update/UpdateFailureText.h"

namespace fv {

QString updateFailureText(const VersionCheckResult& result, const ClientTexts& texts) {
    switch (result.failure) {
        case TransferFailure::Untrusted:
            return texts[Ct::UpdateUntrusted];
        case TransferFailure::TooSlow:
            return texts[Ct::UpdateTooSlow].arg(result.failureLimitSeconds);
        case TransferFailure::Stalled:
            return texts[Ct::UpdateStalled].arg(result.failureLimitSeconds);
        default:
            return {};
    }
}

}  // namespace fv
