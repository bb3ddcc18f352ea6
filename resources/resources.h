// Built-in data items of the program, loaded by number.
#pragma once

#include <QByteArray>

#include <optional>

namespace pellidor::resources {

// The bytes of a built-in data item; empty when there is none of that number.
QByteArray customData(int number);

// The same, telling a missing item (nullopt) from an empty one.
std::optional<QByteArray> findCustomData(int number);

} // namespace pellidor::resources
