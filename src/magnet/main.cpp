// fv-magnet: fetches a magnet link's metadata and writes it as a .torrent. One process per
// link, started by the client, so the window never loads the BitTorrent engine and a fault
// here cannot take it down. Nothing but the metadata is fetched or written: no payload is
// requested (upload mode, a disk layer that stores nothing), local peer discovery, UPnP and
// NAT-PMP stay off and the DHT only runs when asked for.
//
//   fv-magnet --out FILE [--timeout SECONDS] [--no-dht] [--port N] [--interface ADDR] LINK
//
// LINK "-" reads the link from standard input: a link can be longer than the system lets
// one argument be. Only the first 200 distinct trackers and peers of a link are used.
//
// It reports on stdout, one line each (see app/links/HelperLine.h):
//   peers N            peers known so far
//   name TEXT          the torrent's name from the metadata
//   metadata           the metadata arrived and checked against the link's hash
//   saved              FILE holds the .torrent; the process ends with 0
//   failed KIND TEXT   it ends with 1; KIND: bad-link, no-peers, private-without-tracker,
//                      disk-full, write, session, bad-metadata (a peer declared an impossible
//                      metadata size and no other peer is left)
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/bdecode.hpp>
#include <libtorrent/disabled_disk_io.hpp>
#include <libtorrent/extensions.hpp>
#include <libtorrent/ip_filter.hpp>
#include <libtorrent/magnet_uri.hpp>
#include <libtorrent/peer_connection_handle.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace lt = libtorrent;

namespace {

// A link read from standard input is refused above this size.
constexpr std::size_t kMaxLinkBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxTrackers = 200;
constexpr std::size_t kMaxPeers = 200;
// libtorrent's own ceiling for metadata (settings_pack::max_metadata_size's default).
constexpr std::int64_t kMaxMetadataBytes = std::int64_t{30} << 20;

struct Arguments {
    std::string out;
    std::string link;
    int timeoutSeconds = 120;
    bool dht = true;
    int port = 0;
    std::string interface;  // empty: every interface, IPv4 and IPv6
};

void report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const char* kind, const std::string& text) {
    std::string oneLine = text;
    for (char& c : oneLine) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    report(std::string("failed ") + kind + " " + oneLine);
    // Nothing to tidy: the disk layer stores nothing and the session holds no file.
    std::_Exit(1);
}

bool readNumber(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return false;
    *out = int(value);
    return true;
}

Arguments readArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            a.out = argv[++i];
        } else if (arg == "--timeout" && hasValue) {
            if (!readNumber(argv[++i], 1, 86400, &a.timeoutSeconds))
                fail("bad-link", "time-out out of range");
        } else if (arg == "--port" && hasValue) {
            if (!readNumber(argv[++i], 0, 65535, &a.port))
                fail("bad-link", "port out of range");
        } else if (arg == "--interface" && hasValue) {
            a.interface = argv[++i];
        } else if (arg == "--no-dht") {
            a.dht = false;
        } else if (a.link.empty() && arg.rfind("--", 0) != 0) {
            a.link = arg;
        } else {
            fail("bad-link", "unknown argument " + arg);
        }
    }
    if (a.out.empty() || a.link.empty())
        fail("bad-link", "usage: fv-magnet --out FILE [--timeout S] [--no-dht] [--port N] LINK");
    if (a.link == "-") {
        a.link.clear();
        char buffer[1 << 16];
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            a.link.append(buffer, std::size_t(std::cin.gcount()));
            if (a.link.size() > kMaxLinkBytes)
                fail("bad-link", "the link is longer than 8 MB");
        }
        while (!a.link.empty() && (a.link.back() == '\n' || a.link.back() == '\r'))
            a.link.pop_back();
    }
    return a;
}

// Keeps the first max distinct entries: a link naming ten thousand trackers would have the
// session announce to each, and libtorrent checks every added tracker against all before it.
template <typename T, typename Key>
void keepFirstDistinct(std::vector<T>& list, std::size_t max, Key key) {
    std::unordered_set<std::string> seen;
    std::vector<T> kept;
    for (T& entry : list) {
        if (kept.size() >= max)
            break;
        if (seen.insert(key(entry)).second)
            kept.push_back(std::move(entry));
    }
    list = std::move(kept);
}

