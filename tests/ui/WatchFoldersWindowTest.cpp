// The watched folders in the running client, as a user sets them up: the setup area's button
// opens their window, "Watch my Downloads folder" turns watching on in one click, a folder
// added through the folder question gets "delete" from its menu, and torrents that land in
// either folder reach the simulated router, with the upload status line telling it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "../unit/upload/Bencode.h"
#include "LoopbackSeed.h"
#include "RouterClientFixture.h"
#include "form/MainControlNames.h"
#include "settings/WatchSettings.h"
#include "ui/main/RunningClient.h"

namespace fv::test {
namespace {

class WatchFoldersWindow : public RouterClientFixture {
  protected:
    void SetUp() override {
        RouterClientFixture::SetUp();
        downloads_ = dir.file("Downloads");
        other_ = dir.file("indexer");
        QDir().mkpath(downloads_);
        QDir().mkpath(other_);
        QDir().mkpath(dir.file("config"));
        QFile dirs(dir.file("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_DOWNLOAD_DIR=\"" + downloads_ + "\"\n").toUtf8());
        dirs.close();
        saved_ = {qgetenv("XDG_CONFIG_HOME"), qgetenv("FV_WATCH_QUIET_MS"),
                  qgetenv("FV_MAGNET_LISTEN")};
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        qputenv("FV_WATCH_QUIET_MS", "200");
        // Magnets are fetched on loopback only, without the DHT.
        qputenv("FV_MAGNET_LISTEN", "127.0.0.1");
        QFile links(dir.file("FVLinks.json"));
        ASSERT_TRUE(links.open(QIODevice::WriteOnly));
        links.write(R"({"settings":{"useDht":false,"privacyNoticeShown":true}})");
        links.close();
        writeSettings(5);
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"});
        ASSERT_TRUE(client->start());
        client->window().show();
    }
    void TearDown() override {
        RouterClientFixture::TearDown();
        qputenv("XDG_CONFIG_HOME", saved_[0]);
        qputenv("FV_WATCH_QUIET_MS", saved_[1]);
        qputenv("FV_MAGNET_LISTEN", saved_[2]);
    }
    template <typename T = QWidget>
    T* find(QWidget* in, const char* name) const {
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    QWidget* watchWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "WatchFoldersDialog" && w->isVisible())
                return w;
        return nullptr;
    }
    void drop(const QString& folder, const std::string& stem) const {
        const std::string bytes = singleFileTorrent(1000, stem + ".bin");
        QFile f(folder + '/' + QString::fromStdString(stem) + ".torrent");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    int onRouter(const std::string& stem) {
        int n = 0;
        for (const auto& t : sim.board().tasks())
            n += t.name == stem + ".bin" ? 1 : 0;
        return n;
    }
    WatchSettings stored() const {
        WatchSettings s;
        WatchSettingsFile(dir.file("FVWatch.json")).load(&s);
        return s;
    }

    QString downloads_;
    QString other_;

  private:
    std::array<QByteArray, 3> saved_;
};

TEST_F(WatchFoldersWindow, FoldersSetUpByClicksSendWhatLandsInThem) {
    drop(downloads_, "before");  // there before watching was turned on: left alone until then
    QWidget& main = client->window();
    // The folder question answers with the indexer's folder.
    client->wiring().setFolderChooser([this](QWidget*) { return other_; });
    click(find(&main, main_names::kSetupButton));
    QPushButton* open = find<QPushButton>(&main, "WatchFoldersButton_Setup");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open->isVisible(); }, 5000));
    // Twice: one window, brought forward.
    click(open);
    click(open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watchWindow() != nullptr; }, 5000));
    QWidget* dialog = watchWindow();
    auto* enabled = find<QCheckBox>(dialog, "WatchEnabled");
    auto* list = find<QListWidget>(dialog, "WatchFolderList");
    ASSERT_TRUE(enabled && list);
    EXPECT_FALSE(enabled->isChecked()) << "nothing is watched until the user turns it on";
    QTest::qWait(800);
    EXPECT_EQ(onRouter("before"), 0);

    click(find(dialog, "WatchDownloads"));
    click(find(dialog, "WatchDownloads"));  // a second click changes nothing
    EXPECT_TRUE(enabled->isChecked());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QDir::cleanPath(downloads_));
    EXPECT_EQ(stored().folders, (std::vector<WatchFolder>{{QDir::cleanPath(downloads_)}}));

    click(find(dialog, "WatchAdd"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), QDir::cleanPath(other_));
    auto* after = find<QComboBox>(dialog, "WatchAfter");
    ASSERT_NE(after, nullptr);
    after->setFocus();
    QTest::keyClick(after, Qt::Key_Down);  // "Then delete it"
    ASSERT_EQ(stored().folders.size(), 2u);
    EXPECT_EQ(stored().folders[1].after, WatchFolder::AfterQueued::Delete);
    EXPECT_EQ(stored().folders[0].after, WatchFolder::AfterQueued::MoveToAdded);
    click(find(dialog, "WatchClose"));
    EXPECT_EQ(watchWindow(), nullptr);

    drop(other_, "later");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return onRouter("before") == 1 && onRouter("later") == 1; }, 20000));
    EXPECT_TRUE(QFile::exists(downloads_ + "/added/before.torrent"));
    EXPECT_FALSE(QFile::exists(other_ + "/later.torrent")) << "deleted once queued";
    EXPECT_FALSE(QDir(other_).exists("added"));
    auto* status = find<QLabel>(&main, main_names::kUploadStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return status->text().contains("from a watched folder was sent to the router"); },
        10000))
        << status->text().toStdString();
    EXPECT_EQ(sim.board().tasks().size(), 2u);
}

