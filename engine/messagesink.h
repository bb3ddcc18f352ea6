// How the engine (and everything under the windows) tells the user something:
// a message text, a title and an icon, handed to whoever shows it.
#pragma once

#include "programversion.h"

#include <string>

namespace pellidor {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Buttons of a message box and its answers, each with a fixed number of its
// own.
enum class MsgButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Title of boxes that carry none of their own.
inline constexpr const char* kApplicationTitle = "Norvex_calculation";

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer show(const std::string& text, const std::string& title, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
    MsgAnswer show(const std::string& text, MsgIcon icon = MsgIcon::None)
    {
        return show(text, kApplicationTitle, icon);
    }
};

// A sink that shows nothing: for callers that must stay silent.
class SilentSink final : public MessageSink {
public:
    using MessageSink::show;
    MsgAnswer show(const std::string&, const std::string&, MsgIcon, MsgButtons) override
    {
        return MsgAnswer::Ok;
    }
};

} // namespace pellidor
