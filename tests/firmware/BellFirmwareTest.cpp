// The bell's firmware run in the simulator against the sound model: for each image, the
// speaker pin's edges as the simulator host prints them are held against TimerSchedule. A note
// starts with a rising edge within one Timer0 count of the model's start, toggles at the
// model's frequency until it falls silent within one count of the model's sound end, silences
// carry no edge and leave the pin low, nothing happens after the melody, and the chip then
// sleeps in power-down.
#include "sound/RingerSound.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int64_t Count = 256;               // CPU cycles in a Timer0 count, at 1 MHz
constexpr int64_t MaxFirstNoteDelay = 10000; // cycles from the press to the melody's start
constexpr int64_t PressAt = 1000, Hold = 50000;

struct Edge {
    int64_t cycle;
    int level;
};

struct PinRecord {
    std::vector<Edge> edges;
    int64_t sleep = -1; // the cycle the chip went to sleep in power-down; -1: it did not
    int status = -1;
    std::string output;
};

// Runs the simulator host on an image with the given presses (microseconds: at, hold).
PinRecord Simulate(const RingerImage &image,
                   const std::vector<std::pair<int64_t, int64_t>> &presses = {{PressAt, Hold}}) {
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

// Checks the run against the model's schedule of the image; a failure names the note.
void ExpectPlaysAsTheModel(const RingerImage &image, const PinRecord &run,
                           int64_t pressAt = PressAt) {
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    ASSERT_GE(run.sleep, 0) << "the chip never slept in power-down";
    for (size_t k = 1; k < run.edges.size(); ++k)
        ASSERT_NE(run.edges[k].level, run.edges[k - 1].level) << "edge " << k;

    std::vector<sound::TimedNote> sounding;
    for (const sound::TimedNote &n : sound::TimerSchedule(image))
        if (n.pitch != 0 && n.end > n.start)
            sounding.push_back(n);
    if (sounding.empty()) {
        EXPECT_TRUE(run.edges.empty()) << run.edges.size() << " edges where nothing sounds";
        EXPECT_LE(run.sleep, pressAt + Hold + 2 * MaxFirstNoteDelay);
        return;
    }
    ASSERT_FALSE(run.edges.empty()) << "no sound at all";
    // The melody's start on the chip: its first rising edge is the first sounding note's start.
    ASSERT_EQ(run.edges[0].level, 1);
    const int64_t t0 = run.edges[0].cycle - sounding[0].start * Count;
    EXPECT_GE(t0, pressAt);
    EXPECT_LE(t0, pressAt + MaxFirstNoteDelay) << "the first note comes too late after the press";

    const auto &edges = run.edges;
    size_t i = 0; // the next edge not yet accounted for
    for (size_t k = 0; k < sounding.size(); ++k) {
        const sound::TimedNote &n = sounding[k];
        const int64_t start = t0 + n.start * Count, soundEnd = t0 + n.soundEnd * Count;
        const int64_t next =
            k + 1 < sounding.size() ? t0 + sounding[k + 1].start * Count : INT64_MAX / 2;
        const int64_t half = 8 * (int64_t(n.pitch) + 1); // cycles between toggles
        const std::string where = "pair " + std::to_string(n.pair + 1) + ", pitch " +
                                  std::to_string(n.pitch) + ", count " + std::to_string(n.start);
        // The note starts with a rising edge within a count of the model's start; nothing
        // before it since the last note fell silent.
        ASSERT_LT(i, edges.size()) << where << ": never starts";
        ASSERT_GE(edges[i].cycle, start - Count) << where << ": an edge in the silence before";
        ASSERT_EQ(edges[i].level, 1) << where;
        ASSERT_LE(std::abs(edges[i].cycle - start), Count) << where << ": starts off the count";
        // A square wave of the pitch up to a count before the sound's end. The first half
        // period may be a Timer1 count (8 cycles) short or long: its clock's prescaler runs on its
        // own. simavr prints an edge after the instruction it fell in, up to 4 cycles late.
        const size_t first = i;
        size_t j = i + 1;
        for (; j < edges.size() && edges[j].cycle <= soundEnd - Count; ++j) {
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
        EXPECT_GE(edges[j - 1].cycle + half, soundEnd - Count)
            << where << ": falls silent too early";
        // Around the sound's end: the last toggles and the fall that silences it, up to a count
        // after the model's end and before the next note's start.
        for (; j < edges.size() && edges[j].cycle <= soundEnd + Count &&
               !(edges[j].level == 1 && edges[j].cycle >= next - Count);
             ++j) {
            EXPECT_LE(edges[j].cycle - edges[j - 1].cycle, half + 4) << where;
        }
        EXPECT_EQ(edges[j - 1].level, 0) << where << ": the pin stays high after the sound";
        i = j;
    }
    EXPECT_EQ(i, edges.size()) << "edges after the melody";
    // The chip sleeps after the melody's end (a pause at the end included), once the button
    // reads released.
    const int64_t length = sound::TimerSchedule(image).back().end * Count;
    EXPECT_GE(run.sleep, t0 + length);
    EXPECT_LE(run.sleep, std::max(t0 + length, pressAt + Hold) + MaxFirstNoteDelay);
}

TEST(BellFirmware, PlaysEachRuleAsTheModel) {
    std::vector<std::pair<int, int>> sixtyFour;
    for (int k = 0; k < 64; ++k)
        sixtyFour.push_back({2, 40 + 3 * k});
    std::vector<std::pair<int, int>> shortest;
    for (int k = 0; k < 40; ++k)
        shortest.push_back({1, k % 3 == 2 ? 0 : 20 + k});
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

} // namespace
