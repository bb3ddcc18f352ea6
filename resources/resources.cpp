// Built-in data items, embedded as Qt resources.
#include "resources.h"

#include <QFile>

namespace pellidor::resources {

std::optional<QByteArray> findCustomData(int number)
{
    QFile file(QStringLiteral(":/custom/%1.bin").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray customData(int number)
{
    return findCustomData(number).value_or(QByteArray());
}

} // namespace pellidor::resources
