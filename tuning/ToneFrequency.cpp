// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuning/ToneFrequency.h"

#include <algorithm>
#include <cmath>

namespace tuning {

namespace {

// The shortest stretch searched first, in seconds: long enough to part tones a few hertz apart,
// short enough that the first, widest search is quick.
constexpr double FirstStretch = 0.25;
// Candidates per main lobe of a stretch's Hann window (4 / T wide): the peak is never missed.
constexpr double StepsPerHertzSecond = 4;
// The recording, its mean taken away.
std::vector<double> Centred(const std::vector<int16_t> &samples) {
    double mean = 0;
    for (int16_t s : samples)
        mean += s;
    mean /= double(samples.size());
    std::vector<double> x(samples.size());
    for (size_t k = 0; k < samples.size(); ++k)
        x[k] = samples[k] - mean;
    return x;
}

// The first n / k samples through a Hann window, for k = 1 to the harmonics searched.
using Stretch = std::vector<std::vector<double>>;

constexpr double Pi = 3.14159265358979323846;

Stretch Windowed(const std::vector<double> &x, size_t n, int harmonics) {
    Stretch stretch;
    for (int k = 1; k <= harmonics; ++k) {
        const size_t m = n / size_t(k);
        const double toAngle = 2 * Pi / double(m);
        std::vector<double> w(m);
        for (size_t i = 0; i < m; ++i)
            w[i] = x[i] * (0.5 - 0.5 * std::cos(toAngle * double(i)));
        stretch.push_back(std::move(w));
    }
    return stretch;
}

// The squared amplitude of windowed samples at hz (Goertzel's recurrence, which takes any
// frequency, not only a transform's bins).
double Power(const std::vector<double> &w, double hz, int rate) {
    const double c = 2 * std::cos(2 * Pi * hz / rate);
    double s1 = 0, s2 = 0;
    for (double v : w) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // A sine of amplitude a gives (a n / 4)^2 through the window.
    const double n = double(w.size());
    return power * 16 / (n * n);
}

// A candidate's score: the power at it and at its harmonics, each harmonic k measured on n / k
// samples, so that every harmonic's peak is as wide, in the fundamental's hertz, as the
// fundamental's own.
double Score(const Stretch &stretch, double hz, const ToneSearch &search) {
    double score = 0;
    for (int k = 1; k <= int(stretch.size()) && k * hz < search.sampleRate / 2.0; ++k)
        score += Power(stretch[size_t(k - 1)], k * hz, search.sampleRate);
    return score;
}

struct Scan {
    std::vector<double> hz, score;
    std::vector<double> fundamental; // the power at the candidate itself
    size_t best = 0;
};

// The candidates from low to high, step apart, on the first n samples.
Scan ScanRange(const std::vector<double> &x, size_t n, double low, double high, double step,
               const ToneSearch &search) {
    const Stretch stretch = Windowed(x, n, std::max(1, search.harmonics));
    Scan scan;
    const size_t count = size_t((high - low) / step) + 1;
    for (size_t i = 0; i < count; ++i) {
        scan.hz.push_back(low + double(i) * step);
        const double hz = scan.hz.back();
        scan.score.push_back(Score(stretch, hz, search));
        scan.fundamental.push_back(Power(stretch[0], hz, search.sampleRate));
        if (scan.score.back() > scan.score[scan.best])
            scan.best = scan.score.size() - 1;
    }
    return scan;
}

} // namespace

std::optional<double> ToneFrequency(const std::vector<int16_t> &samples, const ToneSearch &search) {
    const size_t first = size_t(FirstStretch * search.sampleRate);
    if (samples.size() < size_t(search.sampleRate / 10) || search.lowHz <= 0 ||
        search.highHz <= search.lowHz || search.highHz >= search.sampleRate / 2.0)
        return std::nullopt;
    const std::vector<double> x = Centred(samples);
    size_t n = std::min(first, x.size());
    double seconds = double(n) / search.sampleRate;
    Scan scan =
        ScanRange(x, n, search.lowHz, search.highHz, 1 / (StepsPerHertzSecond * seconds), search);
    // A tone: its score and its fundamental's own power well above the range's (the fundamental
    // too, so that a harmonic of a lower tone, which some candidate's harmonic meets, is not
    // taken for one), and not at an end of the range, which is the skirt of a tone outside it.
    constexpr double ToneOverNoise = 20; // times the median, for the best candidate
    const auto standsOut = [&scan](const std::vector<double> &values) {
        std::vector<double> sorted = values;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        return values[scan.best] > ToneOverNoise * sorted[sorted.size() / 2];
    };
    if (!standsOut(scan.score) || !standsOut(scan.fundamental) || scan.best == 0 ||
        scan.best + 1 == scan.score.size())
        return std::nullopt;
    // Each longer stretch searches the previous one's main lobe around its best, more finely.
    while (n < x.size()) {
        const double around = 1 / seconds;
        n = std::min(2 * n, x.size());
        seconds = double(n) / search.sampleRate;
        const double best = scan.hz[scan.best];
        scan = ScanRange(x, n, best - around, best + around, 1 / (StepsPerHertzSecond * seconds),
                         search);
    }
    // The peak between the best candidate and its neighbours: a parabola through their logs
    // (a Hann window's lobe is close to a Gaussian there).
    const size_t b = scan.best;
    if (b == 0 || b + 1 == scan.hz.size())
        return scan.hz[b];
    const double l = std::log(scan.score[b - 1]), m = std::log(scan.score[b]),
                 r = std::log(scan.score[b + 1]);
    const double shift = 0.5 * (l - r) / (l - 2 * m + r);
    return scan.hz[b] + shift * (scan.hz[b + 1] - scan.hz[b]);
}

} // namespace tuning
