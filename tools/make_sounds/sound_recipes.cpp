#include "tools/make_sounds/sound_recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vk::sounds {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSoundRate;

using Buffer = std::vector<double>;

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// --- waves and envelopes
// --------------------------------------------------------------------------

enum class Wave { Sine, Soft_square, Triangle, Bell };

// A few odd harmonics only: square and triangle colour without the fizz of aliasing.
double wave_at(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Soft_square:
            return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) * 0.8;
        case Wave::Triangle:
            return std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25;
        case Wave::Bell:
            // Inharmonic partials are what makes a chime sound struck.
            return (std::sin(phase) + 0.4 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase)) /
                   1.6;
    }
    return 0.0;
}

// Rises over `attack`, falls to zero over the last `release` seconds, and decays exponentially
// at `decay` per second in between (0: held).
double envelope(double t, double length, double attack, double release, double decay) {
    if (t < 0 || t >= length) return 0.0;
    double level = 1.0;
    if (attack > 0 && t < attack) level *= t / attack;
    if (release > 0 && length - t < release) level *= (length - t) / release;
    if (decay > 0) level *= std::exp(-decay * t);
    return level;
}

struct Note {
    double start = 0;   // seconds
    double length = 0;  // seconds
    double frequency = 440;
    double amplitude = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double release = 0.03;
    double decay = 0;
};

// Adds a note; with `wrap` the part past the end comes back in at the start, which is what
// makes a loop seamless.
void add_note(Buffer& buffer, const Note& note, bool wrap = false) {
    const size_t first = static_cast<size_t>(std::lround(note.start * kRate));
    const size_t count = static_cast<size_t>(std::lround(note.length * kRate));
    for (size_t i = 0; i < count; ++i) {
        size_t at = first + i;
        if (at >= buffer.size()) {
            if (!wrap) break;
            at %= buffer.size();
        }
        const double t = i / kRate;
        const double level =
            envelope(t, note.length, note.attack, note.release, note.decay) * note.amplitude;
        buffer[at] += level * wave_at(note.wave, 2 * kPi * note.frequency * t);
    }
}

double midi_frequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// --- noise and filters
// ----------------------------------------------------------------------------

// Our own generator so the files come out the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_;
};

class LowPass {
public:
    double run(double input, double cutoff) {
        const double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
        value_ += a * (input - value_);
        return value_;
    }

private:
    double value_ = 0;
};

// A state-variable filter's band-pass output: the moving centre is the whoosh of a booster.
class BandPass {
public:
    double run(double input, double centre, double damping) {
        const double f = 2 * std::sin(kPi * std::min(centre, kRate / 6) / kRate);
        low_ += f * band_;
        const double high = input - low_ - damping * band_;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0;
    double band_ = 0;
};

// --- finishing
// ------------------------------------------------------------------------------------

void normalise(Buffer& buffer, double peak) {
    double loudest = 0;
    for (double sample : buffer)
        loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0) return;
    for (double& sample : buffer)
        sample *= peak / loudest;
}

std::vector<int16_t> to_pcm(const Buffer& buffer) {
    std::vector<int16_t> pcm(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i)
        pcm[i] =
            static_cast<int16_t>(std::clamp(std::lround(buffer[i] * 32767.0), -32767L, 32767L));
    return pcm;
}

GeneratedSound finish(std::string name, Buffer buffer, double peak) {
    normalise(buffer, peak);
    return {std::move(name), to_pcm(buffer)};
}

// --- the sounds
// -----------------------------------------------------------------------------------

// Countdown: three equal beeps, then "go" an octave up and held.
GeneratedSound countdown_beep(std::string name, bool go) {
    const double length = go ? 0.6 : 0.18;
    Buffer buffer = silence(length);
    add_note(buffer, {.length = length,
                      .frequency = go ? 1760.0 : 880.0,
                      .amplitude = 1.0,
                      .wave = Wave::Soft_square,
                      .release = go ? 0.2 : 0.03,
                      .decay = go ? 1.5 : 0.0});
    return finish(std::move(name), std::move(buffer), 0.6);
}

