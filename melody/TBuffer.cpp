// SPDX-License-Identifier: GPL-3.0-or-later
#include "melody/TBuffer.h"

#include <cstring>

TBuffer::TBuffer(uint32_t length)
    : Length(length), Bytes(length > 0 ? new uint8_t[length] : nullptr) {}

TBuffer::~TBuffer() {
    if (Length > 0) {
        delete[] Bytes;
        Bytes = nullptr;
        Length = 0;
    }
}

void TBuffer::Fill(uint8_t value) {
    if (Length > 0)
        std::memset(Bytes, value, Length);
}

uint8_t &TBuffer::Item(uint32_t index) {
    if (Length == 0) {
        static thread_local uint8_t spare;
        spare = 0;
        return spare;
    }
    return Bytes[index < Length ? index : 0];
}

uint8_t *TBuffer::Data() {
    return Bytes;
}
