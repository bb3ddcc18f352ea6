// Run-time errors of the program's procedures: one error type (number and
// description), checked arithmetic and array access that raise it, and the
// trap that turns a raised error into the error report and a neutral value.
#pragma once

#include "messagesink.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellidor {

// Error numbers: each kind of run-time error keeps one number, which the error
// report shows (" Err # 11 Discription : Division by zero") and a user can
// quote.
enum class ErrNo : int {
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    BadRecordLength = 59,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    ObjectNotSet = 91,
    InvalidPropertyValue = 380,
};

class RunError : public std::exception {
public:
    RunError(int number, std::string description);
    explicit RunError(ErrNo number);
    RunError(ErrNo number, std::string description);

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    int number_;
    std::string description_;
};

// The standard description of an error number.
std::string describeError(ErrNo number);

[[noreturn]] void raise(ErrNo number);

// Checked arithmetic: a result that is not a finite number raises the error
// that names its cause: a division by zero DivisionByZero (0 / 0 Overflow),
// a root of a negative number or any other result that is no number
// InvalidCall, a result too large Overflow.
double checkedDiv(double numerator, double denominator);
double checkedSqrt(double value);
// Raises Overflow (or, for NaN, an invalid call) unless value is finite.
double checkedValue(double value);

// Checked element access. at0: index counted from 0; at1: counted from 1.
template <class T>
T& at0(std::vector<T>& v, long long index)
{
    if (index < 0 || index >= static_cast<long long>(v.size()))
        raise(ErrNo::SubscriptOutOfRange);
    return v[static_cast<std::size_t>(index)];
}
template <class T>
const T& at0(const std::vector<T>& v, long long index)
{
    if (index < 0 || index >= static_cast<long long>(v.size()))
        raise(ErrNo::SubscriptOutOfRange);
    return v[static_cast<std::size_t>(index)];
}
template <class T>
T& at1(std::vector<T>& v, long long index)
{
    return at0(v, index - 1);
}
template <class T>
const T& at1(const std::vector<T>& v, long long index)
{
    return at0(v, index - 1);
}
// The same for fixed arrays (control arrays, element Index at [Index - 1]).
template <class T, std::size_t N>
T& at1(std::array<T, N>& a, long long index)
{
    if (index < 1 || index > static_cast<long long>(N))
        raise(ErrNo::SubscriptOutOfRange);
    return a[static_cast<std::size_t>(index - 1)];
}

// The error report: " Err # <number> Discription : <description>" with the
// critical icon under the given title.
std::string errorReportText(const RunError& error);
void showErrorReport(MessageSink& sink, const std::string& title, const RunError& error);

// Runs body(); when it raises a RunError, shows the error report under title
// and returns neutral instead. Memory that cannot be had (an allocation or a
// container too large) is reported as the error OutOfMemory.
template <class Body, class Result = std::invoke_result_t<Body>>
Result trap(MessageSink& sink, const std::string& title, Body&& body, Result neutral = Result{})
{
    try {
        return body();
    } catch (const RunError& error) {
        showErrorReport(sink, title, error);
    } catch (const std::bad_alloc&) {
        showErrorReport(sink, title, RunError(ErrNo::OutOfMemory));
    } catch (const std::length_error&) {
        showErrorReport(sink, title, RunError(ErrNo::OutOfMemory));
    }
    return neutral;
}

// The same for procedures without a result.
template <class Body>
bool trapVoid(MessageSink& sink, const std::string& title, Body&& body)
{
    return trap(sink, title, [&] { body(); return true; }, false);
}

} // namespace pellidor
