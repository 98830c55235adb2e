// Recording stand-ins for the window, the later capabilities and the named timers: every
// call lands in one journal, so tests compare the order of start-up steps as a list.
#pragma once

#include <QStringList>

#include "app/startup/MainWindowView.h"
#include "app/startup/StartupHooks.h"
#include "app/startup/VersionCheckStarter.h"
#include "platform/Timer.h"

namespace fv::test {

// One shared, in-order list that every fake appends to; tests compare its entries as a whole.
struct Journal {
    QStringList entries;
    void add(const QString& entry) { entries << entry; }
};

// Each hook call appends its name, followed after a colon by the path, link or language name where
// the call has one.
class JournalHooks final : public StartupHooks {
  public:
    explicit JournalHooks(Journal& journal) : j_(journal) {}
    void initTaskFile(const QString& path) override { j_.add("initTaskFile:" + path); }
    void saveTaskFile() override { j_.add("saveTaskFile"); }
    void addFileToQueue(const QString& path) override { j_.add("addFileToQueue:" + path); }
    void addLink(const QString& link) override { j_.add("addLink:" + link); }
    void loadSetupXml(const QString& path) override { j_.add("loadSetupXml:" + path); }
    void commitConnectionAtStart() override { j_.add("commitConnectionAtStart"); }
    void applyLanguage(const QString& name) override { j_.add("applyLanguage:" + name); }
    void startSetupWizard() override { j_.add("startSetupWizard"); }

  private:
    Journal& j_;
};

// View calls record as name:value. informationBoxOpen only reads informationOpen and records
// nothing.
class JournalView final : public MainWindowView {
  public:
    explicit JournalView(Journal& journal) : j_(journal) {}
    void setWindowCaption(const QString& caption) override { j_.add("caption:" + caption); }
    void setVersionLabel(const QString& text) override { j_.add("version:" + text); }
    void setConnectStatus(const QString& text) override { j_.add("status:" + text); }
    void showOfflineIndicator() override { j_.add("offlineIndicator"); }
    bool informationBoxOpen() const override { return informationOpen; }
    void closeWindow() override { j_.add("closeWindow"); }

    // Set by the test to decide what informationBoxOpen answers.
    bool informationOpen = false;

  private:
    Journal& j_;
};

// Records switching on and off under the timer's name.
class JournalTimer final : public Timer {
  public:
    JournalTimer(Journal& journal, QString name) : j_(journal), name_(std::move(name)) {}
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    // Only a real change is recorded, as name=on or name=off, so repeated enabling or disabling
    // leaves a single entry.
    void setEnabled(bool on) override {
        if (on != enabled_)
            j_.add(name_ + (on ? "=on" : "=off"));
        enabled_ = on;
    }
    bool enabled() const override { return enabled_; }
    void setHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  private:
    Journal& j_;
    QString name_;
    // Starts at 1000 ms and disabled, so the first setEnabled(true) is recorded.
    int interval_ = 1000;
    bool enabled_ = false;
    std::function<void()> handler_;
};

// checkAtStartTicked returns the value fixed at construction; each start of the check is recorded.
class JournalVersionCheck final : public VersionCheckStarter {
  public:
    JournalVersionCheck(Journal& journal, bool ticked) : j_(journal), ticked_(ticked) {}
    bool checkAtStartTicked() const override { return ticked_; }
    void startVersionCheck() override { j_.add("startVersionCheck"); }

  private:
    Journal& j_;
    bool ticked_;
};

}  // namespace fv::test
