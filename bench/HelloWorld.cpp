// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of bench/measure-image.sh: what any C++ program pays to start, write a line to
// standard output and end.
#include <iostream>

int main() {
    std::cout << "hello, world\n";
}
