// SPDX-License-Identifier: GPL-3.0-or-later
// Listens to a sound server's source (a null sink's monitor) and prints when the first sound
// came, for bench/measure-play.sh: "ready" once it listens, then the wall-clock time of the
// first sample that is not silent, in seconds since the epoch (the clock of bash's
// EPOCHREALTIME), or "none" after 10 s of silence.
//
//   bench_first_sound SOURCE
#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_first_sound SOURCE\n");
        return 2;
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 1};
    // Two milliseconds a read: the time is known to that much.
    constexpr int Chunk = 88;
    pa_buffer_attr buffer{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), Chunk * 2};
    int error = 0;
    pa_simple *in = pa_simple_new(nullptr, "bench_first_sound", PA_STREAM_RECORD, argv[1],
                                  "first sound", &spec, nullptr, &buffer, &error);
    if (!in) {
        std::fprintf(stderr, "bench_first_sound: %s\n", pa_strerror(error));
        return 1;
    }
    // What the source held before listening began is not the sound waited for.
    pa_simple_flush(in, &error);
    std::printf("ready\n");
    std::fflush(stdout);
    int16_t samples[Chunk];
    for (int k = 0; k < 10 * 44100 / Chunk; ++k) {
        if (pa_simple_read(in, samples, sizeof samples, &error) < 0)
            break;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        for (int i = 0; i < Chunk; ++i) {
            if (samples[i] != 0) {
                // The sample came (Chunk - i) samples before the read returned.
                const double at =
                    double(now.tv_sec) + double(now.tv_nsec) / 1e9 - double(Chunk - i) / 44100;
                std::printf("%.6f\n", at);
                pa_simple_free(in);
                return 0;
            }
        }
    }
    std::printf("none\n");
    pa_simple_free(in);
    return 0;
}
