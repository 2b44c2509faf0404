// SPDX-License-Identifier: GPL-3.0-or-later
// The bell's firmware run in the simulator against the sound model: for each image, the
// speaker pin's edges as the simulator host prints them are held against TimerSchedule. The
// melody's time is anchored on the press: its first count comes a fixed 28 counts after it, and
// every note starts with a rising edge and falls silent within a short latency after its own
// count (less than a count, so a note one count late fails), toggling at the model's frequency in
// between; silences carry no edge and leave the pin low, nothing happens after the melody, and
// the chip then sleeps in power-down. The host models INT0's low-level interrupt as the chip has
// it, so a firmware that slept with the button still held would be seen ringing again.
#include "sound/RingerSound.h"
#include "tuning/CalibrationHex.h"
#include "tuning/TuningRounds.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int64_t Count = 256; // CPU cycles in a Timer0 count, at 1 MHz
// From the press to the melody's first count: the debounce's 20 counts and 8 for the setup.
constexpr int64_t MelodyStart = 28 * Count;
// From a note's count to its edge: waking from power-down and starting the clock after the
// press (about 50 cycles), then the timer's interrupt, the wait's return and the tone's start
// (about 120), and where the note before sounds to its very end, that note's silencing (about
// 40). Less than a count, so that a note a count late is seen.
constexpr int64_t Latency = 240;
// The debounce of a release, and the last reading's count: the chip sleeps within this after
// the button is released.
constexpr int64_t ReleaseDebounce = 21 * Count;
constexpr int64_t PressAt = 1000, Hold = 50000;
constexpr double TuningHz = 62500.0 / 71; // the tuning mode's A, pitch code 70

struct Edge {
    int64_t cycle;
    int level;
};

struct PinRecord {
    std::vector<Edge> edges;
    std::vector<int> osccal; // the values the program wrote to OSCCAL
    int64_t sleep = -1;      // the cycle the chip went to sleep in power-down; -1: it did not
    int status = -1;
    std::string output;
};

using Presses = std::vector<std::pair<int64_t, int64_t>>; // microseconds: at, hold

// Runs the simulator host on an image with the given presses and the host's other options.
PinRecord Simulate(const RingerImage &image, const Presses &presses = {{PressAt, Hold}},
                   const std::vector<std::string> &options = {}) {
    char path[] = "/tmp/zelvaro-bell-image.XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, image.data(), image.size()), ssize_t(image.size()));
    close(fd);

    std::vector<std::string> args{ZELVARO_BELL_SIM};
    for (const auto &[at, hold] : presses) {
        args.push_back("--press");
        args.push_back(std::to_string(at) + ":" + std::to_string(hold));
    }
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(ZELVARO_BELL_ELF);
    args.push_back(path);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    PinRecord run;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    unlink(path);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::istringstream lines(run.output);
    std::string word;
    while (lines >> word) {
        if (word == "edge") {
            Edge e;
            lines >> e.cycle >> e.level;
            run.edges.push_back(e);
        } else if (word == "osccal") {
            int64_t at = 0;
            int value = 0;
            lines >> at >> value;
            run.osccal.push_back(value);
        } else if (word == "sleep") {
            lines >> run.sleep;
        }
    }
    return run;
}

// An image from a header and (duration, pitch) pairs, the rest 0xFF.
RingerImage Raw(int divisor, int reload, const std::vector<std::pair<int, int>> &pairs) {
    RingerImage image;
    image.fill(0xFF);
    image[0] = uint8_t(divisor);
    image[1] = uint8_t(reload);
    size_t at = 2;
    for (const auto &[duration, pitch] : pairs) {
        image[at++] = uint8_t(duration);
        image[at++] = uint8_t(pitch);
    }
    return image;
}

std::vector<sound::TimedNote> Sounding(const RingerImage &image) {
    std::vector<sound::TimedNote> sounding;
    for (const sound::TimedNote &n : sound::TimerSchedule(image))
        if (n.pitch != 0 && n.end > n.start)
            sounding.push_back(n);
    return sounding;
}

// The cycle the melody pressed at pressAt ends at, by the model.
int64_t MelodyEnd(const RingerImage &image, int64_t pressAt) {
    const std::vector<sound::TimedNote> notes = sound::TimerSchedule(image);
    return pressAt + MelodyStart + (notes.empty() ? 0 : notes.back().end * Count);
}