GeneratedSound mission_accomplished() {
    // C major, rising, then the chord rings out.
    Buffer buffer = silence(1.3);
    const int rising[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        add_note(buffer, {.start = 0.12 * i,
                          .length = 0.14,
                          .frequency = midi_frequency(rising[i]),
                          .amplitude = 0.5,
                          .wave = Wave::Soft_square});
    for (int note : {72, 76, 79, 84})
        add_note(buffer, {.start = 0.36,
                          .length = 0.94,
                          .frequency = midi_frequency(note),
                          .amplitude = 0.25,
                          .wave = Wave::Triangle,
                          .release = 0.3,
                          .decay = 1.5});
    return finish("mission_accomplished", std::move(buffer), 0.7);
}

GeneratedSound generic_mission_fail() {
    // Falling by half-steps, the last one long with a sagging wobble.
    Buffer buffer = silence(1.5);
    const int falling[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        add_note(buffer, {.start = 0.25 * i,
                          .length = 0.24,
                          .frequency = midi_frequency(falling[i]),
                          .amplitude = 0.5,
                          .wave = Wave::Triangle});
    const double start = 0.75;
    const double length = 0.75;
    const double base = midi_frequency(64);
    double phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(length * kRate); ++i) {
        const double t = i / kRate;
        const double frequency =
            base * (1.0 - 0.03 * t) * (1.0 + 0.015 * std::sin(2 * kPi * 5 * t));
        phase += 2 * kPi * frequency / kRate;
        buffer[static_cast<size_t>(start * kRate) + i] +=
            0.5 * envelope(t, length, 0.01, 0.25, 0) * wave_at(Wave::Triangle, phase);
    }
    return finish("generic_mission_fail", std::move(buffer), 0.7);
}

GeneratedSound explode() {
    // Noise whose brightness dies away, over a low rumble.
    Buffer buffer = silence(1.4);
    Noise noise(0xB00Bu);
    LowPass body;
    LowPass rumble_noise;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        const double cutoff = 200 + 3800 * std::exp(-4 * t);
        const double crack = body.run(noise.next(), cutoff) * envelope(t, 1.4, 0.003, 0.2, 3.0);
        const double rumble =
            (std::sin(2 * kPi * 48 * t) * 0.6 + rumble_noise.run(noise.next(), 120) * 3) *
            envelope(t, 1.4, 0.01, 0.3, 2.5);
        buffer[i] = crack + 0.6 * rumble;
    }
    return finish("explode", std::move(buffer), 0.9);
}

GeneratedSound engine_loop() {
    // Exactly one second of a 50 Hz harmonic hum with a 10 Hz firing throb: every part repeats a
    // whole number of times in the second, so the loop has no seam. The car's speed raises its
    // pitch at play time.
    Buffer buffer = silence(1.0);
    const double harmonics[] = {1.0, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1};
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        double hum = 0;
        for (int k = 0; k < 7; ++k)
            hum += harmonics[k] * std::sin(2 * kPi * 50 * (k + 1) * t + k * 0.7);
        const double throb = 1.0 + 0.25 * std::sin(2 * kPi * 10 * t);
        buffer[i] = std::tanh(0.6 * hum * throb);  // a little grit
    }
    return finish("engine_loop", std::move(buffer), 0.5);
}

GeneratedSound click() {
    Buffer buffer = silence(0.04);
    Noise noise(0xC11Cu);
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        buffer[i] = std::sin(2 * kPi * 2000 * t) * std::exp(-120 * t) +
                    0.3 * noise.next() * std::exp(-300 * t);
    }
    return finish("click", std::move(buffer), 0.5);
}

GeneratedSound pause_sound() {
    Buffer buffer = silence(0.26);
    add_note(buffer, {.length = 0.11, .frequency = 784, .amplitude = 0.5, .wave = Wave::Triangle});
    add_note(buffer, {.start = 0.12,
                      .length = 0.14,
                      .frequency = 523,
                      .amplitude = 0.5,
                      .wave = Wave::Triangle});
    return finish("pause", std::move(buffer), 0.6);
}

