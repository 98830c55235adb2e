/*
 * Reads and writes the upload queue as an XML document of Column elements, one per entry, saved as
 * UTF-16 LE with a byte-order mark. serialize and parse map entries to and from that text, and
 * load and save wrap them with a size-capped read and an atomic write. write runs load, change and
 * save under a lock file beside the queue file, so processes sharing it do not overwrite each
 * other. update is its shorthand, with a 5 s lock wait and a plain success flag.
 */
#include "upload/TaskFile.h"

#include <QFile>
#include <QLockFile>
#include <pugixml.hpp>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"
#include "platform/LockFiles.h"
#include "platform/XmlElementText.h"

namespace fv {
namespace {

// 16 MiB, the cap passed to the read; a read that fails makes load report Damaged.
constexpr qint64 kMaxTaskFileBytes = 16 << 20;

QString childText(const pugi::xml_node& column, const char* name) {
    return QString::fromUtf8(xmlElementText(column.child(name)));
}

void addText(pugi::xml_node parent, const char* name, const QString& value) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

class StringWriter : public pugi::xml_writer {
  public:
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
    QByteArray out;
};

}  // namespace

QByteArray TaskFile::serialize(const std::vector<UploadQueueEntry>& entries) {
    pugi::xml_document doc;
    // The declaration names UTF-16 to match the encoding_utf16_le output chosen in the save call
    // below.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-16";
    auto root = doc.append_child("root");
    for (const auto& e : entries) {
        auto column = root.append_child("Column");
        addText(column, "FileName", e.FileName);
        addText(column, "Status", e.Status);
        addText(column, "Checked", e.Checked);
        addText(column, "FullPath", e.FullPath);
        // Only a marked entry gets a Sending element; an unmarked one is written with the four
        // fields alone.
        if (!e.sendingAs.isEmpty())
            addText(column, "Sending", e.sendingAs);
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le);
    return writer.out;
}

bool TaskFile::parse(const QByteArray& bytes, std::vector<UploadQueueEntry>* entries) {
    pugi::xml_document doc;
    // Line ends are kept as written: a file name may hold a carriage return, and the writer
    // never breaks a line inside a value.
    constexpr unsigned kOptions =
        (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    // Empty bytes count as unparsable, so an empty file loads as Damaged rather than as an empty
    // queue.
    if (bytes.isEmpty() || !doc.load_buffer(bytes.constData(), size_t(bytes.size()), kOptions))
        return false;
    const auto root = doc.child("root");
    if (!root)
        return false;
    // Cleared only once the document and its root are found, so a failed parse leaves the caller's
    // vector as it was.
    entries->clear();
    for (const auto& column : root.children("Column")) {
        UploadQueueEntry e;
        e.FileName = childText(column, "FileName");
        e.Status = childText(column, "Status");
        e.Checked = childText(column, "Checked");
        e.FullPath = childText(column, "FullPath");
        e.sendingAs = childText(column, "Sending");
        entries->push_back(std::move(e));
    }
    return true;
}

TaskFile::LoadResult TaskFile::load(std::vector<UploadQueueEntry>* entries) const {
    if (!QFile::exists(path_))
        return LoadResult::Missing;
    QByteArray bytes;
    if (!AtomicFile::read(path_, &bytes, kMaxTaskFileBytes) || !parse(bytes, entries))
        return LoadResult::Damaged;
    return LoadResult::Loaded;
}

bool TaskFile::save(const std::vector<UploadQueueEntry>& entries, QString* error) const {
    QString why;
    if (!AtomicFile::write(path_, serialize(entries), &why)) {
        DebugLog::write("SaveTaskFile failed; E.Message = " + why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool TaskFile::update(const std::vector<UploadQueueEntry>& fallback,
                      const std::function<bool(std::vector<UploadQueueEntry>&)>& change,
                      std::vector<UploadQueueEntry>* result) const {
    // A busy lock or a failed write gives false; Unchanged counts as success.
    const UpdateResult r = write(fallback, change, result, 5000);
    return r == UpdateResult::Written || r == UpdateResult::Unchanged;
}

TaskFile::UpdateResult TaskFile::write(
    const std::vector<UploadQueueEntry>& fallback,
    const std::function<bool(std::vector<UploadQueueEntry>&)>& change,
    std::vector<UploadQueueEntry>* result, int lockWaitMs, QString* error) const {
    // The lock is held from the load through the save, and QLockFile releases it when it goes out
    // of scope at return.
    QLockFile lock(path_ + ".lock");
    // A holder that died leaves a stale lock, which QLockFile removes after this time.
    lock.setStaleLockTime(10000);
    // Writing without the lock could drop what another process (fvctl) writes meanwhile;
    // the caller keeps its change in memory and the next save carries it.
    if (!LockFiles::take(lock, path_ + ".lock", lockWaitMs)) {
        // LockFailedError means another holder has the lock; any other error means the lock file
        // could not be made, reported as a write failure.
        const bool busy = lock.error() == QLockFile::LockFailedError;
        DebugLog::write(busy ? "TaskFile: lock held by another process, nothing written"
                             : "TaskFile: lock cannot be created, nothing written");
        if (error)
            *error = busy ? QStringLiteral("the queue file is in use")
                          : QStringLiteral("cannot create ") + path_ + ".lock";
        return busy ? UpdateResult::LockBusy : UpdateResult::WriteFailed;
    }
    std::vector<UploadQueueEntry> entries;
    const LoadResult loaded = load(&entries);
    // Both Missing and Damaged start from the fallback, so the change works on the caller's
    // entries instead.
    if (loaded != LoadResult::Loaded)
        entries = fallback;
    if (loaded == LoadResult::Damaged) {
        DebugLog::write("Load XML Document from file failed!");
        // The old .damaged copy is removed first because QFile::copy does not overwrite; the new
        // copy keeps the damaged bytes before save replaces them.
        QFile::remove(path_ + ".damaged");
        QFile::copy(path_, path_ + ".damaged");
    }
    // A change that returns false writes nothing; result still receives the entries as the change
    // left them.
    if (!change(entries)) {
        if (result)
            *result = entries;
        return UpdateResult::Unchanged;
    }
    if (!save(entries, error))
        return UpdateResult::WriteFailed;
    if (result)
        *result = entries;
    return UpdateResult::Written;
}

}  // namespace fv