// Checks the edges from index `from` on as one play of the image, its time anchored on the
// press at pressAt; returns the index of the first edge after it. A failure names the note.
size_t ExpectPlay(const RingerImage &image, const PinRecord &run, size_t from, int64_t pressAt) {
    const std::vector<sound::TimedNote> sounding = Sounding(image);
    const int64_t t0 = pressAt + MelodyStart;
    const auto &edges = run.edges;
    size_t i = from; // the next edge not yet accounted for
    for (size_t k = 0; k < sounding.size(); ++k) {
        const sound::TimedNote &n = sounding[k];
        const int64_t start = t0 + n.start * Count, soundEnd = t0 + n.soundEnd * Count;
        const int64_t next =
            k + 1 < sounding.size() ? t0 + sounding[k + 1].start * Count : INT64_MAX / 2;
        const int64_t half = 8 * (int64_t(n.pitch) + 1); // cycles between toggles
        const std::string where = "pair " + std::to_string(n.pair + 1) + ", pitch " +
                                  std::to_string(n.pitch) + ", count " + std::to_string(n.start);
        // The note starts with a rising edge within the latency after its count; nothing before
        // it since the last note fell silent.
        if (i >= edges.size()) {
            ADD_FAILURE() << where << ": never starts";
            return i;
        }
        EXPECT_EQ(edges[i].level, 1) << where;
        if (edges[i].cycle < start || edges[i].cycle > start + Latency) {
            ADD_FAILURE() << where << ": starts " << edges[i].cycle - start
                          << " cycles after its count, not within " << Latency;
            return i;
        }
        // A square wave of the pitch up to the sound's end. The first half period may be a
        // Timer1 count (8 cycles) short or long: its clock's prescaler runs on its own. simavr
        // prints an edge after the instruction it fell in, up to 4 cycles late.
        const size_t first = i;
        size_t j = i + 1;
        for (; j < edges.size() && edges[j].cycle <= soundEnd; ++j) {
            const int64_t interval = edges[j].cycle - edges[j - 1].cycle;
            EXPECT_NEAR(interval, half, j == first + 1 ? 8 + 4 : 4)
                << where << ": half period " << j - first;
        }
        if (j >= first + 3) {
            // The frequency over the whole run of edges: within 0.1 %, or a cycle of the half
            // period.
            const double measured =
                double(edges[j - 1].cycle - edges[first + 1].cycle) / double(j - 1 - (first + 1));
            EXPECT_NEAR(measured, double(half), std::max(1.0, 0.001 * double(half))) << where;
        }
        // Around the sound's end: the last toggles and the fall that silences it, within the
        // latency after the model's end and before the next note's start.
        for (; j < edges.size() && edges[j].cycle <= soundEnd + Latency &&
               !(edges[j].level == 1 && edges[j].cycle >= next);
             ++j)
            EXPECT_LE(edges[j].cycle - edges[j - 1].cycle, half + 4) << where;
        EXPECT_GE(edges[j - 1].cycle + half + 4, soundEnd) << where << ": falls silent too early";
        EXPECT_EQ(edges[j - 1].level, 0) << where << ": the pin stays high after the sound";
        i = j;
    }
    return i;
}

// Checks the whole run as plays of the image, one for each anchor (the press each is timed
// from), nothing else, and the chip asleep after the last play's end and the button's release
// at releasedAt.
void ExpectPlays(const RingerImage &image, const PinRecord &run,
                 const std::vector<int64_t> &anchors, int64_t releasedAt) {
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    ASSERT_GE(run.sleep, 0) << "the chip never slept in power-down";
    for (size_t k = 1; k < run.edges.size(); ++k)
        ASSERT_NE(run.edges[k].level, run.edges[k - 1].level) << "edge " << k;
    size_t i = 0;
    for (size_t k = 0; k < anchors.size(); ++k) {
        SCOPED_TRACE("play " + std::to_string(k + 1));
        i = ExpectPlay(image, run, i, anchors[k]);
    }
    EXPECT_EQ(i, run.edges.size()) << "edges after the melody";
    // The chip sleeps after the melody's end (a pause at the end included) and the button's
    // release.
    int64_t melodyEnd = 0;
    if (!anchors.empty())
        melodyEnd =
            sound::TimerSchedule(image).empty() ? anchors.back() : MelodyEnd(image, anchors.back());
    EXPECT_GE(run.sleep, melodyEnd);
    EXPECT_LE(run.sleep, std::max(melodyEnd, releasedAt + ReleaseDebounce) + Latency);
}

void ExpectPlaysAsTheModel(const RingerImage &image, const PinRecord &run) {
    ExpectPlays(image, run, {PressAt}, PressAt + Hold);
}

