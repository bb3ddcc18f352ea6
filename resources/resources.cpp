// Built-in data items, embedded as Qt resources.
#include "resources.h"

#include <QFile>

namespace pellidor::resources {

QByteArray customData(int number)
{
    QFile file(QStringLiteral(":/custom/%1.bin").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace pellidor::resources
