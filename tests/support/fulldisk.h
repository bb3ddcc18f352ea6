// A small file system that the test fills to the brim before a save: a real
// tmpfs where the machine lets the test mount one, otherwise the save's own
// injected "no space left" in the same place, which the run then lists with
// its skips (skiplist.h).
#pragma once

#include "savefile.h"
#include "skiplist.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>

namespace pellidor {

class FullDisk {
public:
    explicit FullDisk(int kilobytes = 64)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                           options.constData()) == 0;
        mountError_ = mounted_ ? 0 : errno;
    }
    ~FullDisk()
    {
        setSaveFaultForTests(SaveFault::None);
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + u'/' + name; }
    bool real() const { return mounted_; }

    // Fills the rest of the disk, leaving about `leaveFree` bytes (whole
    // pages) for a save to begin and then run out.
    void fill(qint64 leaveFree = 0)
    {
        if (!mounted_) {
            test::noteStandIn("no tmpfs could be mounted (" + std::string(std::strerror(mountError_)) +
                              "); the save's injected \"no space left\" stood in for a full disk");
            setSaveFaultForTests(SaveFault::DiskFull);
            return;
        }
        QFile filler(file(QStringLiteral(".filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.resize(qMax<qint64>(0, filler.size() - leaveFree));
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    int mountError_ = 0;
};

} // namespace pellidor
