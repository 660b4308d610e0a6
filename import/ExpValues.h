#pragma once
// The value rules of mapping expressions. Every binary operator first settles on a common kind
// from the kinds of its operands, then computes in that kind:
//   Null with anything is Null; Empty takes the other operand's kind (two Empty stay Empty);
//   a date-time wins over everything but Null, currency over everything else; two texts stay
//   text; a text with a number is a floating number; a text with a Boolean is a Boolean;
//   whole numbers widen to 64 bits and to floating numbers as needed.
// Whole-number overflow widens a 32-bit result to 64 bits and raises EOverflow beyond that;
// a floating result that is not finite raises EOverflow; a zero divisor raises EZeroDivide.
// In whole-number contexts True counts as -1, so NOT works alike on Booleans and on bits.
#include <cstdint>
#include <string>

#include "rtl/FormatSettings.h"
#include "rtl/Variant.h"

namespace vz {

enum class ExpComparison { Equal, Less, Greater, LessEqual, GreaterEqual, NotEqual };

Variant ExpAdd(const Variant& a, const Variant& b, const TFormatSettings& fs);
Variant ExpSubtract(const Variant& a, const Variant& b, const TFormatSettings& fs);
Variant ExpMultiply(const Variant& a, const Variant& b, const TFormatSettings& fs);
// Always a floating number (Null with Null, Empty with Empty as for the others).
Variant ExpDivide(const Variant& a, const Variant& b, const TFormatSettings& fs);
// The power rule; a floating number.
Variant ExpPower(const Variant& a, const Variant& b, const TFormatSettings& fs);
// A Boolean. Null equals only Null and orders below every other value; texts compare by
// character codes, with case.
Variant ExpCompare(const Variant& a, const Variant& b, ExpComparison how,
                   const TFormatSettings& fs);
// Logical on Booleans (and texts read as Booleans), bitwise on numbers.
Variant ExpAnd(const Variant& a, const Variant& b, const TFormatSettings& fs);
Variant ExpOr(const Variant& a, const Variant& b, const TFormatSettings& fs);
Variant ExpNot(const Variant& a, const TFormatSettings& fs);
Variant ExpNegate(const Variant& a, const TFormatSettings& fs);
// The factorial of the operand rounded half to even, as a whole number; 0! is 1. Raises
// EConvertError for a negative operand and EOverflow past the largest 64-bit result (20!).
Variant ExpFactorial(const Variant& a, const TFormatSettings& fs);

// base raised to exponent: exponent 0 gives 1, a whole exponent is computed exactly by repeated
// squaring, any other through logarithms. Raises EZeroDivide for 0 to a negative power and
// EInvalidOperation for a negative base with a fractional exponent.
double ExpPowerOf(double base, double exponent);

// Rounds half to the even neighbour.
double RoundHalfEven(double value);

// Readers of function arguments. Null raises EConvertError (except for ExpReadText with
// `nullAsEmpty`); Empty reads as empty text, 0 or False; text is read with `fs`.
std::string ExpReadText(const Variant& value, const TFormatSettings& fs, bool nullAsEmpty = false);
double ExpReadNumber(const Variant& value, const TFormatSettings& fs);
// A 32-bit whole number; fractions are rounded half to even; EOverflow outside the range.
int32_t ExpReadWhole(const Variant& value, const TFormatSettings& fs);
bool ExpReadBool(const Variant& value, const TFormatSettings& fs);

// A whole number result: 32-bit when it fits, else 64-bit.
Variant ExpWhole(int64_t value);

}  // namespace vz
