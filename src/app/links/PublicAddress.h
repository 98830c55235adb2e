// Whether an address is out on the internet or on this PC's own side of the router: a web
// link that starts on the internet may not be sent on to the router's or the LAN's pages.
// Addresses are their bytes in network order: 4 for IPv4, 16 for IPv6.
#pragma once

#include <QByteArray>
#include <QString>

struct sockaddr;

namespace fv {

// False for loopback, private, link-local, shared (carrier NAT), unique-local, unspecified,
// multicast and reserved ranges, also when written as IPv4-mapped IPv6; false for anything
// that is not 4 or 16 bytes.
bool isPublicAddress(QByteArrayView address);

// The bytes of an AF_INET or AF_INET6 socket address; empty for another family.
QByteArray addressBytes(const sockaddr* address);

// "192.0.2.1", "2001:db8::1"; empty for bytes that are no address.
QString addressText(QByteArrayView address);

// The bytes of an address written as text; empty when it is none.
QByteArray addressFromText(const QString& text);

}  // namespace fv
