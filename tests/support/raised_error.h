// The run-time error a call raises, for tests that expect one.
#pragma once

#include "runerror.h"

#include <optional>

namespace pellidor::test {

// The number of the error the call raises; 0 when it raises none.
template <typename Body>
int errorOf(Body&& body)
{
    try {
        body();
    } catch (const RunError& error) {
        return error.number();
    }
    return 0;
}

// The error the call raises; none when it raises none.
template <typename Body>
std::optional<RunError> raisedBy(Body&& body)
{
    try {
        body();
    } catch (const RunError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace pellidor::test
