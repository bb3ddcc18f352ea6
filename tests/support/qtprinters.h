// How failed expectations show Qt's texts: as the text itself, not as a list
// of 2-byte objects. tests/CMakeLists.txt puts it before every file of each
// test program that links Qt, so that a program prints these types one way.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
