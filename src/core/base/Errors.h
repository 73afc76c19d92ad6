#pragma once

#include <stdexcept>
#include <string>

namespace kalvora {

// Base of the program's own errors; what() is the message shown to the user.
class EKalvoraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that does not convert to the number, flag or date it should hold.
class EConvertError : public EKalvoraError {
public:
    using EKalvoraError::EKalvoraError;
};

// A file that cannot be read, written or understood; the message names the path and the reason.
class EFileError : public EKalvoraError {
public:
    using EKalvoraError::EKalvoraError;
};

// A list already holds an entry under this key.
class EDuplicateKey : public EKalvoraError {
public:
    using EKalvoraError::EKalvoraError;
};

// A list holds no entry under this key.
class EKeyNotFound : public EKalvoraError {
public:
    using EKalvoraError::EKalvoraError;
};

// A division by zero in a calculation: a layer with a thickness but no conductivity, a U-valued
// material with U 0, a section with no resistance at all. The calculation reports it for the part.
class EZeroDivide : public EKalvoraError {
public:
    using EKalvoraError::EKalvoraError;
};

} // namespace kalvora