// A peer whose ut_metadata announces a size no metadata can have (none, negative, beyond the
// ceiling) is asked for the same piece again and again by libtorrent, as fast as it answers.
// Such a peer is cut off at once and named to the main loop.
class MetadataGuard {
  public:
    struct Refusal {
        lt::tcp::endpoint peer;
        std::int64_t size;
    };

    void refuse(const lt::tcp::endpoint& peer, std::int64_t size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        refused_.push_back({peer, size});
    }
    std::vector<Refusal> take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(refused_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<Refusal> refused_;
};

bool impossibleMetadataSize(std::int64_t size) {
    return size <= 0 || size > kMaxMetadataBytes;
}

class MetadataPeerCheck final : public lt::peer_plugin {
  public:
    MetadataPeerCheck(lt::peer_connection_handle peer, std::shared_ptr<MetadataGuard> guard)
        : peer_(std::move(peer)), guard_(std::move(guard)) {}

    bool on_extension_handshake(lt::bdecode_node const& h) override {
        if (h.type() != lt::bdecode_node::dict_t)
            return false;
        const lt::bdecode_node messages = h.dict_find_dict("m");
        if (!messages || messages.dict_find_int_value("ut_metadata", -1) <= 0)
            return false;
        const lt::bdecode_node size = h.dict_find_int("metadata_size");
        if (size && impossibleMetadataSize(size.int_value()))
            refuse(size.int_value());
        return true;
    }

  private:
    void refuse(std::int64_t size) {
        guard_->refuse(peer_.remote(), size);
        peer_.disconnect(lt::errors::invalid_metadata_size, lt::operation_t::bittorrent,
                         lt::peer_connection_interface::peer_error);
    }

    lt::peer_connection_handle peer_;
    std::shared_ptr<MetadataGuard> guard_;
};

class MetadataCheck final : public lt::torrent_plugin {
  public:
    explicit MetadataCheck(std::shared_ptr<MetadataGuard> guard) : guard_(std::move(guard)) {}
    std::shared_ptr<lt::peer_plugin> new_connection(
        lt::peer_connection_handle const& peer) override {
        return std::make_shared<MetadataPeerCheck>(peer, guard_);
    }

  private:
    std::shared_ptr<MetadataGuard> guard_;
};

std::string listenInterfaces(const Arguments& a) {
    const std::string port = std::to_string(a.port);
    if (!a.interface.empty())
        return a.interface + ":" + port;
    return "0.0.0.0:" + port + ",[::]:" + port;
}

lt::session_params sessionParams(const Arguments& a) {
    lt::settings_pack pack;
    pack.set_bool(lt::settings_pack::enable_dht, a.dht);
    pack.set_bool(lt::settings_pack::enable_lsd, false);
    pack.set_bool(lt::settings_pack::enable_upnp, false);
    pack.set_bool(lt::settings_pack::enable_natpmp, false);
    pack.set_str(lt::settings_pack::listen_interfaces, listenInterfaces(a));
    pack.set_int(lt::settings_pack::alert_mask,
                 lt::alert_category::status | lt::alert_category::error);
    pack.set_int(lt::settings_pack::stop_tracker_timeout, 1);
    lt::session_params params(std::move(pack));
    params.disk_io_constructor = lt::disabled_disk_io_constructor;
    return params;
}

std::string bencodedString(const std::string& s) {
    return std::to_string(s.size()) + ":" + s;
}

// The info dictionary exactly as the peers sent it (so the info-hash stays the link's), with
// the link's trackers beside it. Keys in bencoding's sorted order.
std::string torrentBytes(const lt::torrent_info& info, const std::vector<std::string>& trackers) {
    std::string out = "d";
    if (!trackers.empty()) {
        out += "8:announce" + bencodedString(trackers.front());
        out += "13:announce-listl";
        for (const std::string& t : trackers)
            out += "l" + bencodedString(t) + "e";
        out += "e";
    }
    const lt::span<char const> section = info.info_section();
    out += "4:info";
    out.append(section.data(), std::size_t(section.size()));
    out += "e";
    return out;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
void writeAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(errno == ENOSPC ? "disk-full" : "write", temp + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            fail(error == ENOSPC || error == EDQUOT ? "disk-full" : "write",
                 path + ": " + std::strerror(error));
        }
        done += std::size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = synced ? errno : syncError;
        ::unlink(temp.c_str());
        fail(error == ENOSPC || error == EDQUOT ? "disk-full" : "write",
             path + ": " + std::strerror(error));
    }
}