TEST(BellFirmware, PlaysEachRuleAsTheModel) {
    std::vector<std::pair<int, int>> sixtyFour;
    for (int k = 0; k < 64; ++k)
        sixtyFour.push_back({2, 40 + 3 * k});
    std::vector<std::pair<int, int>> shortest;
    for (int k = 0; k < 40; ++k)
        shortest.push_back({1, k % 3 == 2 ? 0 : 20 + k});
    std::vector<std::pair<int, int>> zeros{{4, 141}};
    zeros.insert(zeros.end(), 61, {0, 238});
    zeros.push_back({1, 118});
    RingerImage erased;
    erased.fill(0xFF);
    const struct {
        const char *name;
        RingerImage image;
    } rows[] = {
        {"a melody at tempo 125", Raw(1, 21, {{8, 238}, {4, 141}, {12, 118}, {2, 31}})},
        {"the first 0xFF ends it", Raw(1, 21, {{4, 141}, {0xFF, 141}, {8, 238}})},
        {"pair 63 is the last", Raw(1, 230, sixtyFour)},
        {"pitch 0 is a pause", Raw(2, 109, {{4, 141}, {4, 0}, {4, 141}, {2, 0}})},
        {"pitch 0xFF", Raw(1, 21, {{6, 0xFF}, {2, 1}})},
        {"the longest duration", Raw(1, 250, {{254, 60}, {254, 0}, {1, 60}})},
        {"the shortest durations, on the fastest header", Raw(1, 254, shortest)},
        {"a duration of 0 plays nothing", Raw(1, 21, {{4, 141}, {0, 238}, {4, 118}})},
        {"61 durations of 0 take no time", Raw(1, 21, zeros)},
        {"durations of 0 before the first note", Raw(1, 21, {{0, 238}, {0, 0}, {2, 141}})},
        {"the slowest header", Raw(255, 0, {{1, 141}})},
        {"the erased EEPROM", erased},
        {"the erased header before notes", Raw(0xFF, 0xFF, {{8, 141}})},
        {"a divisor of 0", Raw(0, 21, {{8, 141}})},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ExpectPlaysAsTheModel(r.image, Simulate(r.image));
    }
}

TEST(BellFirmware, PlaysRandomImagesAsTheModel) {
    std::mt19937 random(19);
    for (int round = 0; round < 24; ++round) {
        RingerImage image;
        image.fill(0xFF);
        image[0] = uint8_t(1 + random() % 6);
        image[1] = uint8_t(130 + random() % 125);
        const int64_t unit = int64_t(image[0]) * (255 - image[1]);
        // Up to 63 notes, but no more than 20 s of them.
        int64_t counts = 0;
        for (size_t at = 2; at < image.size() && counts < 80000; at += 2) {
            image[at] = uint8_t(random() % 40 == 0 ? 0 : 1 + random() % 48);
            image[at + 1] = uint8_t(random() % 6 == 0 ? 0 : random() % 256);
            counts += image[at] * unit;
        }
        if (random() % 4 == 0)
            image[2 + 2 * (random() % 63)] = 0xFF;
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectPlaysAsTheModel(image, Simulate(image));
    }
}

TEST(BellFirmware, ASecondPressDuringTheMelodyChangesNothing) {
    const RingerImage image = Raw(1, 21, {{8, 238}, {8, 0}, {8, 141}});
    const PinRecord once = Simulate(image);
    // Pressed again in the middle of the first note and in the pause, each time briefly.
    const PinRecord twice = Simulate(image, {{PressAt, Hold}, {300000, 20000}, {700000, 30000}});
    ExpectPlaysAsTheModel(image, twice);
    // The same edges. Each event of the button moves simavr's clock on by a cycle at most.
    ASSERT_EQ(twice.edges.size(), once.edges.size());
    for (size_t k = 0; k < once.edges.size(); ++k)
        ASSERT_NEAR(double(twice.edges[k].cycle), double(once.edges[k].cycle), 4) << "edge " << k;
    EXPECT_NEAR(double(twice.sleep), double(once.sleep), 4);
}

