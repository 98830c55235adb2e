// fvctl watch [--once]: the watched folders of FVWatch.json in the foreground, for a machine
// without a desktop session (the package's systemd user unit runs it). Every file the folders
// take is queued and sent, as the window does; a line is printed for each. The settings file
// is read again when it changes, so folders added meanwhile are watched without a restart.
// Ends on SIGTERM/SIGINT; --once looks once, sends and ends.
#pragma once

#include "cli/CliCommand.h"

namespace fv::cli {

class WatchCommand final : public CliCommand {
  public:
    QString name() const override { return QStringLiteral("watch"); }
    QString summary() const override {
        return QStringLiteral(
            "Watches the folders set with \"fvctl settings set watch.add=PATH\" "
            "and sends the files that land there.");
    }
    void configure(QCommandLineParser& parser) const override;
    int execute(const QCommandLineParser& parser, CliOutput& io) override;
};

}  // namespace fv::cli
