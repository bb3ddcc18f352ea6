// The run-time error a call raises, for tests that expect one.
#pragma once

#include "runerror.h"

#include <optional>
#include <utility>

namespace pellidor::test {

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

// The number of the error the call raises; 0 when it raises none.
template <typename Body>
int errorOf(Body&& body)
{
    const std::optional<RunError> raised = raisedBy(std::forward<Body>(body));
    return raised ? raised->number() : 0;
}

} // namespace pellidor::test
