// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// A fixed-length byte buffer that owns its bytes. Never copied: the ringer image and the
// compiler's scratch copy each have exactly one owner.
class TBuffer {
public:
    uint32_t Length;
    uint8_t *Bytes;

    // The bytes are left uninitialised; every user fills or writes them first.
    explicit TBuffer(uint32_t length);
    ~TBuffer();
    TBuffer(const TBuffer &) = delete;
    TBuffer &operator=(const TBuffer &) = delete;

    void Fill(uint8_t value);
    // An index at or past Length gives byte 0, so no access can leave the array. An empty
    // buffer has no byte 0: it gives a spare byte that reads 0 and forgets what is written.
    uint8_t &Item(uint32_t index);
    // Byte 0 for bulk copying; nullptr for an empty buffer.
    uint8_t *Data();
};
