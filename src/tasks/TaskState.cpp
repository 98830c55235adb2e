/*
 * Maps router status words to TaskState and back through one word table. fromReport tries exact
 * words first, then a case-insensitive and substring tests in a fixed order, and keeps the
 * reported text in word only when it differs from the state's own word; text() then rebuilds the
 * shown word from the state alone.
 */
#include "tasks/TaskState.h"

#include <array>
#include <utility>

namespace fv {
namespace {

// The words each state is reported and shown with.
constexpr std::array<std::pair<TaskState, const char*>, 8> kWords = {{
    {TaskState::Downloading, "Downloading"},
    {TaskState::Paused, "Paused"},
    {TaskState::Seeding, "Seeding"},
    {TaskState::Finished, "Finished"},
    {TaskState::Waiting, "Waiting"},
    {TaskState::FormatError, "Format Error"},
    {TaskState::Sending, "in progress"},
    {TaskState::Sent, "Done"},
}};

const char* ownWord(TaskState state) {
    for (const auto& [s, word] : kWords)
        if (s == state)
            return word;
    // None, Error and Other have no entry, so text() shows their kept word, or nothing for None.
    return "";
}

TaskStatus withWord(TaskState state, QStringView text) {
    // Example: "paused" gives Paused with word "paused"; "Paused" itself matches exactly earlier
    // and keeps no word.
    return {state, text == QLatin1String(ownWord(state)) ? QString() : text.toString()};
}

}  // namespace

bool finishedOrSeeding(TaskState state) {
    return state == TaskState::Finished || state == TaskState::Seeding;
}

TaskStatus TaskStatus::fromReport(QStringView text) {
    if (text.isEmpty())
        return {};
    // The router's word for a disk that cannot hold files over 4 GB.
    if (text == QLatin1String("Vfat4G"))
        return {TaskState::FormatError, {}};
    // Exact words come first so they keep no word; the tests below run in order, so a text holding
    // both "Format" and "Error" becomes FormatError.
    for (const auto& [state, word] : kWords)
        if (text == QLatin1String(word))
            return {state, {}};
    if (text.compare(QLatin1String("Paused"), Qt::CaseInsensitive) == 0)
        return withWord(TaskState::Paused, text);
    if (text.contains(QLatin1String("in progress")))
        return withWord(TaskState::Sending, text);
    if (text.contains(QLatin1String("Format")))
        return withWord(TaskState::FormatError, text);
    if (text.contains(QLatin1String("Error")))
        return withWord(TaskState::Error, text);
    return {TaskState::Other, text.toString()};
}

QString TaskStatus::text() const {
    return word.isEmpty() ? QString::fromLatin1(ownWord(state)) : word;
}

}  // namespace fv
