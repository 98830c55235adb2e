// A desktop handler of the test's own: an `xdg-open` first on the PATH for the fixture's
// life, which records every target it gets and answers as the test says (taken, no program
// for it, a failed program, or a program that keeps running). Outside the window tests'
// recorders, this is how the client's real opener meets a desktop without a handler.
#pragma once

#include <QByteArray>
#include <QStringList>

#include "TestEnvironment.h"

namespace fv::test {

class FakeDesktopHandler {
  public:
    FakeDesktopHandler();
    ~FakeDesktopHandler();
    FakeDesktopHandler(const FakeDesktopHandler&) = delete;
    FakeDesktopHandler& operator=(const FakeDesktopHandler&) = delete;

    // xdg-open's answer from now on: its exit code, or -1 to keep running for five seconds.
    void answer(int exitCode);
    // Every target xdg-open was given, in order.
    QStringList targets() const;

  private:
    ScratchDir dir_;
    QByteArray previousPath_;
};

}  // namespace fv::test
