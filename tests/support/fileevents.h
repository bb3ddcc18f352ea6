// What the kernel reports happening to a file or in a folder while the
// object lives (inotify). An event is reported as it happens, so taking the
// events waits for nothing.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace pellidor::test {

class FileEvents {
public:
    struct Event {
        std::uint32_t mask;
        QByteArray name; // of the entry in a watched folder; empty for the file itself
    };

    FileEvents(const QString& path, std::uint32_t mask) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask) >= 0;
    }
    ~FileEvents()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool watching() const { return watching_; }

    // The events since the last call. (Events alike in a row, not yet
    // taken, are reported as one.)
    QList<Event> take() const
    {
        QList<Event> events;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The name ends at its first zero.
                events.append({event->mask, event->len ? QByteArray(event->name) : QByteArray()});
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    int fd_;
    bool watching_ = false;
};

} // namespace pellidor::test
