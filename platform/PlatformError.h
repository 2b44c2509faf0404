// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors the platform raises. They end the running command and are shown in an error box
// by the one guard where a command starts; nothing else in the program throws.
#include <stdexcept>
#include <string>

namespace platform {

// Messages are UTF-8 Polish text, ready for the error box.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string &message) : std::runtime_error(message) {}
};

// Floating-point division by zero, invalid operation or overflow.
class ArithmeticError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The parallel port cannot be opened, claimed or driven.
class PortError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// A file cannot be opened, created, read or written, or its text cannot be converted.
class FileError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

} // namespace platform
