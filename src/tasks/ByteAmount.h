// A size or a speed as the router's report gives it ("3.8 GB", "2100.0 KB/s", "12KBps",
// "300"), read once into bytes (per second). Multiples are binary, as the router writes them,
// and either decimal separator reads. The router's own wording is what the list and fvctl
// show; nothing reads a number back out of it.
#pragma once

#include <QString>
#include <optional>

namespace fv {

struct ByteAmount {
    std::optional<double> bytes;  // none: empty, or not an amount this client can read
    QString wording;              // as reported

    static ByteAmount fromReport(const QString& text);
    // The amount in bytes; none for a text that is no amount (a negative number, "inf",
    // garbage or an unknown unit).
    static std::optional<double> parseBytes(const QString& text);

    // Orders the amounts, with a text that is none below every amount.
    double sortKey() const { return bytes.value_or(-1.0); }

    bool operator==(const ByteAmount&) const = default;
};

}  // namespace fv
