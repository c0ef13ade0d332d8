// Floating-point errors of the numeric code and the guard that turns the processor's sticky
// exception flags into them. Header-only, standard library only, so the engine can use it.
#pragma once

#include <cfenv>
#include <stdexcept>

namespace geodatum {

// Base of the three floating-point errors; what() is the platform's English message.
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Saves the caller's floating-point environment, starts with clear flags and all exceptions
// masked, and puts the caller's environment back (flags included) when it goes out of scope.
class TFloatGuard {
public:
    TFloatGuard() noexcept { feholdexcept(&m_saved); }
    ~TFloatGuard() { fesetenv(&m_saved); }
    TFloatGuard(const TFloatGuard&) = delete;
    TFloatGuard& operator=(const TFloatGuard&) = delete;

private:
    std::fenv_t m_saved;
};

// Forces a value through memory. The compiler may not compute a checked operation after the
// flag test that follows (GCC moved an x87 division past fetestexcept at -O2), nor before the
// guard cleared the flags when the operand was read through here.
template <typename T> [[nodiscard]] inline T Settle(T value) noexcept {
    volatile T slot = value;
    return slot;
}

// Throws the error whose flag is raised: invalid operation, then division by zero, then
// overflow. Underflow and inexact pass silently. Call it right after a Settle of the result.
inline void RaiseFloatErrors() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) {
        return;
    }
    if ((raised & FE_INVALID) != 0) {
        throw EInvalidOp();
    }
    if ((raised & FE_DIVBYZERO) != 0) {
        throw EZeroDivide();
    }
    throw EOverflow();
}

// The value, once in memory, with any error it raised thrown.
template <typename T> [[nodiscard]] inline T Checked(T value) {
    const T settled = Settle(value);
    RaiseFloatErrors();
    return settled;
}

} // namespace geodatum
