// Text from outside (names in torrents and links, a server's file name, a watched file's name,
// a router's task names) shown on a terminal or written to a log. Control characters would
// move the cursor, clear the screen, ring the bell or forge a line of their own, so each is
// written as a visible escape instead: "\x1b", "\n", "\u202e".
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace fv {

// C0 controls, DEL, C1 controls, the line separators and the bidirectional overrides are
// escaped. Tab is kept
// only where keepTab says so (a table's own columns), never inside a name.
QString printableText(QStringView text, bool keepTab = false);

// The same over UTF-8 bytes, where a byte that is not part of a valid sequence is escaped as
// "\xNN" too, so no terminal reads it as an 8-bit control. A run of line ends at the very end
// is kept: it is the writer's own.
std::string printableBytes(std::string_view utf8, bool keepTrailingLineEnds = false);

}  // namespace fv
