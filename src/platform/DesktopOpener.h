// Replaces the shell's "open" of a path or URL: the desktop's default handler (xdg-open)
// opens smb:// in the file manager or player, which mounts the share itself, https:// in the
// browser and a package in the software installer. Only the URL is passed; it never carries
// an account.
//
// Whether the handler took the URL is told, not assumed: xdg-open ends with an error when no
// program opens such a URL or the program failed. Some desktops' xdg-open runs the program
// itself and ends only when it closes, so one still running after a few seconds counts as
// opened.
#pragma once

#include <QString>
#include <functional>

namespace fv {

class DesktopOpener {
  public:
    enum class Result {
        Opened,
        NoProgram,   // no program opens this kind of file or address
        Failed,      // the program could not open it
        NotStarted,  // xdg-open itself is missing
    };
    using Done = std::function<void(Result)>;
    // How a caller opens: the desktop unless replaced (tests record instead).
    using Open = std::function<void(const QString& url, Done done)>;

    static constexpr int kGraceMs = 4000;

    // Starts the handler; done gets the outcome later, through the caller's event loop.
    static void openWithDesktop(const QString& url, Done done, int graceMs = kGraceMs);
    // The same for a program without an event loop (fvctl): waits at most graceMs.
    static Result openAndWait(const QString& url, int graceMs = kGraceMs);

    // What xdg-open's end means (its documented exit codes).
    static Result resultOfExit(bool crashed, int exitCode);
};

}  // namespace fv
