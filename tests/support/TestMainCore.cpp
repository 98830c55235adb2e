// Test entry for logic tests: a QCoreApplication so queued callbacks and timers can run.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "form/FormState.h"

int main(int argc, char** argv) {
    fv::test::isolateUserFolders();
    // A control name no window declares ends the test at once, naming it.
    fv::FormState::onUndeclaredName(fv::FormState::UndeclaredName::Abort);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
