// Points, object references, errors and planned faults of the drawing model.
#include "drawingobjects.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace pellidor {

// Builds an array with any lower bound. For example, withBounds(1, {a, b, c}) is indexed 1 to 3,
// so point() refuses it.
PointArray PointArray::withBounds(int lowerBound, std::vector<double> values)
{
    PointArray array;
    array.lower_ = lowerBound;
    array.values_ = std::move(values);
    return array;
}

int PointArray::lowerBound() const
{
    // An array with no elements has no bounds, so it raises "Subscript out of range". upperBound
    // raises the same way, because it calls this first.
    if (values_.empty())
        raise(ErrNo::SubscriptOutOfRange);
    return lower_;
}

int PointArray::upperBound() const
{
    // For lower bound 1 and three values, the result is 1 + 3 - 1 = 3.
    return lowerBound() + static_cast<int>(values_.size()) - 1;
}

double& PointArray::operator[](int index)
{
    // Turns the array's own index into a zero-based offset. The subtraction is done in long long
    // so that extreme indices and bounds cannot overflow int.
    return at0(values_, static_cast<long long>(index) - lower_);
}

double PointArray::operator[](int index) const
{
    return at0(values_, static_cast<long long>(index) - lower_);
}

Point3 PointArray::point() const
{
    // Only exactly three values at lower bound 0 are accepted, so the array from withBounds(1, {a,
    // b, c}) raises Invalid argument.
    if (values_.size() != 3 || lower_ != 0)
        raiseCad(CadErr::InvalidArgument);
    // A NaN or infinite coordinate also raises Invalid argument.
    return {finiteArgument(values_[0]), finiteArgument(values_[1]), finiteArgument(values_[2])};
}

namespace {

struct CadErrorText {
    CadErr error;
    int number;
    const char* description;
};

constexpr std::array kCadErrors{
    CadErrorText{CadErr::CannotCreateObject, 429, "ActiveX component can't create object"},
    CadErrorText{CadErr::InvalidArgument, -2147024809, "Invalid argument"},
    CadErrorText{CadErr::KeyNotFound, -2145386476, "Key not found"},
    CadErrorText{CadErr::ObjectErased, -2145386420, "Object was erased"},
    CadErrorText{CadErr::BadSystemVariable, -2145320825, "Error setting system variable"},
    CadErrorText{CadErr::DuplicateName, -2145386405, "Duplicate record name"},
    CadErrorText{CadErr::BadDrawingFile, -2145386390, "Drawing file is not valid"},
};

} // namespace

RunError cadError(CadErr error)
{
    // A linear search; an error without an entry falls back to "Invalid procedure call".
    for (const auto& entry : kCadErrors)
        if (entry.error == error)
            return RunError(entry.number, entry.description);
    return RunError(ErrNo::InvalidCall);
}

void raiseCad(CadErr error)
{
    throw cadError(error);
}

double finiteArgument(double value)
{
    if (!std::isfinite(value))
        raiseCad(CadErr::InvalidArgument);
    return value;
}

void FaultPlan::fail(std::string member, RunError error, int times, int skip)
{
    planned_.insert_or_assign(std::move(member), Fault{std::move(error), skip, times});
}

void FaultPlan::check(std::string_view member)
{
    const auto it = planned_.find(member);
    if (it == planned_.end())
        return;
    Fault& fault = it->second;
    // Skips count down before any raise. For fail("Add", e, 2, 1), the first call passes, the next
    // two raise e, and later calls pass.
    if (fault.skip > 0) {
        --fault.skip;
        return;
    }
    // The error is copied before erase destroys the entry. A plan made with times 0 or less still
    // raises once.
    RunError error = fault.error;
    if (--fault.times <= 0)
        planned_.erase(it);
    throw error;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool isValidSymbolName(std::string_view name)
{
    // An empty name is refused, and so is a name with any of the listed characters.
    return !name.empty() && name.find_first_of("<>/\\\":;?*|,=`") == std::string_view::npos;
}

} // namespace pellidor
