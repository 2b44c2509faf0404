// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuning/CalibrationHex.h"

#include "platform/Translate.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tuning {

namespace {

using platform::Fill;
using platform::Translate;

enum : uint8_t { Data = 0, EndOfFile = 1, SegmentBase = 2, LinearBase = 4 };

struct Record {
    uint8_t type = 0;
    uint32_t address = 0; // the first data byte's, with the base records before it applied
    std::vector<uint8_t> data;
};

struct HexFile {
    std::vector<std::string> lines; // without their line ends
    std::string lineEnd = "\n";
    std::vector<Record> records; // one for each line; an empty line has type EndOfFile + 1
    size_t endOfFile = 0;        // the end-of-file record's line
};

[[noreturn]] void Malformed(size_t line, const char *what) {
    throw std::invalid_argument(
        Fill(Translate("tuning", "wiersz %1 pliku HEX: %2"), {std::to_string(line + 1), what}));
}

// The value of a hexadecimal digit, or -1.
int Nibble(char c) {
    static const std::string digits = "0123456789ABCDEF";
    const size_t at = digits.find(char(std::toupper(static_cast<unsigned char>(c))));
    return at == std::string::npos || c == 0 ? -1 : int(at);
}

HexFile Parse(const std::string &hex) {
    HexFile file;
    for (size_t start = 0; start < hex.size();) {
        size_t end = hex.find('\n', start);
        if (end == std::string::npos)
            end = hex.size();
        std::string line = hex.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            file.lineEnd = "\r\n";
        }
        file.lines.push_back(line);
        start = end + 1;
    }
    bool ended = false;
    uint32_t base = 0;
    for (size_t n = 0; n < file.lines.size(); ++n) {
        const std::string &line = file.lines[n];
        Record r;
        if (line.empty() || ended) {
            if (!line.empty())
                Malformed(n, Translate("tuning", "rekord po rekordzie końca pliku"));
            r.type = EndOfFile + 1;
            file.records.push_back(r);
            continue;
        }
        if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0)
            Malformed(n, Translate("tuning", "to nie rekord Intel HEX"));
        std::vector<uint8_t> bytes;
        for (size_t k = 1; k < line.size(); k += 2) {
            const int high = Nibble(line[k]), low = Nibble(line[k + 1]);
            if (high < 0 || low < 0)
                Malformed(n, Translate("tuning", "znak, który nie jest cyfrą szesnastkową"));
            bytes.push_back(uint8_t(high * 16 + low));
        }
        if (bytes.size() != size_t(bytes[0]) + 5)
            Malformed(n, Translate("tuning", "długość rekordu się nie zgadza"));
        uint8_t sum = 0;
        for (uint8_t b : bytes)
            sum = uint8_t(sum + b);
        if (sum != 0)
            Malformed(n, Translate("tuning", "zła suma kontrolna"));
        r.type = bytes[3];
        r.data.assign(bytes.begin() + 4, bytes.end() - 1);
        r.address = base + (uint32_t(bytes[1]) << 8 | bytes[2]);
        if (r.type == SegmentBase || r.type == LinearBase) {
            if (r.data.size() != 2)
                Malformed(n, Translate("tuning", "rekord adresu złej długości"));
            const uint32_t value = uint32_t(r.data[0]) << 8 | r.data[1];
            base = r.type == SegmentBase ? value << 4 : value << 16;
        } else if (r.type == EndOfFile) {
            ended = true;
            file.endOfFile = n;
        }
        file.records.push_back(r);
    }
    if (!ended)
        Malformed(file.lines.size(), Translate("tuning", "brak rekordu końca pliku"));
    return file;
}

// A data record's text: length, address, type, data and checksum, in capitals.
std::string RecordText(uint16_t address, const std::vector<uint8_t> &data) {
    std::vector<uint8_t> bytes{uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), Data};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    bytes.push_back(uint8_t(-sum));
    std::string text = ":";
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

// The record holding the calibration byte, or the records' count.
size_t Holding(const HexFile &file) {
    for (size_t n = 0; n < file.records.size(); ++n) {
        const Record &r = file.records[n];
        if (r.type == Data && r.address <= CalibrationAddress &&
            CalibrationAddress < r.address + r.data.size())
            return n;
    }
    return file.records.size();
}

} // namespace

std::string PatchCalibration(const std::string &hex, uint8_t value) {
    HexFile file = Parse(hex);
    const size_t n = Holding(file);
    if (n < file.records.size()) {
        Record &r = file.records[n];
        r.data[CalibrationAddress - r.address] = value;
        // The record's own address field, as it was written (its base record applies to it).
        const uint16_t field =
            uint16_t(Nibble(file.lines[n][3]) << 12 | Nibble(file.lines[n][4]) << 8 |
                     Nibble(file.lines[n][5]) << 4 | Nibble(file.lines[n][6]));
        file.lines[n] = RecordText(field, r.data);
    } else {
        // A base record before it would move the new record: the flash's first 64 KB are meant,
        // as where no base record was written at all.
        std::string record = RecordText(uint16_t(CalibrationAddress), {value});
        file.lines.insert(file.lines.begin() + long(file.endOfFile), {":020000040000FA", record});
    }
    std::string out;
    for (size_t k = 0; k < file.lines.size(); ++k) {
        out += file.lines[k];
        if (k + 1 < file.lines.size() || (!hex.empty() && hex.back() == '\n'))
            out += file.lineEnd;
    }
    return out;
}

uint8_t CalibrationIn(const std::string &hex) {
    const HexFile file = Parse(hex);
    const size_t n = Holding(file);
    if (n == file.records.size())
        return ErasedCalibration;
    const Record &r = file.records[n];
    return r.data[CalibrationAddress - r.address];
}

} // namespace tuning
