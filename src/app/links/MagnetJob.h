// A magnet resolved by the helper program: started with the link, read line by line, killed
// on cancel or when it overstays its time-out. The .torrent appears in the resolved folder
// under the torrent's own name.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "app/links/LinkJob.h"
#include "app/links/LinkProgress.h"
#include "app/links/LinkSettings.h"

namespace fv {

class MagnetJob final : public QObject, public LinkJob {
  public:
    struct Start {
        QString helper;
        QStringList extraArguments;
        QString link;
        QString fallbackName;  // dn= or the hash, for a torrent without a name
        QString folder;        // where the .torrent goes
        QString hashText;      // names the file while it is written
        LinkSettings settings;
    };

    MagnetJob(Start start, Callbacks callbacks);
    ~MagnetJob() override;
    void cancel() override;

  private:
    void onOutput();
    void onFinished();
    void onTick();
    void finishResolved();
    void finishFailed(LinkFailure failure, const QString& detail);
    void stopHelper();

    Start start_;
    Callbacks callbacks_;
    QProcess process_;
    QTimer tick_;
    QElapsedTimer elapsed_;
    QString partPath_;
    QString name_;
    LinkProgress progress_;
    bool ended_ = false;
};

}  // namespace fv
