// The tasks this user has already been told are finished, kept per router in the data folder
// ("FVFinishedSeen.json"), so that no finished task is announced twice, also not after a
// restart, and the tasks that finished while the client was closed can be told on its return.
// A task is known by the router's identifier and its name together: a router that hands an
// identifier to a new task after the old one was cleared still gets the new one announced.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <map>
#include <set>

namespace fv {

class FinishedSeen {
  public:
    static constexpr const char* kFileName = "FVFinishedSeen.json";
    // Per router, the newest this many are kept; the oldest go first.
    static constexpr size_t kMaxPerRouter = 1000;
    static constexpr size_t kMaxRouters = 16;

    explicit FinishedSeen(QString path = {}) : path_(std::move(path)) {}

    static QString taskKey(const QString& id, const QString& name);
    // Whether anything was ever recorded for this router (a first contact announces nothing).
    bool knows(const QString& router) const;
    bool contains(const QString& router, const QString& taskKey) const;
    // Records the task; false when it was recorded already.
    bool add(const QString& router, const QString& taskKey);
    // Marks the router as known even with nothing finished there yet.
    void meet(const QString& router);

    // The file: read at start (a damaged one counts as empty), written whole after changes.
    void load();
    bool save(QString* error = nullptr) const;
    static FinishedSeen parse(const QByteArray& bytes);
    QByteArray serialize() const;

  private:
    struct Router {
        std::deque<QString> order;  // oldest first
        std::set<QString> keys;
    };
    QString path_;
    std::map<QString, Router> routers_;
};

}  // namespace fv
