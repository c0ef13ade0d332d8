// Floating-point errors of the numeric code and the guard that turns the processor's sticky
// exception flags into them. Header-only, standard library only, so the engine can use it.
#pragma once

#include <cfenv>
#include <stdexcept>

#include <xmmintrin.h>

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

// The flags of the three errors; underflow and inexact are not errors.
inline constexpr int FloatErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Gives a computation the default floating-point environment (every exception masked, round to
// nearest, extended precision on the x87 unit) with clear error flags, and leaves the caller's
// environment as it was found when it goes out of scope.
//
// Saving and loading the whole x87 environment (fnstenv/fldenv) costs about as much as the rest
// of a point's transformation, so the usual case takes a shorter road: when the caller's control
// settings are the default ones, the computation runs as it is, and at the end every flag is
// cleared and the caller's flags are put back in the SSE status register, where fetestexcept sees
// them as before. A caller's raised error flag does not leave that road (Qt leaves the invalid
// flag raised in a window's threads): it is lowered first, with fnclex and the SSE status
// register, so that it cannot pass for an error of the computation. Other control settings
// (precision, rounding, unmasked exceptions) are saved and restored whole.
class TFloatGuard {
public:
    TFloatGuard() noexcept {
        unsigned short control = 0;
        asm volatile("fnstcw %0" : "=m"(control)::"memory");
        const unsigned sse = _mm_getcsr();
        const int callerFlags = std::fetestexcept(FE_ALL_EXCEPT);
        m_fast = (control & X87DefaultMask) == X87Default && (sse & SseDefaultMask) == SseDefault;
        if (m_fast) {
            m_callerFlags = static_cast<unsigned>(callerFlags);
            if ((callerFlags & FloatErrorFlags) != 0) {
                asm volatile("fnclex" ::: "memory");
                _mm_setcsr(sse & ~SseFlagBits);
            }
        } else {
            fegetenv(&m_saved);
            fesetenv(FE_DFL_ENV);
        }
    }
    ~TFloatGuard() {
        if (m_fast) {
            asm volatile("fnclex" ::: "memory");
            _mm_setcsr((_mm_getcsr() & ~SseFlagBits) | (m_callerFlags & SseFlagBits));
        } else {
            fesetenv(&m_saved);
        }
    }
    TFloatGuard(const TFloatGuard&) = delete;
    TFloatGuard& operator=(const TFloatGuard&) = delete;

private:
    // x87 control word: the six exception masks set, precision control 11 (64-bit significand),
    // rounding control 00 (to nearest).
    static constexpr unsigned short X87DefaultMask = 0x0F3F;
    static constexpr unsigned short X87Default = 0x033F;
    // MXCSR: the six exception masks set (bits 7-12), rounding 00 (bits 13-14).
    static constexpr unsigned SseDefaultMask = 0x7F80;
    static constexpr unsigned SseDefault = 0x1F80;
    // MXCSR flag bits 0-5 are the FE_* values of this architecture.
    static constexpr unsigned SseFlagBits = 0x3F;

    bool m_fast = false;
    unsigned m_callerFlags = 0;
    std::fenv_t m_saved{};
};

// Forces a value through memory. The compiler may not compute a checked operation after the
// flag test that follows (GCC moved an x87 division past fetestexcept at -O2), nor before the
// guard cleared the flags when the operand was read through here.
template <typename T> [[nodiscard]] inline T Settle(T value) noexcept {
    volatile T slot = value;
    return slot;
}

// True when an error flag is raised. Call it right after a Settle of every result it covers.
[[nodiscard]] inline bool FloatErrorRaised() noexcept {
    return std::fetestexcept(FloatErrorFlags) != 0;
}

// Lowers the error flags, leaving underflow and inexact as they are.
inline void ClearFloatErrors() noexcept {
    std::feclearexcept(FloatErrorFlags);
}

// Throws the error whose flag is raised: invalid operation, then division by zero, then
// overflow. Underflow and inexact pass silently. Call it right after a Settle of the result.
inline void RaiseFloatErrors() {
    const int raised = std::fetestexcept(FloatErrorFlags);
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
