// A web link downloaded on a worker thread, checked to be a torrent or an NZB by its bytes,
// named from the server's Content-Disposition or the URL and written into the resolved
// folder whole or not at all.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "app/links/LinkJob.h"
#include "app/links/LinkProgress.h"
#include "app/links/WebLinkFetch.h"

namespace fv {

class WebJob final : public QObject, public LinkJob {
  public:
    struct Start {
        QString url;
        QString folder;
        QString caFile;
        // The link time-out: the whole download ends by then, however slowly it comes.
        std::chrono::milliseconds deadline{0};
    };

    WebJob(Start start, Callbacks callbacks);
    ~WebJob() override;
    void cancel() override;

  private:
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::atomic<qint64> received{0};
        WebFetchResult result;
    };

    void onFetched();
    void onTick();
    void finishFailed(LinkFailure failure, const QString& detail);

    Start start_;
    Callbacks callbacks_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    QTimer tick_;
    QElapsedTimer elapsed_;
    bool ended_ = false;
};

}  // namespace fv