TEST(BellFirmware, AfterTheMelodyItSleepsAndThePressAfterPlaysAgain) {
    const RingerImage image = Raw(1, 21, {{4, 141}, {2, 238}});
    const PinRecord first = Simulate(image);
    ExpectPlaysAsTheModel(image, first);
    // The host stops at power-down after the last press; pressed again after that sleep, the
    // chip wakes and plays the melody once more, the same edges moved on by the time between the
    // presses (to within a count, the phase of Timer0's prescaler).
    const int64_t again = first.sleep + 100000;
    const PinRecord second = Simulate(image, {{PressAt, Hold}, {again, Hold}});
    ASSERT_EQ(second.status, 0);
    ASSERT_EQ(second.edges.size(), 2 * first.edges.size());
    const size_t n = first.edges.size();
    const int64_t shift = second.edges[n].cycle - first.edges[0].cycle;
    EXPECT_NEAR(double(shift), double(again - PressAt), double(Count));
    for (size_t k = 0; k < n; ++k) {
        ASSERT_EQ(second.edges[k].cycle, first.edges[k].cycle);
        ASSERT_NEAR(double(second.edges[n + k].cycle - shift), double(first.edges[k].cycle), 4)
            << "edge " << k;
    }
    EXPECT_GT(second.sleep, second.edges.back().cycle);
}

// The button's rules around the melody's end, each held against the plays it must give. The
// melody ends at End; a press that is on a count before it was pressed during the melody.
TEST(BellFirmware, TheButtonAroundTheMelodysEnd) {
    const RingerImage image = Raw(1, 21, {{8, 238}, {4, 141}});
    const int64_t end = MelodyEnd(image, PressAt);
    // From the end's count to the chip's sleep, where a press already on wakes it at once.
    const int64_t endReaction = Count / 2;
    const struct {
        const char *name;
        Presses presses;
        std::vector<int64_t> plays; // the anchor of each play
        int64_t released;           // when the chip can first read the button released
    } rows[] = {
        {"held past the end: once", {{PressAt, end + 300000}}, {PressAt}, end + 300000 + PressAt},
        // Released before the debounce's last reading, which the release's debounce follows.
        {"a 1 ms glitch: nothing", {{PressAt, 1000}}, {}, PressAt + 20 * Count},
        {"pressed again during the melody and held past its end: once",
         {{PressAt, Hold}, {end - 2 * Count, 300000}},
         {PressAt},
         end - 2 * Count + 300000},
        {"pressed again exactly at the end: again",
         {{PressAt, Hold}, {end, Hold}},
         {PressAt, end + endReaction},
         end + Hold},
        {"pressed again 2 ms after the end: again",
         {{PressAt, Hold}, {end + 2000, Hold}},
         {PressAt, end + 2000},
         end + 2000 + Hold},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ExpectPlays(image, Simulate(image, r.presses), r.plays, r.released);
    }
}

// The frequency of a steady tone over its edges, leaving out its first half period (the timer's
// prescaler) and the fall that silences it.
double ToneHz(const PinRecord &run) {
    const auto &edges = run.edges;
    const size_t last = edges.size() - 1;
    return 1e6 / 2 * double(last - 2) / double(edges[last - 1].cycle - edges[1].cycle);
}

// The tuning mode: the button held while the bell is powered up gives a steady 880.28 Hz from
// the debounce's end until the release has been read for the debounce (or for 20 s at most),
// and then the bell sleeps as usual.
TEST(BellFirmware, HeldAtPowerUpItPlaysTheTuningTone) {
    const RingerImage image = Raw(1, 21, {{8, 238}});
    // The first reading a count after the start-up code (about 300 cycles), then the debounce.
    const int64_t toneStart = 21 * Count + 300;
    const struct {
        int64_t hold;
        int64_t toneEnd; // the model's, from reset
    } rows[] = {
        {3000000, 3000000 + 20 * Count},
        {25000000, toneStart + 20000000},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE("held " + std::to_string(r.hold) + " µs");
        const PinRecord run = Simulate(image, {{0, r.hold}});
        ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
        ASSERT_GE(run.edges.size(), 4u);
        const auto &edges = run.edges;
        EXPECT_EQ(edges.front().level, 1);
        EXPECT_NEAR(double(edges.front().cycle), double(toneStart + Latency / 2), Latency / 2);
        // Toggles every 71 Timer1 counts (568 cycles) up to the fall that silences it.
        const size_t last = edges.size() - 1;
        for (size_t k = 2; k < last; ++k)
            ASSERT_NEAR(double(edges[k].cycle - edges[k - 1].cycle), 568, 4) << "edge " << k;
        EXPECT_LE(edges[last].cycle - edges[last - 1].cycle, 568 + 4);
        EXPECT_NEAR(ToneHz(run), TuningHz, TuningHz * 0.0005);
        EXPECT_EQ(edges[last].level, 0);
        EXPECT_NEAR(double(edges[last].cycle), double(r.toneEnd + Latency / 2),
                    Latency / 2 + Count);
        EXPECT_GE(run.sleep, std::max(edges[last].cycle, r.hold));
        EXPECT_LE(run.sleep, std::max(r.toneEnd, r.hold + ReleaseDebounce) + Latency);
    }
}

