// fvctl's wait for a magnet or web link: resolved through the client's LinkIntake while the
// user watches progress lines on stderr; Ctrl+C ends fvctl and with it the helper.
#pragma once

#include <QString>

#include "cli/CliOutput.h"

namespace fv {
class LinkIntake;
}

namespace fv::cli {

struct LinkWaitResult {
    QString file;  // the resolved .torrent/.nzb when exitCode is kExitOk
    int exitCode = 0;
};

LinkWaitResult waitForLink(LinkIntake& links, const QString& link, CliOutput& io);

}  // namespace fv::cli