// A .magnet file that lands in a folder of "Let me choose the files": its link is resolved from
// a seed on loopback, the file choice opens for the torrent it became, and its OK sends it.
TEST_F(WatchFoldersWindow, MagnetFileOpensTheFileChoiceAndIsSent) {
    QTemporaryDir seedFolder;
    LoopbackSeed seed(seedFolder.path(), {LoopbackSeed::Kind::V1, false, 0});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    WatchFolder folder{QDir::cleanPath(other_)};
    folder.torrents = WatchFolder::Torrents::Choose;
    ASSERT_NE(client->wiring().watchFolders(), nullptr);
    ASSERT_TRUE(client->wiring().watchFolders()->apply({true, {folder}}));
    QFile magnet(other_ + "/sintel.magnet");
    ASSERT_TRUE(magnet.open(QIODevice::WriteOnly));
    magnet.write(seed.magnet().toUtf8() + "\n");
    magnet.close();

    QWidget* choice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "FormBtSelect" && w->isVisible())
                    choice = w;
            return choice != nullptr;
        },
        30000));
    EXPECT_EQ(sim.board().tasks().size(), 0u) << "nothing is sent before the choice";
    click(find(choice, "BtnSelect_BtSelect"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.board().tasks().size() == 1; }, 15000));
    EXPECT_EQ(QString::fromStdString(sim.board().tasks()[0].infoHash).toLower(),
              seed.infoHashHex());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(other_ + "/added/sintel.magnet"); }, 5000));
}

// A link to /dev/zero in a watched folder is not read (the client read it until its memory ran
// out, and again at every start while the link stayed): the file beside it is sent, the link
// stays, and a client started again with it there runs on.
TEST_F(WatchFoldersWindow, LinkToADeviceInAWatchedFolderIsLeftAlone) {
    ASSERT_TRUE(QFile::link("/dev/zero", other_ + "/zero.torrent"));
    drop(other_, "beside");
    ASSERT_NE(client->wiring().watchFolders(), nullptr);
    ASSERT_TRUE(client->wiring().watchFolders()->apply({true, {{QDir::cleanPath(other_)}}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return onRouter("beside") == 1; }, 20000));

    client.reset();
    drop(other_, "after-restart");
    client =
        std::make_unique<ui::RunningClient>(StartupEnvironment::system(), QStringList{"ferrovane"});
    ASSERT_TRUE(client->start());
    client->window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onRouter("after-restart") == 1; }, 20000));
    EXPECT_TRUE(QFileInfo(other_ + "/zero.torrent").isSymLink());
    EXPECT_EQ(QDir(other_).entryList(QDir::Files | QDir::System | QDir::Hidden),
              QStringList{"zero.torrent"})
        << "nothing written into the folder but what left it";
}

}  // namespace
}  // namespace fv::test
