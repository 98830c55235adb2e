/*
 * Reads the kernel release, version and machine name from uname, turns them into OsFacts, and
 * evaluates those into log lines and a 64-bit flag. factsFromUname and evaluate depend only on
 * their arguments, so they can be fed any strings. probe runs them once under call_once, writes
 * the lines to DebugLog, and returns the same cached result on every later call.
 */
#include "platform/OsProbe.h"

#include <sys/utsname.h>

#include <QRegularExpression>
#include <mutex>

#include "platform/DebugLog.h"

namespace fv {

OsFacts OsProbe::factsFromUname(const char* release, const char* version, const char* machine) {
    OsFacts facts;
    // Null pointers are read as empty strings and still count as readable; only the default
    // OsFacts used when uname fails stays unreadable.
    facts.readable = true;
    // "6.1.0-18-amd64" gives 6, 1 and 0; anything that does not start with numbers gives 0s.
    static const QRegularExpression kNumbers(
        QStringLiteral("^(\\d{1,9})(?:\\.(\\d{1,9}))?(?:\\.(\\d{1,9}))?"));
    // A missing group captures empty text, and toUInt turns that into 0: "5.15-rc" gives 5, 15 and
    // 0. Nine digits at most always fit in an unsigned int.
    const auto match = kNumbers.match(QString::fromUtf8(release ? release : ""));
    if (match.hasMatch()) {
        facts.majorVersion = match.captured(1).toUInt();
        facts.minorVersion = match.captured(2).toUInt();
        facts.buildNumber = match.captured(3).toUInt();
    }
    facts.servicePack = QString::fromUtf8(version ? version : "");
    facts.machine = QString::fromUtf8(machine ? machine : "");
    return facts;
}

bool OsProbe::is64BitMachine(const QString& machine) {
    static const QStringList kKinds = {"x86_64",  "amd64", "aarch64", "arm64",  "ppc64",
                                       "ppc64le", "s390x", "riscv64", "mips64", "loongarch64",
                                       "sparc64", "ia64",  "alpha"};
    // An exact, case-insensitive match: "X86_64" is 64-bit, while "i686" and "armv7l" are not.
    return kKinds.contains(machine, Qt::CaseInsensitive);
}

OsProbeResult OsProbe::evaluate(const OsFacts& facts) {
    OsProbeResult result;
    // ok stays false and is64Bit keeps its default; only the failure line is logged.
    if (!facts.readable) {
        result.logLines << QStringLiteral(
            "(FormMain)Fails for GetVersionEx( (OSVERSIONINFO *)&info )");
        return result;
    }
    result.ok = true;
    result.logLines << QStringLiteral("osVersionInfo.dwPlatFormID : %1").arg(facts.platformId)
                    << QStringLiteral("osVersionInfo.dwBuildNumber : %1").arg(facts.buildNumber)
                    << QStringLiteral("osVersionInfo.dwMajorVersion: %1").arg(facts.majorVersion)
                    << QStringLiteral("osVersionInfo.dwMinorVersion: %1").arg(facts.minorVersion)
                    << QStringLiteral("osVersionInfo.szCSDVersion: ") + facts.servicePack;
    // No Windows platform family matches, so the table's "unknown platform" row applies.
    result.logLines << QStringLiteral("OSVersion = Unknown");
    // The original only asked about 64 bits for known Windows codes and so reported every
    // unknown system as 32-bit; here the machine name answers truthfully.
    result.is64Bit = is64BitMachine(facts.machine);
    // The check line and its answer come last, after the version lines and the "Unknown" line.
    result.logLines << QStringLiteral("check if 64 bit")
                    << (result.is64Bit ? QStringLiteral("OS is x64-bit")
                                       : QStringLiteral("OS is x32-bit"));
    return result;
}

const OsProbeResult& OsProbe::probe() {
    // The result lives for the whole process, so the returned reference stays valid, and call_once
    // keeps concurrent first calls from running uname twice.
    static OsProbeResult result;
    static std::once_flag once;
    std::call_once(once, [] {
        struct utsname name {};
        const OsFacts facts = uname(&name) == 0
                                  ? factsFromUname(name.release, name.version, name.machine)
                                  : OsFacts{};
        result = evaluate(facts);
        for (const QString& line : result.logLines)
            DebugLog::write(line);
    });
    return result;
}

}  // namespace fv
