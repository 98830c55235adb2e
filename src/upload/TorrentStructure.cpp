#include "upload/TorrentStructure.h"

#include <optional>
#include <vector>

namespace fv {
namespace {

// Real torrents nest five levels deep at most; far deeper is not a torrent but would cost
// memory for every level.
constexpr size_t kMaxDepth = 256;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsItem(char c) {
    return c == 'd' || c == 'l' || c == 'i' || isDigit(c);
}

class Walker {
  public:
    explicit Walker(std::string_view d) : d_(d) {}

    TorrentStructure run() {
        if (d_.empty())
            return TorrentStructure::Truncated;
        if (d_[0] != 'd')
            return startsItem(d_[0]) ? TorrentStructure::NotTorrent : TorrentStructure::NotBencode;
        open(true);
        while (!stack_.empty()) {
            if (const auto fault = stack_.back().wantsKey ? key() : value())
                return *fault;
        }
        return infoFound_ ? TorrentStructure::Torrent : TorrentStructure::NotTorrent;
    }

  private:
    using Fault = std::optional<TorrentStructure>;

    struct Frame {
        bool dict;
        bool wantsKey;
    };

    Fault key() {
        if (pos_ >= d_.size())
            return TorrentStructure::Truncated;
        if (d_[pos_] == 'e')
            return close();
        if (!isDigit(d_[pos_]))
            return TorrentStructure::NotBencode;
        std::string_view text;
        if (const auto fault = string(text))
            return fault;
        nextIsInfo_ = stack_.size() == 1 && text == "info";
        stack_.back().wantsKey = false;
        return std::nullopt;
    }

    Fault value() {
        if (pos_ >= d_.size())
            return TorrentStructure::Truncated;
        const char c = d_[pos_];
        const bool isInfo = nextIsInfo_;
        nextIsInfo_ = false;
        if (c == 'e' && !stack_.back().dict)
            return close();
        if (c == 'd' || c == 'l') {
            if (stack_.size() >= kMaxDepth)
                return TorrentStructure::NotBencode;
            infoFound_ = infoFound_ || (isInfo && c == 'd');
            open(c == 'd');
            return std::nullopt;
        }
        Fault fault = TorrentStructure::NotBencode;
        std::string_view ignored;
        if (c == 'i')
            fault = integer();
        else if (isDigit(c))
            fault = string(ignored);
        if (!fault)
            valueDone();
        return fault;
    }

    void open(bool dict) {
        stack_.push_back({dict, dict});
        ++pos_;
    }

    Fault close() {
        ++pos_;
        stack_.pop_back();
        valueDone();
        return std::nullopt;
    }

    void valueDone() {
        if (!stack_.empty() && stack_.back().dict)
            stack_.back().wantsKey = true;
    }

    // "i", an optional minus, at least one digit, "e".
    Fault integer() {
        ++pos_;
        if (pos_ < d_.size() && d_[pos_] == '-')
            ++pos_;
        const size_t digits = pos_;
        while (pos_ < d_.size() && isDigit(d_[pos_]))
            ++pos_;
        if (pos_ >= d_.size())
            return TorrentStructure::Truncated;
        if (pos_ == digits || d_[pos_] != 'e')
            return TorrentStructure::NotBencode;
        ++pos_;
        return std::nullopt;
    }

    // Decimal length, ":", that many bytes.
    Fault string(std::string_view& out) {
        size_t length = 0;
        bool tooLong = false;
        while (pos_ < d_.size() && isDigit(d_[pos_])) {
            length = length * 10 + size_t(d_[pos_] - '0');
            tooLong = tooLong || length > d_.size();  // never wraps: stops growing the check
            if (tooLong)
                length = d_.size() + 1;
            ++pos_;
        }
        if (pos_ >= d_.size())
            return TorrentStructure::Truncated;
        if (d_[pos_] != ':')
            return TorrentStructure::NotBencode;
        ++pos_;
        if (length > d_.size() - pos_)
            return TorrentStructure::Truncated;
        out = d_.substr(pos_, length);
        pos_ += length;
        return std::nullopt;
    }

    std::string_view d_;
    size_t pos_ = 0;
    std::vector<Frame> stack_;
    bool nextIsInfo_ = false;
    bool infoFound_ = false;
};

}  // namespace

TorrentStructure checkTorrentStructure(std::string_view bytes) {
    return Walker(bytes).run();
}

const char* describe(TorrentStructure structure) {
    switch (structure) {
        case TorrentStructure::Torrent:
            return "a torrent";
        case TorrentStructure::Truncated:
            return "cut short";
        case TorrentStructure::NotBencode:
            return "not bencoded";
        case TorrentStructure::NotTorrent:
            return "no info dictionary";
    }
    return "?";
}

}  // namespace fv
