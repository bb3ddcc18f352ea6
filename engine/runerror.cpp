// Run-time error type, checked helpers and the error report.
#include "runerror.h"

#include <array>
#include <utility>

namespace pellidor {

namespace {

struct ErrorText {
    ErrNo number;
    const char* description;
};

constexpr std::array kErrorTexts{
    ErrorText{ErrNo::InvalidCall, "Invalid procedure call or argument"},
    ErrorText{ErrNo::Overflow, "Overflow"},
    ErrorText{ErrNo::OutOfMemory, "Out of memory"},
    ErrorText{ErrNo::SubscriptOutOfRange, "Subscript out of range"},
    ErrorText{ErrNo::DivisionByZero, "Division by zero"},
    ErrorText{ErrNo::TypeMismatch, "Type mismatch"},
    ErrorText{ErrNo::FileNotFound, "File not found"},
    ErrorText{ErrNo::FileAlreadyOpen, "File already open"},
    ErrorText{ErrNo::DeviceIOError, "Device I/O error"},
    ErrorText{ErrNo::BadRecordLength, "Bad record length"},
    ErrorText{ErrNo::PermissionDenied, "Permission denied"},
    ErrorText{ErrNo::PathFileAccessError, "Path/File access error"},
    ErrorText{ErrNo::ObjectNotSet, "Object variable or With block variable not set"},
    ErrorText{ErrNo::InvalidPropertyValue, "Invalid property value"},
};

} // namespace

std::string describeError(ErrNo number)
{
    for (const auto& entry : kErrorTexts)
        if (entry.number == number)
            return entry.description;
    return "Application-defined or object-defined error";
}

RunError::RunError(int number, std::string description)
    : number_(number), description_(std::move(description))
{
}

RunError::RunError(ErrNo number) : RunError(number, describeError(number)) {}

RunError::RunError(ErrNo number, std::string description)
    : RunError(static_cast<int>(number), std::move(description))
{
}

void raise(ErrNo number)
{
    throw RunError(number);
}

double checkedDiv(double numerator, double denominator)
{
    if (denominator == 0.0)
        raise(numerator == 0.0 ? ErrNo::Overflow : ErrNo::DivisionByZero);
    return checkedValue(numerator / denominator);
}

double checkedSqrt(double value)
{
    if (value < 0.0)
        raise(ErrNo::InvalidCall);
    return std::sqrt(value);
}

double checkedValue(double value)
{
    if (std::isnan(value))
        raise(ErrNo::InvalidCall);
    if (std::isinf(value))
        raise(ErrNo::Overflow);
    return value;
}

std::string errorReportText(const RunError& error)
{
    return " Err # " + std::to_string(error.number()) + " Discription : " + error.description();
}

void showErrorReport(MessageSink& sink, const std::string& title, const RunError& error)
{
    sink.show(errorReportText(error), title, MsgIcon::Critical);
}

} // namespace pellidor
