// Failures of a command: the error that ends it and the floating-point faults that stop it.
//
// A command is evaluated step by step. Every named quantity is rounded to 64 bits where it is
// stored (Store), and the floating-point status flags are tested there: an invalid operation,
// a division by zero or an overflow ends the command at that step with its message. Underflow
// and inexact results pass silently.
#pragma once

#include <stdexcept>
#include <string>

namespace geodesy {

// The error that ends a command. what() is the message without its final full stop; the
// window that shows it adds one.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kOverflow = "Floating point overflow";

namespace fp {

// Clears every floating-point status flag.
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

} // namespace fp
} // namespace geodesy
