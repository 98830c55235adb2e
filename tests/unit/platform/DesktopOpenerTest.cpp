// The desktop's handler tells whether it took a target: xdg-open's end is read, through the
// event loop for the window and by waiting for fvctl. A handler still running after the
// grace time (a program xdg-open runs in the foreground) counts as taken.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "FakeDesktopHandler.h"
#include "TestEnvironment.h"
#include "platform/DesktopOpener.h"

namespace fv::test {
namespace {

using Result = DesktopOpener::Result;

TEST(DesktopOpener, TellsWhetherTheHandlerTookTheTarget) {
    struct Case {
        const char* what;
        int exitCode;  // -1: keeps running
        Result result;
    };
    const Case cases[] = {
        {"opened", 0, Result::Opened},
        {"no program for it", 3, Result::NoProgram},
        {"the program failed", 4, Result::Failed},
        {"no such file", 2, Result::Failed},
        {"still running", -1, Result::Opened},
    };
    const QString url = QStringLiteral("smb://router.local/Download2/Complete/a b.mkv");
    constexpr int kGraceMs = 300;
    for (const Case& c : cases) {
        FakeDesktopHandler desktop;
        desktop.answer(c.exitCode);
        std::optional<Result> told;
        int tellings = 0;
        DesktopOpener::openWithDesktop(
            url,
            [&](Result r) {
                told = r;
                ++tellings;
            },
            kGraceMs);
        EXPECT_FALSE(told) << c.what << ": told through the event loop, not at once";
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }, 10000)) << c.what;
        EXPECT_EQ(*told, c.result) << c.what;
        EXPECT_EQ(DesktopOpener::openAndWait(url, kGraceMs), c.result) << c.what;
        QTest::qWait(kGraceMs + 100);
        EXPECT_EQ(tellings, 1) << c.what << ": told once";
        EXPECT_EQ(desktop.targets(), (QStringList{url, url})) << c.what;
    }
}

TEST(DesktopOpener, WithoutXdgOpenNothingStarts) {
    ScratchDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toUtf8());
    std::optional<Result> told;
    DesktopOpener::openWithDesktop(QStringLiteral("https://router.local/"),
                                   [&](Result r) { told = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }, 5000));
    EXPECT_EQ(told, Result::NotStarted);
    EXPECT_EQ(DesktopOpener::openAndWait(QStringLiteral("https://router.local/")),
              Result::NotStarted);
    qputenv("PATH", path);
}

}  // namespace
}  // namespace fv::test
