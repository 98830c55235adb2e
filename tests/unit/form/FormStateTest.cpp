/*
 * Exercises FormState, which keeps the text, list entries and enabled and visible state of
 * controls named in a window's table, and calls handlers registered per name when a value changes.
 * The tests fix when handlers fire, how a list selection turns into text, what an unwritten
 * control reads, and that any use of a name outside the declared set ends the process with that
 * name in the message.
 */
#include "form/FormState.h"

#include <gtest/gtest.h>

#include <functional>

namespace fv {
namespace {

TEST(FormState, ChangeHandlersFireOnlyOnRealChange) {
    FormState form;
    int changes = 0;
    form.onChange("EditFVPort_Setup", [&](const QString&) { ++changes; });
    form.setText("EditFVPort_Setup", "8081");
    // Writing the same text again is not a change, so the handler count stays at 1.
    form.setText("EditFVPort_Setup", "8081");
    form.setEnabled("EditFVPort_Setup", false);  // not a value change
    EXPECT_EQ(changes, 1);
}

TEST(FormState, MirrorRulesSettle) {
    const char* const declared[] = {"A", "B"};
    FormState form(declared);
    // Each handler writes the other control, and the chain ends because the second write finds the
    // value already equal and fires nothing.
    form.onChange("A", [&](const QString&) { form.setText("B", form.text("A")); });
    form.onChange("B", [&](const QString&) { form.setText("A", form.text("B")); });
    form.setText("A", "80");
    EXPECT_EQ(form.text("B"), "80");
    form.setText("B", "81");
    EXPECT_EQ(form.text("A"), "81");
}

TEST(FormState, ListSelectionCarriesEntryText) {
    FormState form;
    form.setItems("ComboBox_AuthMethod_Setup", {"http", "https"});
    form.setItemIndex("ComboBox_AuthMethod_Setup", 1);
    EXPECT_EQ(form.text("ComboBox_AuthMethod_Setup"), "https");
    // Index 5 is past the two entries, so the text reads empty instead of failing.
    form.setItemIndex("ComboBox_AuthMethod_Setup", 5);
    EXPECT_EQ(form.text("ComboBox_AuthMethod_Setup"), "");
}

TEST(FormState, ADeclaredControlNeverWrittenReadsDefaults) {
    FormState form;
    EXPECT_TRUE(form.declares("LabelTestMsg_Setup"));
    EXPECT_TRUE(form.text("LabelTestMsg_Setup").isEmpty());
    EXPECT_TRUE(form.enabled("LabelTestMsg_Setup"));
    // declares is true from the window's table, but has stays false because nothing was ever
    // written.
    EXPECT_FALSE(form.has("LabelTestMsg_Setup"));
}

// A name outside the window's table (a typo, a control of another window) ends the test
// that uses it, whether it is read, written or given a handler.
TEST(FormStateDeathTest, ANameNoWindowDeclaresFailsLoudly) {
    const std::function<void(FormState&)> uses[] = {
        [](FormState& f) { f.text("EditFVPort_Setpu"); },
        [](FormState& f) { f.setText("EditFVPort_Setpu", "80"); },
        [](FormState& f) { f.setVisible("EditFVPort_Setpu", false); },
        [](FormState& f) { f.click("EditFVPort_Setpu"); },
        [](FormState& f) { f.onChange("EditFVPort_Setpu", [](const QString&) {}); },
    };
    for (const auto& use : uses) {
        FormState form;
        EXPECT_DEATH(use(form), "EditFVPort_Setpu");
    }
    const char* const declared[] = {"Lab_ConnectStatus_Main"};
    FormState mainOnly(declared);
    // mainOnly declares just one main-window control, so a setup-window name dies the same way a
    // typo does.
    EXPECT_DEATH(mainOnly.setText("LabelTestMsg_Setup", "x"), "LabelTestMsg_Setup")
        << "a control of another window";
}

}  // namespace
}  // namespace fv
