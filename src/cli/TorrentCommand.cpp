/*
 * Lists the contents of a .torrent or .nzb file named on the command line, as the file-choice
 * dialog would show them. The file is opened through FileSelectionModel; if the format cannot be
 * read, the model's title carries the error. Otherwise the title is printed, then one row per file
 * with a mark for files checked by default, its index, its size and its path, then the default
 * choice.
 */
#include "cli/TorrentCommand.h"

#include <QFileInfo>

#include "cli/CliExit.h"
#include "upload/FileSelectionModel.h"

namespace fv::cli {

void TorrentCommand::configure(QCommandLineParser& parser) const {
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A .torrent or .nzb file."));
}

int TorrentCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    const QFileInfo file(parser.positionalArguments().value(0));
    // Directories and missing paths are both rejected here, before the model tries to read
    // anything.
    if (!file.isFile()) {
        io.error(QStringLiteral("no such file: %1").arg(file.filePath()));
        return kExitBadInput;
    }
    const FileSelectionModel model = FileSelectionModel::open(file.absoluteFilePath());
    if (model.formatError()) {
        io.error(model.title());
        return kExitBadInput;
    }
    io.line(model.title());
    io.line(QStringLiteral("   ID  File Size   File Name"));
    // A positive field width right-aligns, so indexes take 4 columns and sizes 10; '*' marks a
    // file checked by default.
    for (int file = 0; file < model.fileCount(); ++file)
        io.line(QStringLiteral("%1 %2  %3  %4")
                    .arg(model.isChecked(file) ? QLatin1Char('*') : QLatin1Char(' '))
                    .arg(file, 4)
                    .arg(model.sizeText(model.tree().size(uint32_t(file))), 10)
                    .arg(model.tree().path(uint32_t(file))));
    // When the model has no default selection, "none" is printed.
    io.line(QStringLiteral("Default choice: %1")
                .arg(model.checkedValue().value_or(QStringLiteral("none"))));
    return kExitOk;
}

}  // namespace fv::cli
