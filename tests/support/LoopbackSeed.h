// A BitTorrent seed on 127.0.0.1 (tools/seed/fv-testseed) for the magnet tests and the
// demo: no DHT, no local peer discovery, no UPnP or NAT-PMP, no trackers. Its magnet link
// names it directly with x.pe=127.0.0.1:PORT. The seed ends with this object.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace fv::test {

class LoopbackSeed {
  public:
    enum class Kind { V1, V2, Hybrid };
    struct Options {
        Kind kind = Kind::V1;
        bool privateTorrent = false;
        int port = 0;  // 0: any free port
    };

    // folder holds the generated files and the .torrent; it is reused when it exists.
    LoopbackSeed(const QString& folder, Options options);
    ~LoopbackSeed();
    LoopbackSeed(const LoopbackSeed&) = delete;
    LoopbackSeed& operator=(const LoopbackSeed&) = delete;

    // False when the seed could not start (why: error()).
    bool ready() const { return !magnet_.isEmpty(); }
    QString error() const { return error_; }
    QString magnet() const { return magnet_; }
    QString torrentPath() const { return torrent_; }
    QString infoHashHex() const { return infoHash_; }
    int port() const { return port_; }
    void stop();

    // The seed program's path in the source tree.
    static QString program();

  private:
    std::unique_ptr<QProcess> process_;
    QString magnet_;
    QString torrent_;
    QString infoHash_;
    QString error_;
    int port_ = 0;
};

}  // namespace fv::test