// The clock's division is the firmware's own: a chip with CKDIV8 unprogrammed (8 MHz at reset)
// plays as the factory's does.
TEST(BellFirmware, PlaysAlikeWithCkdiv8Unprogrammed) {
    const RingerImage image = Raw(1, 21, {{8, 238}, {4, 141}, {12, 118}, {2, 31}});
    ExpectPlaysAsTheModel(image, Simulate(image, {{PressAt, Hold}}, {"--no-ckdiv8"}));
}

// The calibration byte: loaded into OSCCAL at start when it is written, left alone erased.
TEST(BellFirmware, LoadsTheCalibrationByteUnlessErased) {
    const RingerImage image = Raw(1, 21, {{8, 238}});
    EXPECT_EQ(Simulate(image).osccal, std::vector<int>{});
    // A step at a time from the factory value (the host's 0x40 without an oscillator of its own).
    std::vector<int> steps;
    for (int v = 0x40 + 1; v <= 77; ++v)
        steps.push_back(v);
    EXPECT_EQ(Simulate(image, {{PressAt, Hold}}, {"--calibration", "77"}).osccal, steps);
    EXPECT_EQ(Simulate(image, {{PressAt, Hold}}, {"--calibration", "62"}).osccal,
              (std::vector<int>{63, 62}));
    const PinRecord erased = Simulate(image, {{PressAt, Hold}}, {"--calibration", "255"});
    EXPECT_EQ(erased.osccal, std::vector<int>{});
    ExpectPlaysAsTheModel(image, erased);
}

// The built HEX file carries the calibration byte where the tuning patches it, erased: a record
// of the file holds it, so the patch changes that record alone.
TEST(BellFirmware, TheHexHoldsAnErasedCalibrationByte) {
    std::ifstream file(ZELVARO_BELL_HEX, std::ios::binary);
    const std::string hex{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(hex.empty());
    EXPECT_EQ(tuning::CalibrationIn(hex), tuning::ErasedCalibration);
    const std::string patched = tuning::PatchCalibration(hex, 0x4D);
    EXPECT_EQ(std::count(patched.begin(), patched.end(), '\n'),
              std::count(hex.begin(), hex.end(), '\n'));
    EXPECT_EQ(tuning::CalibrationIn(patched), 0x4D);
}

// The tuning's rounds on simulated chips whose oscillators are off as the datasheet allows: the
// tuning tone heard, the calibration byte the rounds give loaded by the firmware into OSCCAL,
// which moves the oscillator, until the bell is within 10 cents of true pitch.
TEST(BellFirmware, TuningRoundsBringTheSimulatedChipInTune) {
    const RingerImage image = Raw(1, 21, {{8, 238}});
    const struct {
        double speed, step; // at the factory value, and a step's
        int factory;
    } chips[] = {
        {0.92, tuning::LeastStep, 0x30},
        {1.07, tuning::MostStep, 0x50},
        {0.95, 0.0045, 0x58},
        {1.003, tuning::AssumedStep, 0x40}, // in tune already
    };
    for (const auto &chip : chips) {
        const std::string oscillator = std::to_string(chip.speed) + ":" +
                                       std::to_string(chip.step) + ":" +
                                       std::to_string(chip.factory);
        SCOPED_TRACE("oscillator " + oscillator);
        tuning::TuningRounds rounds(uint8_t(chip.factory), tuning::ErasedCalibration);
        uint8_t written = tuning::ErasedCalibration;
        for (int heard = 0; heard < 3 && !rounds.InTune(); ++heard) {
            std::vector<std::string> options{"--oscillator", oscillator};
            if (written != tuning::ErasedCalibration)
                options.insert(options.end(), {"--calibration", std::to_string(written)});
            const PinRecord run = Simulate(image, {{0, 1000000}}, options);
            ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
            ASSERT_GE(run.edges.size(), 100u);
            if (written == tuning::ErasedCalibration)
                EXPECT_TRUE(run.osccal.empty());
            else
                EXPECT_EQ(run.osccal.back(), written);
            const tuning::Correction c = rounds.Heard(ToneHz(run));
            if (!rounds.InTune()) {
                written = c.calibration;
                rounds.Written(written);
            }
        }
        EXPECT_TRUE(rounds.InTune()) << rounds.Cents() << " cents";
    }
}

} // namespace
