// Steps of the CAD wrapper's members that go on after a failure: a failing
// step leaves its error pending until a check looks at it, and the next step
// runs all the same.
#pragma once

#include "runerror.h"

#include <optional>

namespace pellidor {

class ResumeNext {
public:
    template <class Step>
    void step(Step&& s)
    {
        try {
            s();
        } catch (const RunError& error) {
            pending_ = error;
        }
    }
    bool failed() const { return pending_.has_value(); }
    const RunError& error() const { return *pending_; }
    void clear() { pending_.reset(); }

private:
    std::optional<RunError> pending_;
};

} // namespace pellidor
