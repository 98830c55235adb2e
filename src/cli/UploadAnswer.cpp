/*
 * Translates an upload result code into fvctl's short word, the window's message, whether the
 * entry left the queue, and an exit code. The missing-file case is checked first, then a switch
 * groups codes that share a wording; every code without a case, including no answer from a file
 * that still exists, falls to "cannot connect".
 */
#include "cli/UploadAnswer.h"

#include "cli/CliExit.h"
#include "i18n/MessageTexts.h"
#include "upload/BtAnswer.h"
#include "upload/UploadQueueMachine.h"

namespace fv::cli {

UploadAnswer UploadAnswer::of(int btResult, bool fileMissing, const MessageTexts& texts,
                              const QString& fileName) {
    // Shown for outcomes where retrying the same file cannot help, so the entry has to be removed
    // by hand.
    const QString removeHint = QStringLiteral("delete the entry with \"fvctl queue --remove\"");
    // A missing file produces the same codes as a dead router or an unreadable file; checking it
    // first keeps those cases from reporting "cannot connect" or "cannot be read".
    if ((btResult == kNoAnswer || btResult == kUnreadable) && fileMissing)
        return {QStringLiteral("file is missing"), removeHint, false, kExitBadInput};
    switch (btResult) {
        case kBtAckSuccess:
        case kAckSuccess:
            return {QStringLiteral("done"), QString(), true, kExitOk};
        case kAlreadySent:
            return {QStringLiteral("done (it had reached the router before)"), QString(), true,
                    kExitOk};
        // Counted as sent, since the task is already on the router and the entry can leave the
        // queue, but it gets its own exit code.
        case kBtExist:
            return {QStringLiteral("already exists"), texts[Msg::FormMainMsg10], true, kExitExists};
        // Every kind of full-router code shares one word, message and exit code; the entry stays
        // queued.
        case kLightFull:
        case kHeavyFull:
        case kNntpFull:
        case kTotalFull:
        case kDiskFull:
            return {QStringLiteral("full"), texts[Msg::FormMainMsg3], false, kExitFull};
        case kTooLarge:
            return {QStringLiteral("too large to send"), removeHint, false, kExitBadInput};
        case kUnreadable:
            return {QStringLiteral("file cannot be read"), removeHint, false, kExitBadInput};
        case kNotUploadable:
            return {QStringLiteral("not a torrent or NZB file"), removeHint, false, kExitBadInput};
        // These three take their message from the upload queue's own failure text, which names the
        // file.
        case kChoiceRefused:
            return {QStringLiteral("choice of files refused"),
                    UploadQueueMachine::failureTextFor(btResult, fileName, texts), false,
                    kExitUploadFailed};
        case kAckFail:
            return {QStringLiteral("refused"),
                    UploadQueueMachine::failureTextFor(btResult, fileName, texts), false,
                    kExitUploadFailed};
        case kUnknownAnswer:
            return {QStringLiteral("answer not understood"),
                    UploadQueueMachine::failureTextFor(btResult, fileName, texts), false,
                    kExitUploadFailed};
        default:
            return {QStringLiteral("cannot connect"), texts[Msg::FormMainMsg4], false,
                    kExitOffline};
    }
}

}  // namespace fv::cli
