// An environment variable set or removed for one test and given back its
// value afterwards.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pellidor::test {

class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
    }
    ~ScopedEnv()
    {
        if (saved_)
            qputenv(name_, *saved_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const QString& value) { qputenv(name_, value.toUtf8()); }
    void unset() { qunsetenv(name_); }

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

} // namespace pellidor::test
