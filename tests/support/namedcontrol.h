// A window's control found by its objectName, as the tests drive the windows.
#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace pellidor::testsupport {

// The control of that name and type; a missing one ends the test with its name.
template <class Control>
Control* control(const QObject& window, const char* name)
{
    auto* found = window.findChild<Control*>(QString::fromUtf8(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

// Member of a control array, named "<name>_<index>" (index as the window counts
// its array: from 1 mostly, from 0 where the array does, as the editor's Edit menu).
template <class Control>
Control* control(const QObject& window, const char* name, int index)
{
    const std::string indexed = std::string(name) + '_' + std::to_string(index);
    return control<Control>(window, indexed.c_str());
}

} // namespace pellidor::testsupport