void saveMetadata(const lt::torrent_handle& handle, const std::vector<std::string>& trackers,
                  const std::string& out) {
    // The peer that sent the metadata counts, even when it came before any peers line.
    const lt::torrent_status status = handle.status();
    report("peers " + std::to_string(std::max({status.list_peers, status.num_peers, 1})));
    const std::shared_ptr<const lt::torrent_info> info = handle.torrent_file();
    if (!info)
        fail("session", "metadata announced but not available");
    // Without a tracker a private torrent can never find a peer on the router.
    if (info->priv() && trackers.empty())
        fail("private-without-tracker", info->name());
    std::string name = info->name();
    for (char& c : name) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    if (!name.empty())
        report("name " + name);
    report("metadata");
    writeAtomically(out, torrentBytes(*info, trackers));
    report("saved");
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments args = readArguments(argc, argv);
    lt::error_code ec;
    lt::add_torrent_params atp = lt::parse_magnet_uri(args.link, ec);
    if (ec)
        fail("bad-link", ec.message());
    keepFirstDistinct(atp.trackers, kMaxTrackers, [](const std::string& t) { return t; });
    atp.tracker_tiers.resize(std::min(atp.tracker_tiers.size(), atp.trackers.size()));
    keepFirstDistinct(atp.peers, kMaxPeers, [](const lt::tcp::endpoint& p) {
        return p.address().to_string() + " " + std::to_string(p.port());
    });
    const std::vector<std::string> trackers = atp.trackers;
    const auto guard = std::make_shared<MetadataGuard>();
    atp.extensions.push_back([guard](lt::torrent_handle const&, lt::client_data_t) {
        return std::make_shared<MetadataCheck>(guard);
    });
    atp.save_path = ".";
    atp.flags |= lt::torrent_flags::upload_mode;
    atp.flags &= ~lt::torrent_flags::auto_managed;
    atp.flags &= ~lt::torrent_flags::paused;

    lt::session session(sessionParams(args));
    const lt::torrent_handle handle = session.add_torrent(std::move(atp), ec);
    if (ec)
        fail("session", ec.message());

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(args.timeoutSeconds);
    int peersShown = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        session.wait_for_alert(std::chrono::milliseconds(100));
        std::vector<lt::alert*> alerts;
        session.pop_alerts(&alerts);
        for (lt::alert* a : alerts) {
            if (lt::alert_cast<lt::metadata_received_alert>(a)) {
                saveMetadata(handle, trackers, args.out);
                std::fflush(stdout);
                // The session's goodbyes to trackers are not worth the wait.
                std::_Exit(0);
            }
            if (const auto* listen = lt::alert_cast<lt::listen_failed_alert>(a))
                report("note " + listen->message());
        }
        const lt::torrent_status status = handle.status(lt::torrent_handle::query_torrent_file);
        for (const MetadataGuard::Refusal& r : guard->take()) {
            std::string peer = r.peer.address().to_string() + ":" + std::to_string(r.peer.port());
            const std::string why =
                "peer " + peer + " declared a metadata size of " + std::to_string(r.size);
            // Never again from that address in this run.
            lt::ip_filter filter = session.get_ip_filter();
            filter.add_rule(r.peer.address(), r.peer.address(), lt::ip_filter::blocked);
            session.set_ip_filter(filter);
            if (status.num_peers <= 1 && status.list_peers <= 1)
                fail("bad-metadata", why);
            report("note " + why);
        }
        if (status.has_metadata) {
            saveMetadata(handle, trackers, args.out);
            std::_Exit(0);
        }
        const int peers = std::max(status.list_peers, status.num_peers);
        if (peers != peersShown) {
            peersShown = peers;
            report("peers " + std::to_string(peers));
        }
    }
    fail("no-peers", std::to_string(args.timeoutSeconds) + " s");
}