GeneratedSound start_game() {
    Buffer buffer = silence(0.5);
    add_note(buffer,
             {.length = 0.12, .frequency = 523, .amplitude = 0.5, .wave = Wave::Soft_square});
    add_note(buffer, {.start = 0.12,
                      .length = 0.12,
                      .frequency = 659,
                      .amplitude = 0.5,
                      .wave = Wave::Soft_square});
    add_note(buffer, {.start = 0.24,
                      .length = 0.26,
                      .frequency = 1047,
                      .amplitude = 0.5,
                      .wave = Wave::Soft_square,
                      .release = 0.1,
                      .decay = 3});
    return finish("start_game", std::move(buffer), 0.6);
}

GeneratedSound coin() {
    Buffer buffer = silence(0.42);
    add_note(buffer, {.length = 0.07,
                      .frequency = 988,
                      .amplitude = 0.5,
                      .wave = Wave::Soft_square,
                      .release = 0.005});
    add_note(buffer, {.start = 0.07,
                      .length = 0.35,
                      .frequency = 1319,
                      .amplitude = 0.5,
                      .wave = Wave::Soft_square,
                      .attack = 0.002,
                      .release = 0.05,
                      .decay = 8});
    return finish("coin", std::move(buffer), 0.6);
}

GeneratedSound booster() {
    // Noise through a band that sweeps up and settles: air rushing past.
    const double length = 0.9;
    Buffer buffer = silence(length);
    Noise noise(0xB005u);
    BandPass band;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        const double centre = 300 + 2700 * std::sin(kPi * std::min(t / 0.6, 1.0) * 0.5);
        const double level = envelope(t, length, 0.25, 0.5, 0);
        buffer[i] = band.run(noise.next(), centre, 0.35) * level;
    }
    return finish("booster", std::move(buffer), 0.7);
}

GeneratedSound landing() {
    // A low drop in pitch with a dull knock of noise.
    const double length = 0.35;
    Buffer buffer = silence(length);
    Noise noise(0x7A0Du);
    LowPass knock;
    double phase = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        phase += 2 * kPi * (45 + 45 * std::exp(-15 * t)) / kRate;
        buffer[i] = std::sin(phase) * envelope(t, length, 0.002, 0.05, 12) +
                    knock.run(noise.next(), 600) * 2 * std::exp(-40 * t);
    }
    return finish("landing", std::move(buffer), 0.9);
}

GeneratedSound air_time() {
    // A tone that climbs while the car is in the air.
    const double length = 0.7;
    Buffer buffer = silence(length);
    double phase = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        const double frequency =
            400 * std::pow(3.0, t / length) * (1 + 0.01 * std::sin(2 * kPi * 7 * t));
        phase += 2 * kPi * frequency / kRate;
        buffer[i] = wave_at(Wave::Triangle, phase) * envelope(t, length, 0.02, 0.08, 0);
    }
    return finish("air_time", std::move(buffer), 0.5);
}

// A medic kit: a soft chime that climbs a major arpeggio, the car made whole again.
GeneratedSound heal() {
    Buffer buffer = silence(1.0);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        add_note(buffer, {.start = i * 0.09,
                          .length = 1.0 - i * 0.09,
                          .frequency = notes[i],
                          .amplitude = 0.4,
                          .wave = Wave::Bell,
                          .attack = 0.004,
                          .release = 0.12,
                          .decay = 4});
    return finish("heal", std::move(buffer), 0.55);
}

GeneratedSound checkpoint() {
    Buffer buffer = silence(0.9);
    add_note(buffer, {.length = 0.9,
                      .frequency = 1568,
                      .amplitude = 0.5,
                      .wave = Wave::Bell,
                      .attack = 0.002,
                      .release = 0.1,
                      .decay = 5});
    add_note(buffer, {.start = 0.1,
                      .length = 0.8,
                      .frequency = 2093,
                      .amplitude = 0.5,
                      .wave = Wave::Bell,
                      .attack = 0.002,
                      .release = 0.1,
                      .decay = 5});
    return finish("checkpoint", std::move(buffer), 0.6);
}

// --- menu buttons
// ---------------------------------------------------------------------------------

