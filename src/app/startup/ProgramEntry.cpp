/*
 * Decides how the process goes on. The first instance gets runClient set; any later one hands its
 * first argument to the running instance and, on an error, returns it as the message with exit
 * code 1 and logs it.
 */
#include "app/startup/ProgramEntry.h"

#include "app/startup/StartupArguments.h"
#include "platform/DebugLog.h"
#include "platform/SingleInstance.h"

namespace fv {

ProgramEntry::Result ProgramEntry::run(SingleInstance& instance, const QStringList& arguments) {
    Result result;
    if (instance.start() == SingleInstance::Role::First) {
        result.runClient = true;
        return result;
    }
    const SingleInstance::Outcome outcome =
        instance.handToRunning(StartupArguments::firstArgument(arguments));
    // An empty error means the hand-off went through, leaving exit code 0 and no message.
    if (!outcome.error.isEmpty()) {
        result.message = outcome.error;
        result.exitCode = 1;
        DebugLog::write(QStringLiteral("ProgramEntry: ") + outcome.error);
    }
    return result;
}

}  // namespace fv
