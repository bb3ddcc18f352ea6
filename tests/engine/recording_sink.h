// A message sink for engine tests: records what the engine would show.
#pragma once

#include "messagesink.h"

#include <string>
#include <vector>

namespace pellidor::test {

class RecordingSink final : public MessageSink {
public:
    using MessageSink::show;
    MsgAnswer show(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons) override
    {
        shown.push_back({text, title, icon});
        return MsgAnswer::Ok;
    }
    struct Shown {
        std::string text, title;
        MsgIcon icon;
    };
    std::vector<Shown> shown;
};

} // namespace pellidor::test