GeneratedSound back_sound() {
    // The click's opposite: two short notes stepping down.
    Buffer buffer = silence(0.2);
    add_note(buffer, {.length = 0.08, .frequency = 880, .amplitude = 0.5, .wave = Wave::Triangle});
    add_note(buffer, {.start = 0.08,
                      .length = 0.12,
                      .frequency = 587,
                      .amplitude = 0.5,
                      .wave = Wave::Triangle,
                      .release = 0.06});
    return finish("back", std::move(buffer), 0.55);
}

GeneratedSound exit_sound() {
    // Three notes falling away, the last one fading out: leaving the game.
    Buffer buffer = silence(0.6);
    const int falling[] = {72, 67, 60};
    for (int i = 0; i < 3; ++i)
        add_note(buffer, {.start = 0.13 * i,
                          .length = i == 2 ? 0.34 : 0.13,
                          .frequency = midi_frequency(falling[i]),
                          .amplitude = 0.5,
                          .wave = Wave::Triangle,
                          .release = i == 2 ? 0.25 : 0.03});
    return finish("exit", std::move(buffer), 0.55);
}

GeneratedSound level_click() {
    // A struck pair of bells: brighter than a click, a level chosen.
    Buffer buffer = silence(0.35);
    for (int note : {88, 95})
        add_note(buffer, {.length = 0.35,
                          .frequency = midi_frequency(note),
                          .amplitude = 0.5,
                          .wave = Wave::Bell,
                          .attack = 0.002,
                          .release = 0.08,
                          .decay = 9});
    return finish("level_click", std::move(buffer), 0.55);
}

GeneratedSound career() {
    // A quick rising arpeggio into a held fifth: on to the races.
    Buffer buffer = silence(0.62);
    const int rising[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
        add_note(buffer, {.start = 0.07 * i,
                          .length = i == 3 ? 0.34 : 0.08,
                          .frequency = midi_frequency(rising[i]),
                          .amplitude = 0.5,
                          .wave = Wave::Soft_square,
                          .release = i == 3 ? 0.15 : 0.02,
                          .decay = i == 3 ? 4.0 : 0.0});
    return finish("career", std::move(buffer), 0.6);
}

GeneratedSound whoosh() {
    // A short band of noise sweeping up and back down: the garage turning to the next car.
    const double length = 0.38;
    Buffer buffer = silence(length);
    Noise noise(0x3005u);
    BandPass band;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        const double centre = 500 + 2500 * std::sin(kPi * t / length);
        buffer[i] = band.run(noise.next(), centre, 0.5) * envelope(t, length, 0.12, 0.2, 0);
    }
    return finish("whoosh", std::move(buffer), 0.6);
}

// --- the car's gun
// --------------------------------------------------------------------------------

GeneratedSound fire() {
    // A sharp crack of bright noise with a short low thump under it.
    const double length = 0.3;
    Buffer buffer = silence(length);
    Noise noise(0xF1AEu);
    LowPass crack;
    double phase = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        const double cutoff = 800 + 6000 * std::exp(-30 * t);
        phase += 2 * kPi * (70 + 120 * std::exp(-40 * t)) / kRate;
        buffer[i] = crack.run(noise.next(), cutoff) * 2 * envelope(t, length, 0.001, 0.05, 18) +
                    0.8 * std::sin(phase) * std::exp(-25 * t);
    }
    return finish("fire", std::move(buffer), 0.85);
}

GeneratedSound wheel_spin() {
    // The fortune wheel's pointer clicking past each of its twelve pegs: the clicks follow the
    // wheel's own ease (five turns and a bit over four seconds), quick at first, slow at the end.
    constexpr double kSeconds = 4.0;
    constexpr double kDegrees = 1800.0 + 165.0;
    Buffer buffer = silence(kSeconds + 0.1);
    Noise noise(0x5B1Du);
    int pegs_passed = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double p = std::min(1.0, (i / kRate) / kSeconds);
        const double eased = p * p * p * (p * (6 * p - 15) + 10);
        const int pegs = static_cast<int>(eased * kDegrees / 30.0);
        if (pegs == pegs_passed) continue;
        pegs_passed = pegs;
        const size_t click = static_cast<size_t>(0.025 * kRate);
        for (size_t k = 0; k < click && i + k < buffer.size(); ++k) {
            const double t = k / kRate;
            buffer[i + k] += std::sin(2 * kPi * 1400 * t) * std::exp(-160 * t) +
                             0.5 * noise.next() * std::exp(-400 * t);
        }
    }
    return finish("wheel_spin", std::move(buffer), 0.5);
}

