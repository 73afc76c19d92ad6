#pragma once

namespace kalvora {

// Every physical quantity is an extended real: 64-bit mantissa on x86-64, each operation rounded
// to nearest. Results are compared digit for digit with what that arithmetic gives, so the type is
// never narrowed to double inside a calculation.
using Extended = long double;

} // namespace kalvora
