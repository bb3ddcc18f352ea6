// Build tool: turns the readable steel grade table (UTF-8, one grade a line)
// into the program's built-in bytes: Windows-1251 text, each line ended by
// CR LF, followed by three zero bytes.
#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: steeltable_bytes <table.txt> <out.bin>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "steeltable_bytes: cannot read %s\n", argv[1]);
        return 1;
    }
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const QString text = fromUtf8(in.readAll());
    QStringEncoder toCp1251("windows-1251");
    if (fromUtf8.hasError() || !toCp1251.isValid()) {
        std::fprintf(stderr, "steeltable_bytes: bad text or no Windows-1251 codec\n");
        return 1;
    }

    QByteArray bytes;
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        bytes += toCp1251(line);
        bytes += "\r\n";
    }
    if (toCp1251.hasError()) {
        std::fprintf(stderr, "steeltable_bytes: text outside Windows-1251\n");
        return 1;
    }
    bytes += QByteArray(3, '\0');

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        std::fprintf(stderr, "steeltable_bytes: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