GeneratedSound hit() {
    // A metal knock: a dull thud, a clang of inharmonic partials and a scrape of noise.
    const double length = 0.32;
    Buffer buffer = silence(length);
    add_note(buffer, {.length = length,
                      .frequency = 640,
                      .amplitude = 0.35,
                      .wave = Wave::Bell,
                      .attack = 0.001,
                      .release = 0.05,
                      .decay = 14});
    Noise noise(0x417Au);
    LowPass scrape;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = i / kRate;
        buffer[i] += std::sin(2 * kPi * 120 * t) * 0.6 * std::exp(-30 * t) +
                     scrape.run(noise.next(), 2500) * 1.5 * std::exp(-45 * t);
    }
    return finish("hit", std::move(buffer), 0.85);
}

GeneratedSound music_race() {
    // 16 s at 120 beats a minute: eight bars of C Am F G / C Em F G with bass, a soft pad, an
    // arpeggio and a small drum kit. Every note is added with wrap, so tails that run past the
    // end sound at the start and the loop has no seam.
    constexpr double kBeat = 0.5;
    constexpr int kBars = 8;
    Buffer buffer = silence(kBars * 4 * kBeat);
    struct Chord {
        int root;   // MIDI note
        int third;  // semitones above the root
    };
    const Chord chords[kBars] = {{60, 4}, {57, 3}, {53, 4}, {55, 4},
                                 {60, 4}, {52, 3}, {53, 4}, {55, 4}};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 1};  // root, third, fifth, octave, ...

    Noise noise(0x5EEDu);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = chords[bar];
        const int tones[4] = {0, chord.third, 7, 12};
        const double bar_start = bar * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat)
            add_note(buffer,
                     {.start = bar_start + beat * kBeat,
                      .length = 0.45,
                      .frequency = midi_frequency(chord.root - 24 + (beat == 3 ? 7 : 0)),
                      .amplitude = 0.3,
                      .wave = Wave::Triangle,
                      .release = 0.1},
                     true);
        for (int tone = 0; tone < 3; ++tone)
            add_note(buffer,
                     {.start = bar_start,
                      .length = 4 * kBeat,
                      .frequency = midi_frequency(chord.root + tones[tone]),
                      .amplitude = 0.06,
                      .wave = Wave::Sine,
                      .attack = 0.08,
                      .release = 0.3},
                     true);
        for (int step = 0; step < 8; ++step)
            add_note(buffer,
                     {.start = bar_start + step * kBeat / 2,
                      .length = 0.3,
                      .frequency = midi_frequency(chord.root + 12 + tones[arpeggio[step]]),
                      .amplitude = 0.12,
                      .wave = Wave::Soft_square,
                      .attack = 0.004,
                      .release = 0.05,
                      .decay = 7},
                     true);
    }

    // Drums: kick on 1 and 3, snare on 2 and 4, a hat on every off-beat eighth.
    const size_t total = buffer.size();
    auto add_hit = [&](double start, double length, auto sample_at) {
        const size_t first = static_cast<size_t>(std::lround(start * kRate));
        for (size_t i = 0; i < static_cast<size_t>(length * kRate); ++i)
            buffer[(first + i) % total] += sample_at(i / kRate);
    };
    for (int beat = 0; beat < kBars * 4; ++beat) {
        const double start = beat * kBeat;
        if (beat % 2 == 0) {
            double phase = 0;
            add_hit(start, 0.25, [&](double t) {
                phase += 2 * kPi * (50 + 70 * std::exp(-30 * t)) / kRate;
                return 0.5 * std::sin(phase) * std::exp(-18 * t);
            });
        } else {
            LowPass tone_filter;
            add_hit(start, 0.2, [&](double t) {
                const double x = noise.next();
                const double hiss = x - tone_filter.run(x, 1500);
                return (0.15 * hiss + 0.1 * std::sin(2 * kPi * 180 * t)) * std::exp(-20 * t);
            });
        }
        LowPass hat_filter;
        add_hit(start + kBeat / 2, 0.05, [&](double t) {
            const double x = noise.next();
            return 0.05 * (x - hat_filter.run(x, 5000)) * std::exp(-80 * t);
        });
    }
    return finish("music_race", std::move(buffer), 0.6);
}

