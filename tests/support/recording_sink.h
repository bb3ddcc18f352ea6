// A message sink for tests without a window: records what would be shown.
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
