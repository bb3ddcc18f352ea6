// Whole files in tests: read a file's bytes, write the bytes a test needs
// (its folder made first), an empty file or a stand-in program.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace pellidor::test {

// The file's bytes; "<unreadable>" when it cannot be opened, so that a
// missing file never passes for an empty one.
inline QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Makes the file hold exactly these bytes; a failure fails the test.
inline void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// An empty file.
inline void touch(const QString& path)
{
    writeFileBytes(path, {});
}

// A shell script the tests start in place of another program.
inline void writeScript(const QString& path, const QByteArray& body)
{
    writeFileBytes(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace pellidor::test