GeneratedSound music_menu() {
    // 12 s at 80 beats a minute, calmer than the race: four bars of Am F C G with a soft pad, a
    // walking bass, a bell arpeggio and a light hat. Added with wrap like the race music, so the
    // loop has no seam.
    constexpr double kBeat = 0.75;
    constexpr int kBars = 4;
    Buffer buffer = silence(kBars * 4 * kBeat);
    struct Chord {
        int root;   // MIDI note
        int third;  // semitones above the root
    };
    const Chord chords[kBars] = {{57, 3}, {53, 4}, {60, 4}, {55, 4}};
    const int arpeggio[8] = {0, 2, 3, 2, 1, 2, 3, 1};  // root, third, fifth, octave

    Noise noise(0x3E4Eu);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = chords[bar];
        const int tones[4] = {0, chord.third, 7, 12};
        const double bar_start = bar * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat)
            add_note(buffer,
                     {.start = bar_start + beat * kBeat,
                      .length = 0.6,
                      .frequency = midi_frequency(chord.root - 24 + tones[beat % 3]),
                      .amplitude = 0.25,
                      .wave = Wave::Triangle,
                      .release = 0.2},
                     true);
        for (int tone = 0; tone < 3; ++tone)
            add_note(buffer,
                     {.start = bar_start,
                      .length = 4 * kBeat,
                      .frequency = midi_frequency(chord.root + tones[tone]),
                      .amplitude = 0.08,
                      .wave = Wave::Sine,
                      .attack = 0.3,
                      .release = 0.6},
                     true);
        for (int step = 0; step < 8; ++step)
            add_note(buffer,
                     {.start = bar_start + step * kBeat / 2,
                      .length = 0.6,
                      .frequency = midi_frequency(chord.root + 12 + tones[arpeggio[step]]),
                      .amplitude = 0.1,
                      .wave = Wave::Bell,
                      .attack = 0.004,
                      .release = 0.1,
                      .decay = 5},
                     true);
    }

    const size_t total = buffer.size();
    for (int beat = 0; beat < kBars * 4; ++beat) {
        LowPass hat_filter;
        const size_t first = static_cast<size_t>(std::lround((beat + 0.5) * kBeat * kRate));
        for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate); ++i) {
            const double x = noise.next();
            buffer[(first + i) % total] +=
                0.04 * (x - hat_filter.run(x, 5000)) * std::exp(-80 * (i / kRate));
        }
    }
    return finish("music_menu", std::move(buffer), 0.55);
}

void put_u16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<GeneratedSound> make_all_sounds() {
    std::vector<GeneratedSound> sounds;
    sounds.push_back(countdown_beep("three", false));
    sounds.push_back(countdown_beep("two", false));
    sounds.push_back(countdown_beep("one", false));
    sounds.push_back(countdown_beep("go_go", true));
    sounds.push_back(mission_accomplished());
    sounds.push_back(generic_mission_fail());
    sounds.push_back(explode());
    sounds.push_back(heal());
    sounds.push_back(engine_loop());
    sounds.push_back(click());
    sounds.push_back(pause_sound());
    sounds.push_back(start_game());
    sounds.push_back(coin());
    sounds.push_back(booster());
    sounds.push_back(landing());
    sounds.push_back(air_time());
    sounds.push_back(checkpoint());
    sounds.push_back(music_race());
    sounds.push_back(back_sound());
    sounds.push_back(exit_sound());
    sounds.push_back(level_click());
    sounds.push_back(career());
    sounds.push_back(whoosh());
    sounds.push_back(fire());
    sounds.push_back(hit());
    sounds.push_back(music_menu());
    sounds.push_back(wheel_spin());
    return sounds;
}

std::vector<uint8_t> encode_wav(std::span<const int16_t> samples, int rate) {
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<uint32_t>(rate));
    put_u32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
    put_u16(out, 2);                                // bytes per frame
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (int16_t sample : samples)
        put_u16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace vk::sounds
