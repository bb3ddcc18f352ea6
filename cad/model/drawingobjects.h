// The building blocks of the drawing application's automation model: points
// as the model takes them, object references that raise "object not set"
// instead of crashing, the model's own run-time errors and the faults a test
// can make its members raise.
#pragma once

#include "runerror.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellidor {

struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

// A point handed to the drawing application: an array of Doubles with its own
// bounds, normally indexed 0 to 2 (x, y, z). An array without elements has no
// bounds; asking for them raises "Subscript out of range".
class PointArray {
public:
    PointArray() = default; // no elements
    PointArray(double x, double y, double z) : values_{x, y, z} {}
    static PointArray withBounds(int lowerBound, std::vector<double> values);

    bool empty() const { return values_.empty(); }
    int lowerBound() const;
    int upperBound() const;
    // Checked element access by the array's own index.
    double& operator[](int index);
    double operator[](int index) const;
    double& x() { return (*this)[0]; }
    double& y() { return (*this)[1]; }
    double& z() { return (*this)[2]; }
    double x() const { return (*this)[0]; }
    double y() const { return (*this)[1]; }
    double z() const { return (*this)[2]; }

    // The point of an array indexed 0 to 2 with finite values; anything else
    // is refused as the drawing application refuses it ("Invalid argument").
    Point3 point() const;

private:
    int lower_ = 0;
    std::vector<double> values_;
};

// The drawing application's own errors, as its automation members raise them.
enum class CadErr {
    CannotCreateObject, // no drawing application to connect to
    InvalidArgument,    // a non-finite value, a wrong point array, a height <= 0
    KeyNotFound,        // an unknown layer, style or linetype name
    ObjectErased,       // an object of a closed drawing
    BadSystemVariable,  // an unknown system variable or a value of the wrong kind
    DuplicateName,      // a selection set or dictionary name already taken
    BadDrawingFile,     // a drawing file that cannot be read
};
RunError cadError(CadErr error);
[[noreturn]] void raiseCad(CadErr error);

// Raises InvalidArgument unless value is finite.
double finiteArgument(double value);

// A reference to an object of the drawing application, as the automation
// clients hold them: it may hold no object ("Nothing"), and any use of an
// empty reference raises "Object variable or With block variable not set".
template <class T>
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::shared_ptr<T> object) : object_(std::move(object)) {}
    template <class U>
    ObjRef(const ObjRef<U>& other) : object_(other.shared())
    {
    }

    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    T& get() const
    {
        if (!object_)
            raise(ErrNo::ObjectNotSet);
        return *object_;
    }
    bool isNothing() const { return !object_; }
    explicit operator bool() const { return static_cast<bool>(object_); }
    const std::shared_ptr<T>& shared() const { return object_; }
    void reset() { object_.reset(); }

    friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.object_ == b.object_; }

private:
    std::shared_ptr<T> object_;
};

// Faults that a test makes the drawing application raise: the named member
// raises the given error on its next calls (after skipping some), so that
// the failure paths of its clients have real triggers.
class FaultPlan {
public:
    void fail(std::string member, RunError error, int times = 1, int skip = 0);
    void clear() { planned_.clear(); }
    // Called by every member that can fail; raises a fault that is due.
    void check(std::string_view member);

private:
    struct Fault {
        RunError error;
        int skip;
        int times;
    };
    std::map<std::string, Fault, std::less<>> planned_;
};

// Whether two names are one to a CAD program: equal but for the case of
// their ASCII letters.
bool sameName(std::string_view a, std::string_view b);
// A name a table record or a registered application may have: not empty,
// none of <>/\":;?*|,=`
bool isValidSymbolName(std::string_view name);

} // namespace pellidor
