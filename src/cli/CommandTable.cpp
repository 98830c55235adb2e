/*
 * Dispatches fvctl's command line. The constructor fills the table once, and the order of filling
 * is the order the global help lists the commands in. run handles help and version when they come
 * first; otherwise it finds the command named by the first argument and passes the remaining
 * arguments to runCommand. runCommand gives each command a fresh QCommandLineParser with its own
 * options, answers --help, checks the number of positionals and only then calls execute, whose
 * exit code it returns. Help texts come from ClientTexts in the user's language.
 */
#include "cli/CommandTable.h"

#include "cli/AddCommand.h"
#include "cli/CliExit.h"
#include "cli/ControlCommand.h"
#include "cli/DiscoverCommand.h"
#include "cli/OpenCommand.h"
#include "cli/QueueCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/StatusCommand.h"
#include "cli/TestCommand.h"
#include "cli/TorrentCommand.h"
#include "cli/VersionCommand.h"
#include "cli/WatchCommand.h"
#include "platform/VersionInfo.h"

namespace fv::cli {
namespace {

// The parser names the program by its path; the help names the command as it is typed.
QString helpWithName(QString help, const QString& command) {
    // Qt's help begins "Usage: PROGRAM [options] ..."; the first word after the prefix is
    // replaced, so "Usage: /usr/bin/fvctl [options] FILE" becomes "Usage: fvctl add [options]
    // FILE".
    const QString usage = QStringLiteral("Usage: ");
    const qsizetype end = help.indexOf(QLatin1Char(' '), usage.size());
    // When there is no blank after the program name, indexOf gives -1 and the help is returned
    // unchanged.
    if (help.startsWith(usage) && end > 0)
        help.replace(usage.size(), end - usage.size(), QStringLiteral("fvctl ") + command);
    return help;
}

// Only the about paragraph is wrapped to this width; the usage line, titles and command rows are
// taken as they are.
constexpr int kHelpWidth = 90;

// Lines of at most width characters, broken at blanks (a longer word keeps its own line).
QString wrapped(const QString& text, int width) {
    // lineStart is where the current line begins in out, so out.size() - lineStart is that line's
    // length so far.
    QString out;
    qsizetype lineStart = 0;
    // Runs of blanks collapse because empty parts are skipped; line breaks already in the text
    // stay inside a word and count toward its length.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word joins the line only if the line, a blank and the word still fit. With width 10
        // and "aaaa bbbb cccc": 4+1+4=9 fits, then 9+1+4=14 does not, so cccc starts a new line.
        if (out.size() > lineStart && out.size() - lineStart + 1 + word.size() > width) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        // The first word of a line is always added, even when it is longer than the width.
        out += word;
    }
    return out;
}

}  // namespace

CommandTable::CommandTable() {
    commands_.push_back(std::make_unique<StatusCommand>());
    // One ControlCommand per entry of ControlCommand::specs, so pause, resume, remove, pause-all,
    // resume-all and clear appear here, between status and open.
    for (const auto& spec : ControlCommand::specs())
        commands_.push_back(std::make_unique<ControlCommand>(spec));
    commands_.push_back(std::make_unique<OpenCommand>());
    commands_.push_back(std::make_unique<AddCommand>());
    commands_.push_back(std::make_unique<QueueCommand>());
    commands_.push_back(std::make_unique<TorrentCommand>());
    commands_.push_back(std::make_unique<TestCommand>());
    commands_.push_back(std::make_unique<SettingsCommand>());
    commands_.push_back(std::make_unique<WatchCommand>());
    commands_.push_back(std::make_unique<DiscoverCommand>());
    commands_.push_back(std::make_unique<VersionCommand>());
}

