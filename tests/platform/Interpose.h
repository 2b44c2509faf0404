// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the test-only libraries that stand in for C library calls under LD_PRELOAD: the C
// library's own function behind a name, looked up once, and the mark of an exported stand-in.
#include <dlfcn.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

template <typename F> F NextFunction(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

#define REAL(type, name)                                                                           \
    ([] {                                                                                          \
        static const type real = NextFunction<type>(name);                                         \
        return real;                                                                               \
    }())
