// The router's answer words to an upload and their codes (BtResult). The reply is searched
// in this order by case-sensitive containment, so "BT_ACK_SUCESS" wins over "ACK_SUCESS".
#pragma once

#include <string_view>

namespace fv {

enum BtAnswerCode : int {
    kBtAckSuccess = 0,  // torrent accepted; the file choice follows
    kAckSuccess = 1,    // file accepted
    kAckFail = 2,
    kBtExist = 3,
    kLightFull = 4,
    kHeavyFull = 5,
    kNntpFull = 6,
    kTotalFull = 7,
    kDiskFull = 8,
    kTimeout = 9,
    kNoAnswer = 10,
    // Found before anything is sent, so the router never saw the file.
    kTooLarge = 11,    // more than the 64 MB an upload may carry
    kUnreadable = 12,  // the queued file cannot be opened (moved, deleted, no permission)
    // The router did answer, but with none of its words: told apart from kNoAnswer so the
    // user is not sent to check a connection that works.
    kUnknownAnswer = 13,
    // Found before anything is sent: the queued file is no torrent or NZB document (the queue
    // file may have been edited, or the file replaced since it was queued).
    kNotUploadable = 14,
    // Not sent: an earlier attempt whose sender died before the Done mark had reached the
    // router, which lists the task. Done, as a success is.
    kAlreadySent = 15,
    // The torrent was taken, but the router refused the request that carries the choice of
    // files (a choice of thousands of files makes a request line longer than its web server
    // takes): it downloads all of them, or none, until the user does something about it.
    kChoiceRefused = 16,
};

int classifyUploadAnswer(std::string_view reply);

// The file itself is refused (by the router, or before sending): sending it again changes
// nothing until someone does something about it.
inline bool refusesTheFile(int btResult) {
    return btResult == kAckFail || btResult == kTooLarge || btResult == kUnreadable ||
           btResult == kNotUploadable || btResult == kChoiceRefused;
}

}  // namespace fv