// Linear search; the first command with that exact name wins, and nullptr means no command has it.
const CliCommand* CommandTable::find(const QString& name) const {
    for (const auto& c : commands_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

QString CommandTable::globalHelp(const ClientTexts& texts) const {
    QString text = texts[Ct::FvctlUsage] + '\n' + wrapped(texts[Ct::FvctlAbout], kHelpWidth) +
                   "\n\n" + texts[Ct::FvctlCommands] + '\n';
    // Names are padded to 12 columns so the summaries line up. leftJustified does not cut, so a
    // name of 12 or more characters would run straight into its summary.
    for (const auto& c : commands_)
        text +=
            QStringLiteral("  %1%2\n")
                .arg(c->name().leftJustified(12), texts.commandSummary(c->name(), c->summary()));
    text += '\n' + texts[Ct::FvctlCommandHelp] + "\n\n";
    text += exitCodeHelp(texts);
    return text;
}

int CommandTable::run(const QStringList& arguments, CliOutput& io) {
    const QString first = arguments.value(1);
    // A bare "fvctl" prints the help but exits with kExitUsage, because nothing was asked; an
    // explicit help request exits with kExitOk.
    if (first.isEmpty() || first == "--help" || first == "-h" || first == "help") {
        io.out() << globalHelp(io.client());
        return first.isEmpty() ? kExitUsage : kExitOk;
    }
    if (first == "--version" || first == "-v") {
        io.line(QStringLiteral("fvctl ") + VersionInfo::programVersion());
        return kExitOk;
    }
    // The command must be the first argument: an option placed before it, other than help or
    // version, is reported as an unknown command.
    for (auto& c : commands_)
        if (c->name() == first)
            return runCommand(*c, arguments.mid(2), io);
    io.error(QStringLiteral("unknown command \"%1\"; see \"fvctl --help\"").arg(first));
    return kExitUsage;
}

int CommandTable::runCommand(CliCommand& command, const QStringList& rest, CliOutput& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(io.client().commandSummary(command.name(), command.summary()));
    // The help option is added before configure, so every command answers -h and --help the same
    // way.
    const QCommandLineOption help({"h", "help"}, io.client()[Ct::FvctlHelpOption]);
    parser.addOption(help);
    command.configure(parser);
    // The parser treats the first element as the program name, so "fvctl NAME" fills that place.
    // An unknown option or a missing option value makes parse fail, which exits with kExitUsage.
    if (!parser.parse(QStringList{QStringLiteral("fvctl ") + command.name()} + rest)) {
        io.error(parser.errorText());
        return kExitUsage;
    }
    // Help is checked before the positional count, so "fvctl add --help" works without a FILE.
    if (parser.isSet(help)) {
        io.out() << helpWithName(parser.helpText(), command.name()) << '\n'
                 << exitCodeHelp(io.client());
        return kExitOk;
    }
    // Unless a command declares kAnyPositionals, the count must match exactly: add takes 1, so
    // "fvctl add a b" is a usage error.
    if (command.positionalCount() != CliCommand::kAnyPositionals &&
        parser.positionalArguments().size() != command.positionalCount()) {
        io.error(QStringLiteral("\"%1\" takes %2 argument(s); see \"fvctl %1 --help\"")
                     .arg(command.name())
                     .arg(command.positionalCount()));
        return kExitUsage;
    }
    return command.execute(parser, io);
}

const char* exitCodeHelp() {
    return "Exit codes:\n"
           "  0   done\n"
           "  1   wrong command or arguments\n"
           "  2   bad input: unknown task ID, unreadable torrent, no file chosen\n"
           "  3   the router did not answer (offline); an added file stays queued\n"
           "  4   the router refused the connection\n"
           "  5   the router rejected the account\n"
           "  6   the router is busy: another user is logged in\n"
           "  7   the task already exists on the router\n"
           "  8   the router's task list or disk is full\n"
           "  9   the router could not take the file\n"
           "  10  no settings file, or the queue file cannot be written\n"
           "  11  another process is sending the queue; the file stays queued\n"
           "  12  nothing to open: the file is not on the share, or the router gave no link\n"
           "  13  another program holds the discovery port 9999\n";
}

QString exitCodeHelp(const ClientTexts& texts) {
    QString text = texts[Ct::FvctlExitCodes] + '\n';
    // Relies on the Ct texts starting at FvctlExit0 running in the same order as the exit codes,
    // one per code, with kExitPortHeld the highest code.
    for (int code = 0; code <= static_cast<int>(kExitPortHeld); ++code) {
        const auto line = static_cast<Ct>(static_cast<int>(Ct::FvctlExit0) + code);
        text += QStringLiteral("  %1%2\n").arg(QString::number(code).leftJustified(4), texts[line]);
    }
    return text;
}

}  // namespace fv::cli
