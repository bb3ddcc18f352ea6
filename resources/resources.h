// Built-in data items of the program, loaded by number.
#pragma once

#include <QByteArray>

namespace pellidor::resources {

// The bytes of a built-in data item; empty when there is none of that number.
QByteArray customData(int number);

} // namespace pellidor::resources
