/*
 * Classifies raw IPv4 and IPv6 address bytes as public or local, and converts between socket
 * addresses, bytes and text. isPublicAddress compares the leading bits of an address with two
 * tables of local ranges, and checks an IPv4-mapped IPv6 address against the IPv4 table. The
 * conversions use the POSIX inet_ntop and inet_pton calls and copy the address bytes straight out
 * of sockaddr_in and sockaddr_in6.
 */
#include "app/links/PublicAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>

namespace fv {
namespace {

struct Range {
    // Only the first prefix bits matter; bytes not written in the tables are zero.
    std::array<std::uint8_t, 16> network;
    int prefix;
};

constexpr std::array<Range, 10> kLocalV4{{
    {{0}, 8},
    {{10}, 8},
    {{100, 64}, 10},
    {{127}, 8},
    {{169, 254}, 16},
    {{172, 16}, 12},
    {{192, 0, 0}, 24},
    {{192, 168}, 16},
    {{198, 18}, 15},
    {{224}, 3},  // multicast and the reserved block above it
}};

constexpr std::array<Range, 6> kLocalV6{{
    {{}, 128},                                                // unspecified
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 128},  // loopback
    {{0xfc}, 7},                                              // unique local
    {{0xfe, 0x80}, 10},                                       // link-local
    {{0xfe, 0xc0}, 10},                                       // site-local, deprecated
    {{0xff}, 8},                                              // multicast
}};

bool inRange(QByteArrayView address, const Range& r) {
    // Bits are compared from the most significant bit of each byte. Example: prefix 10 compares
    // all 8 bits of byte 0 and the top two bits of byte 1 (masks 0x80 and 0x40). The address must
    // hold at least prefix / 8 bytes, rounded up.
    for (int bit = 0; bit < r.prefix; ++bit) {
        const int mask = 0x80 >> (bit % 8);
        const auto byte = static_cast<std::uint8_t>(address[bit / 8]);
        if ((byte & mask) != (r.network[std::size_t(bit / 8)] & mask))
            return false;
    }
    return true;
}

template <std::size_t N>
bool inAny(QByteArrayView address, const std::array<Range, N>& ranges) {
    for (const Range& r : ranges) {
        if (inRange(address, r))
            return true;
    }
    return false;
}

constexpr char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(0xff), char(0xff)};

}  // namespace

bool isPublicAddress(QByteArrayView address) {
    if (address.size() == 4)
        return !inAny(address, kLocalV4);
    if (address.size() != 16)
        return false;
    // The first 12 bytes of an IPv4-mapped IPv6 address are this fixed prefix, and its last 4 are
    // checked as IPv4.
    if (address.first(12) == QByteArrayView(kMappedPrefix, 12))
        return !inAny(address.sliced(12), kLocalV4);
    return !inAny(address, kLocalV6);
}

QByteArray addressBytes(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        // sin_addr and sin6_addr already hold network order, so their bytes are copied as they
        // are.
        return QByteArray(reinterpret_cast<const char*>(&v4->sin_addr), 4);
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return QByteArray(reinterpret_cast<const char*>(&v6->sin6_addr), 16);
    }
    return {};
}

QString addressText(QByteArrayView address) {
    // INET6_ADDRSTRLEN is long enough for the text of either family.
    char text[INET6_ADDRSTRLEN] = {};
    const int family = address.size() == 4 ? AF_INET : address.size() == 16 ? AF_INET6 : -1;
    if (family < 0 || !::inet_ntop(family, address.data(), text, sizeof text))
        return {};
    return QString::fromLatin1(text);
}

QByteArray addressFromText(const QString& text) {
    // Characters outside Latin-1 become '?' in toLatin1, so such text parses as no address.
    const QByteArray latin = text.toLatin1();
    unsigned char bytes[16] = {};
    // IPv4 is tried first, so dotted-quad text yields 4 bytes, not 16.
    if (::inet_pton(AF_INET, latin.constData(), bytes) == 1)
        return QByteArray(reinterpret_cast<const char*>(bytes), 4);
    if (::inet_pton(AF_INET6, latin.constData(), bytes) == 1)
        return QByteArray(reinterpret_cast<const char*>(bytes), 16);
    return {};
}

}  // namespace fv
