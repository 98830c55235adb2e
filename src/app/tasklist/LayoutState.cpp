/*
 * Reads and writes the layout file as one JSON object with window, selectionWindow, columnWidths,
 * sort and filter members. parse checks each value on its own, so a bad member drops only that
 * member, and a document that fails to parse or is not an object gives a state with nothing
 * remembered. serialize writes only what is set, plus the filter always; load caps the read
 * through AtomicFile before parse, and save writes the serialized text whole.
 */
#include "app/tasklist/LayoutState.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <limits>

#include "platform/AtomicFile.h"

namespace fv {
namespace {

// A layout file is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxFileBytes = qint64{64} * 1024;
// Window positions beyond this are not on any screen a desktop has.
constexpr int kMaxCoordinate = 100000;
// Column widths outside this cannot come from the list's own drag.
constexpr int kMaxColumnWidth = 10000;
// A longer filter text is ignored and the filter text stays as TaskFilter starts it.
constexpr int kMaxFilterChars = 200;

// Accepts only a JSON number that is whole and within lo to hi inclusive; strings, booleans,
// missing values, infinities and fractions give nullopt, so 120.0 gives 120 while 120.5 fails.
std::optional<int> wholeNumber(const QJsonValue& v, int lo, int hi) {
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi)
        return std::nullopt;
    return static_cast<int>(d);
}

}  // namespace

LayoutState LayoutState::parse(const QByteArray& bytes) {
    LayoutState state;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return state;
    const QJsonObject o = doc.object();

    const QJsonObject window = o.value(QLatin1String("window")).toObject();
    const auto x = wholeNumber(window.value(QLatin1String("x")), -kMaxCoordinate, kMaxCoordinate);
    const auto y = wholeNumber(window.value(QLatin1String("y")), -kMaxCoordinate, kMaxCoordinate);
    // Position and size are each kept only as a complete pair; one valid half alone is dropped.
    if (x && y)
        state.windowPos = QPoint(*x, *y);
    // Sizes must be at least 1, while positions may be negative.
    const auto w = wholeNumber(window.value(QLatin1String("width")), 1, kMaxCoordinate);
    const auto h = wholeNumber(window.value(QLatin1String("height")), 1, kMaxCoordinate);
    if (w && h)
        state.windowSize = QSize(*w, *h);

    const QJsonObject selection = o.value(QLatin1String("selectionWindow")).toObject();
    const auto sw = wholeNumber(selection.value(QLatin1String("width")), 1, kMaxCoordinate);
    const auto sh = wholeNumber(selection.value(QLatin1String("height")), 1, kMaxCoordinate);
    if (sw && sh)
        state.selectionSize = QSize(*sw, *sh);

    const QJsonArray widths = o.value(QLatin1String("columnWidths")).toArray();
    // The widths count only when there are exactly kColumnCount entries and all are valid; one bad
    // entry discards the whole array.
    if (widths.size() == kColumnCount) {
        std::array<int, kColumnCount> w{};
        bool ok = true;
        for (int i = 0; i < kColumnCount && ok; ++i) {
            const auto v = wholeNumber(widths.at(i), 1, kMaxColumnWidth);
            ok = v.has_value();
            if (ok)
                w[size_t(i)] = *v;
        }
        if (ok)
            state.columnWidths = w;
    }

    const QJsonObject sort = o.value(QLatin1String("sort")).toObject();
    const auto column = wholeNumber(sort.value(QLatin1String("column")), 0, kColumnCount - 1);
    const auto sortState = wholeNumber(sort.value(QLatin1String("state")), 0, 2 * kColumnCount);
    // Files of earlier versions wrote the sort whether or not a title was ever clicked; there
    // only a state other than the one the list starts in tells that one was.
    const QJsonValue applied = sort.value(QLatin1String("applied"));
    // With no applied flag, column 0 with state 1 reads as never chosen; any other pair, a missing
    // one included, counts as chosen and is still checked below.
    const bool chosen = applied.isUndefined() ? !(column == 0 && sortState == 1) : applied.toBool();
    // The state must belong to the column, state / 2 equal to column, so column 2 takes only state
    // 4 or 5.
    if (column && sortState && *sortState / 2 == *column && chosen)
        state.sort = std::pair(*column, *sortState);

    const QJsonObject filter = o.value(QLatin1String("filter")).toObject();
    const QString text = filter.value(QLatin1String("text")).toString();
    if (text.size() <= kMaxFilterChars)
        state.filter.text = text;
    // A missing or unknown status key leaves the filter's status as it was.
    if (const auto status = TaskFilter::fromKey(filter.value(QLatin1String("status")).toString()))
        state.filter.status = *status;
    return state;
}

QByteArray LayoutState::serialize() const {
    QJsonObject o;
    QJsonObject window;
    if (windowPos) {
        window[QLatin1String("x")] = windowPos->x();
        window[QLatin1String("y")] = windowPos->y();
    }
    if (windowSize) {
        window[QLatin1String("width")] = windowSize->width();
        window[QLatin1String("height")] = windowSize->height();
    }
    // An empty window object is left out instead of being written with no members.
    if (!window.isEmpty())
        o[QLatin1String("window")] = window;
    if (selectionSize)
        o[QLatin1String("selectionWindow")] =
            QJsonObject{{"width", selectionSize->width()}, {"height", selectionSize->height()}};
    if (columnWidths) {
        QJsonArray widths;
        for (int w : *columnWidths)
            widths.append(w);
        o[QLatin1String("columnWidths")] = widths;
    }
    if (sort)
        o[QLatin1String("sort")] =
            QJsonObject{{"column", sort->first}, {"state", sort->second}, {"applied", true}};
    o[QLatin1String("filter")] =
        QJsonObject{{"text", filter.text}, {"status", TaskFilter::key(filter.status)}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

LayoutState LayoutState::load(const QString& path) {
    QByteArray bytes;
    // When AtomicFile::read reports failure under the 64 KiB cap, every member reads as not
    // remembered.
    if (!AtomicFile::read(path, &bytes, kMaxFileBytes))
        return {};
    return parse(bytes);
}

bool LayoutState::save(const QString& path, const LayoutState& state, QString* error) {
    return AtomicFile::write(path, state.serialize(), error);
}

QString LayoutState::besideSettings(const QString& setupFilePath) {
    // absolutePath drops the file name and makes the folder absolute, so a relative settings path
    // still gives a full path.
    return QFileInfo(setupFilePath).absolutePath() + QLatin1Char('/') + QLatin1String(kFileName);
}

}  // namespace fv
