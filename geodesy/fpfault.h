// Failures of a command: the error that ends it and the floating-point faults that stop it.
//
// A command is evaluated step by step. Every named quantity is rounded to 64 bits where it is
// stored (Store), and the floating-point status flags are tested there: an invalid operation,
// a division by zero or an overflow ends the command at that step with its message. Underflow
// and inexact results pass silently.
#pragma once

#include <cfenv>
#include <stdexcept>
#include <string>

namespace geodesy {

// The error that ends a command. what() is the message without its final full stop, so that
// it can be built into a longer one; Sentence gives it with the stop, as a window's box and a
// list's error column show it.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    explicit CommandError(const char* message) : std::runtime_error(message), message_(message) {}
    // The whole message, with any NUL byte a quoted text holds (what() ends at the first).
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

inline std::string Sentence(const CommandError& error) {
    return error.message() + '.';
}

inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kOverflow = "Floating point overflow";

namespace fp {

// Clears the floating-point status flags when a fault (invalid, division by zero, overflow) is
// among them; underflow and inexact, which never fail anything, may stay.
void Clear();

// Throws the CommandError of the first fault among the raised flags, if any. A division by zero
// or an overflow produces an infinity whose later use is an invalid operation, so when several
// flags are up, division by zero and overflow are taken to have come first.
void Check();

// Rounds an 80-bit value to the 64-bit quantity it is stored as, then checks the flags (an
// overflow of the store itself included). The value is taken through an opaque call so that
// the rounding happens before the flags are read.
double Store(long double v);

// Truncation toward zero of a value that must fit a 64-bit integer; larger values (and NaN) are
// an invalid operation. The result is a floating-point number.
long double Int(long double v);

// Whether an invalid operation, a division by zero or an overflow has been raised and not yet
// cleared. Cheap: it reads the x87 and SSE status words in place.
inline bool Faulted() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned short x87;
    unsigned int sse;
    __asm__ volatile("fnstsw %0" : "=am"(x87)::"memory");
    __asm__ volatile("stmxcsr %0" : "=m"(sse)::"memory");
    return ((x87 | sse) & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) != 0;
#else
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
#endif
}

// Keeps the fault flags as they are while it lives: the faults raised in its scope (by a
// library's call, by parsing a text) are dropped, however the scope ends; underflow and inexact
// may stay. When no fault is raised on entry, the common case and the cheap one (two status
// reads), clearing the faults raised since puts the flags back; otherwise the whole environment
// is held and put back, which costs several times more.
class KeepFlags {
public:
    KeepFlags() : clean_(!Faulted()) {
        if (!clean_)
            std::feholdexcept(&env_);
    }
    ~KeepFlags() {
        if (!clean_)
            std::fesetenv(&env_);
        else if (Faulted())
            std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    KeepFlags(const KeepFlags&) = delete;
    KeepFlags& operator=(const KeepFlags&) = delete;

private:
    bool clean_;
    std::fenv_t env_;
};

// Runs a library's call keeping the flags (KeepFlags): whatever it raises on the way is dropped,
// and its results are checked instead.
template <class Call> decltype(auto) Quietly(const Call& call) {
    const KeepFlags keep;
    return call();
}

// How a computation stores its named quantities. Both round to 64 bits in the same place, so
// they give the same numbers; they differ in when the flags are tested.
//
// Checked tests them at every stored quantity, so the first failing step throws its message.
struct Checked {
    static double Store(long double v) { return fp::Store(v); }
};

// Deferred only rounds; Evaluate tests the flags once, at the end.
struct Deferred {
    static double Store(long double v) { return static_cast<double>(v); }
};

// The checked run, kept out of line: inlined next to the deferred run, the compiler could reuse
// the numbers of that run instead of computing them again, and the faults with them would not be
// raised again.
template <class Compute> [[gnu::noinline]] auto EvaluateChecked(const Compute& compute) {
    return compute(Checked{});
}

// Runs compute(policy), a computation written once for either policy: first with Deferred, and
// only when that raised a fault, once more from the same flags with Checked, which stops at the
// first failing step with that step's message. A computation that starts with a fault already
// raised runs Checked at once, as it would have failed at its first stored quantity.
template <class Compute> auto Evaluate(const Compute& compute) {
    if (!Faulted()) {
        try {
            auto result = compute(Deferred{});
            // The result is complete in memory before the flags are read.
            __asm__ volatile("" : : "m"(result) : "memory");
            if (!Faulted())
                return result;
        } catch (const CommandError&) {
            if (!Faulted())
                throw; // a failure of its own (a footpoint that does not settle), not a fault
        }
        // Every fault raised came from the first run: the flags were clear of them before it.
        std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    return EvaluateChecked(compute);
}

} // namespace fp
} // namespace geodesy
