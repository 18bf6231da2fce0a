// Placeholder sounds: every built-in sample synthesised from its name (short
// tones, noise bursts, sweeps and clicks, each different), and looping tunes
// made of a bass line, chords and a melody. All are mono Ogg Vorbis at
// 44100 Hz, the rate the game plays samples at.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art.h"
#include "ogg_encode.h"
#include "formats/asset_names.h"

namespace datagen {

namespace {

// Every sample and tune is rendered at this rate and handed to the encoder with it.
constexpr int kRate = 44100;
using Pcm = std::vector<float>;

enum Wave { SINE, SQUARE, SAW, TRIANGLE };

// Phase is counted in cycles and only its fraction matters, so p runs 0..1 within each cycle.
// Square peaks at 0.6 and saw at 0.7, while triangle and sine reach 1.
float Osc(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    switch (w) {
    case SQUARE:
        return p < 0.5f ? 0.6f : -0.6f;
    case SAW:
        return (2 * p - 1) * 0.7f;
    case TRIANGLE:
        return 4 * std::fabs(p - 0.5f) - 1;
    default:
        return std::sin(2 * kPi * p);
    }
}

// A tone gliding from f0 to f1 (exponentially), with a linear attack and an
// exponential decay; `vibrato` wobbles the pitch by that fraction at 6 Hz.
void Tone(Pcm& out, float start, float dur, float f0, float f1, float amp, Wave w, float attack, float decay,
          float vibrato = 0, bool wrap = false) {
    // Start and length are truncated to whole samples; e.g. dur 0.3 gives 13230 samples.
    const int s0 = int(start * kRate), n = int(dur * kRate);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / kRate, u = float(i) / float(n);
        // u runs 0..1 across the note, so f moves geometrically from f0 to f1. With f0 880 and f1
        // 220, the halfway point is 440 Hz.
        float f = f0 * std::pow(f1 / f0, u);
        if (vibrato > 0) f *= 1 + vibrato * std::sin(2 * kPi * 6 * t);
        // Phase is accumulated from the changing frequency rather than computed as f*t, which
        // keeps the wave continuous through the glide and the vibrato.
        phase += f / kRate;
        float env = std::min(1.0f, t / attack) * std::exp(-t / decay);
        // Fades the last 0.004 s, about 176 samples, linearly to zero.
        env *= std::min(1.0f, float(n - i) / (0.004f * kRate)); // no click at the end
        size_t at = size_t(s0 + i);
        // With wrap, samples past the end land at the start of the buffer; without it they are
        // dropped.
        if (wrap) at %= out.size();
        if (at < out.size()) out[at] += amp * env * Osc(w, float(phase));
    }
}

// Noise through a low-pass filter whose cutoff glides from c0 to c1 Hz.
void Noise(Pcm& out, float start, float dur, float amp, float c0, float c1, float attack, float decay,
           uint32_t seed) {
    Random rnd(seed);
    const int s0 = int(start * kRate), n = int(dur * kRate);
    float low = 0;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / kRate, u = float(i) / float(n);
        const float cutoff = c0 * std::pow(c1 / c0, u);
        // One-pole low-pass coefficient: at 44100 Hz a 1000 Hz cutoff gives k of about 0.133, and
        // low moves that fraction of the way toward each new noise value.
        const float k = 1 - std::exp(-2 * kPi * cutoff / kRate);
        low += k * (rnd.Signed() - low);
        float env = std::min(1.0f, t / attack) * std::exp(-t / decay);
        env *= std::min(1.0f, float(n - i) / (0.004f * kRate));
        if (size_t(s0 + i) < out.size()) out[size_t(s0 + i)] += amp * env * low * 2.5f;
    }
}

// A 25 ms square blip that falls to 70% of freq, with a 0.5 ms attack and a 6 ms decay.
void Click(Pcm& out, float start, float freq, float amp) {
    Tone(out, start, 0.025f, freq, freq * 0.7f, amp, SQUARE, 0.0005f, 0.006f);
}

// One sample, chosen by its file stem; the variant number shifts the pitch
// so that variants differ.
Pcm Sample(const std::string& stem) {
    // Only a trailing digit counts: "x3" gives variant 3 and v of 1.24, while a stem with no
    // trailing digit is variant 1 and keeps v at 1.
    const int variant = std::isdigit(static_cast<unsigned char>(stem.back())) ? stem.back() - '0' : 1;
    const float v = 1.0f + 0.12f * float(variant - 1);
    const uint32_t seed = HashName(stem.c_str());
    auto has = [&](const char* part) { return stem.find(part) != std::string::npos; };
    Pcm p;
    auto len = [&](float sec) { p.assign(size_t(sec * kRate), 0.0f); };

    // The tests run in order and the first substring match wins. So "reload" names never reach the
    // weapon branches, and "shock" names take the energy sweep before the "_fire" gun test.
    if (has("trooper_inPain")) {
        len(0.3f);
        Tone(p, 0, 0.3f, 230 * v, 170 * v, 0.5f, SAW, 0.01f, 0.15f, 0.03f);
        Noise(p, 0, 0.2f, 0.15f, 900, 400, 0.005f, 0.08f, seed);
    } else if (has("trooper_die")) {
        len(0.8f);
        Tone(p, 0, 0.8f, 210 * v, 80 * v, 0.5f, SAW, 0.02f, 0.4f, 0.04f);
    } else if (has("zombie_die")) {
        len(0.7f);
        Tone(p, 0, 0.7f, 110 * v, 55 * v, 0.5f, SAW, 0.02f, 0.35f, 0.08f);
        Noise(p, 0, 0.6f, 0.25f, 600, 150, 0.02f, 0.3f, seed);
    } else if (has("zombie_attack")) {
        len(0.35f);
        Tone(p, 0, 0.35f, 140 * v, 100 * v, 0.5f, SQUARE, 0.01f, 0.2f, 0.1f);
    } else if (has("alien_die")) {
        len(0.6f);
        Tone(p, 0, 0.6f, 900 * v, 200 * v, 0.4f, TRIANGLE, 0.005f, 0.3f, 0.06f);
    } else if (has("alien_attack")) {
        len(0.25f);
        Tone(p, 0, 0.25f, 700 * v, 1100 * v, 0.4f, TRIANGLE, 0.005f, 0.12f, 0.05f);
    } else if (has("lizard_die")) {
        len(0.6f);
        Noise(p, 0, 0.6f, 0.4f, 5000, 1500, 0.01f, 0.3f, seed);
        Tone(p, 0, 0.4f, 600 * v, 300 * v, 0.3f, SAW, 0.01f, 0.2f);
    } else if (has("lizard_attack")) {
        len(0.3f);
        Noise(p, 0, 0.3f, 0.45f, 7000, 3000, 0.003f, 0.12f, seed);
    } else if (has("spider_die")) {
        len(0.5f);
        for (int i = 0; i < 8; ++i)
            Click(p, 0.05f * float(i), (1500 - 120 * float(i)) * v, 0.4f);
        Noise(p, 0, 0.5f, 0.2f, 3000, 800, 0.005f, 0.2f, seed);
    } else if (has("spider_attack")) {
        len(0.25f);
        for (int i = 0; i < 5; ++i)
            Click(p, 0.04f * float(i), 2200 * v, 0.4f);
    } else if (has("reload")) {
        // Two metal clicks.
        const float f =
            has("shock") ? 2600.0f : (has("shotgun") ? 900.0f : (has("pistol") ? 1800.0f : 1300.0f));
        len(0.4f);
        Click(p, 0.02f, f, 0.5f);
        Click(p, 0.22f, f * 1.3f, 0.5f);
        if (has("shock")) Tone(p, 0.05f, 0.3f, 400, 1600, 0.2f, SINE, 0.05f, 0.3f);
    } else if (has("flamer_fire")) {
        len(0.5f);
        Noise(p, 0, 0.5f, 0.5f, 1200 * v, 700 * v, 0.04f, 0.4f, seed);
    } else if (has("rocket")) {
        // Mini rockets are shorter. The noise cutoff rises from 400 to 3000 Hz over the whole
        // length.
        const float d = has("mini") ? 0.35f : 0.6f;
        len(d);
        Noise(p, 0, d, 0.5f, 400, 3000, 0.02f, d, seed);
        Tone(p, 0, d, 90, 180, 0.25f, SAW, 0.01f, d / 2);
    } else if (has("shock") || has("plasma") || has("pulse") || has("gauss")) {
        // Energy weapons: sweeps.
        const float f0 = has("gauss") ? 2400.0f : (has("pulse") ? 500.0f : 1600.0f);
        // Pulse stays at a steady 500 Hz; the others fall two octaves, e.g. gauss from 2400 to 600
        // Hz.
        const float f1 = has("pulse") ? 500.0f : f0 / 4;
        // Matches are case-sensitive, so "Minigun" and "Shotgun" here are different tests from the
        // lower-case "shotgun" used elsewhere.
        const float d = has("Minigun") ? 0.15f : 0.3f;
        len(d);
        Tone(p, 0, d, f0, f1, 0.45f, has("pulse") ? SQUARE : SAW, 0.002f, d / 2);
        if (has("Shotgun")) Tone(p, 0, d, f0 * 0.75f, f1 * 0.75f, 0.3f, SAW, 0.002f, d / 2);
        if (has("shock_hit")) Noise(p, 0, d, 0.3f, 6000, 2000, 0.001f, 0.1f, seed);
    } else if (has("_fire")) {
        // Guns: a crack and a thump, bigger for shotguns.
        const float d = has("shotgun") ? 0.45f : 0.25f;
        const float body = has("shotgun") ? 0.35f : (has("pistol") ? 0.12f : 0.08f);
        len(d);
        Noise(p, 0, d, 0.6f, has("hrpm") ? 6000.0f : 4000.0f, 600, 0.001f, body, seed);
        Tone(p, 0, d, 160, 60, 0.4f, SINE, 0.001f, body);
    } else if (has("bullet_hit")) {
        len(0.1f);
        Noise(p, 0, 0.1f, 0.5f, 2500 * v, 800, 0.001f, 0.03f, seed);
        Click(p, 0, 3000 * v, 0.2f);
    } else if (has("explosion")) {
        // Names containing neither "small" nor "medium" get the longest explosion, 1.6 s.
        const float d = has("small") ? 0.6f : (has("medium") ? 1.0f : 1.6f);
        len(d);
        Noise(p, 0, d, 0.7f, 1500, 100, 0.002f, d / 3, seed);
        Tone(p, 0, d, 70, 35, 0.5f, SINE, 0.002f, d / 3);
    } else if (has("shockwave")) {
        len(1.0f);
        Tone(p, 0, 1.0f, 300, 40, 0.5f, SINE, 0.01f, 0.4f);
        Noise(p, 0, 1.0f, 0.3f, 800, 100, 0.05f, 0.4f, seed);
    } else if (has("questHit")) {
        len(0.8f);
        Tone(p, 0, 0.8f, 880, 880, 0.3f, SINE, 0.002f, 0.3f);
        Tone(p, 0.08f, 0.7f, 1320, 1320, 0.25f, SINE, 0.002f, 0.3f);
    } else if (has("ui_bonus")) {
        len(0.4f);
        for (int i = 0; i < 4; ++i)
            Tone(p, 0.06f * float(i), 0.2f, 660 * std::pow(1.26f, float(i)), 660 * std::pow(1.26f, float(i)),
                 0.3f, TRIANGLE, 0.002f, 0.08f);
    } else if (has("ui_buttonClick")) {
        len(0.08f);
        Click(p, 0, 1800, 0.5f);
    } else if (has("ui_panelClick")) {
        len(0.15f);
        Tone(p, 0, 0.15f, 220, 120, 0.5f, SINE, 0.001f, 0.04f);
        Click(p, 0, 900, 0.3f);
    } else if (has("ui_levelUp")) {
        len(0.9f);
        const float notes[4] = {523, 659, 784, 1047};
        for (int i = 0; i < 4; ++i)
            Tone(p, 0.12f * float(i), 0.5f, notes[i], notes[i], 0.3f, SQUARE, 0.003f, 0.2f);
    } else if (has("ui_typeClick")) {
        len(0.05f);
        Click(p, 0, 2600 * v, 0.35f);
    } else if (has("ui_typeEnter")) {
        len(0.3f);
        Tone(p, 0, 0.3f, 1046, 1046, 0.35f, TRIANGLE, 0.002f, 0.1f);
    } else if (has("ui_clink")) {
        len(0.4f);
        Tone(p, 0, 0.4f, 2900, 2900, 0.3f, SINE, 0.001f, 0.08f);
        Tone(p, 0, 0.4f, 4300, 4300, 0.2f, SINE, 0.001f, 0.05f);
    } else if (has("bloodSpill")) {
        len(0.4f);
        Noise(p, 0, 0.4f, 0.5f, 700 * v, 200, 0.01f, 0.15f, seed);
        Tone(p, 0, 0.3f, 120 * v, 60 * v, 0.3f, SINE, 0.01f, 0.1f, 0.2f);
    } else {
        // Any name that no branch matches gets a plain 0.2 s beep at 440 Hz.
        len(0.2f);
        Tone(p, 0, 0.2f, 440, 440, 0.3f, SINE, 0.002f, 0.1f);
    }
    return p;
}

// Settings for one tune: tempo, key root, scale and the melody's waveform, with seed driving its
// note choices.
struct TuneStyle {
    int bpm;
    int root; // MIDI note of the key
    bool minor;
    Wave lead;
    uint32_t seed;
};

float Midi(int note) {
    // Equal temperament from note 69 at 440 Hz; e.g. note 81 gives 880 Hz and note 60 about 261.6
    // Hz.
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// Four bars of bass, chords and a melody, rendered so that notes crossing the
// end continue at the start: the tune loops without a seam.
Pcm Tune(const TuneStyle& st) {
    const float beat = 60.0f / float(st.bpm);
    const int beats = 16;
    // Sixteen beats of samples: at 120 bpm a beat lasts 0.5 s, giving 8 s or 352800 samples.
    Pcm p(size_t(float(beats) * beat * kRate), 0.0f);
    const int major[7] = {0, 2, 4, 5, 7, 9, 11}, minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = st.minor ? minor : major;
    const int progression[4] = {0, st.minor ? 5 : 5, 3, 4}; // degrees of the four bars
    Random rnd(st.seed);
    // Returns scale degree d at an octave offset from the root, and degrees of 7 or more climb an
    // octave. E.g. root 48 in minor with d 9 and octave 0 gives 48 + 12 + 3 = 63.
    auto degree = [&](int d, int octave) { return st.root + 12 * (octave + d / 7) + scale[d % 7]; };
    for (int bar = 0; bar < 4; ++bar) {
        const int chord = progression[bar];
        const float t0 = float(bar * 4) * beat;
        for (int b = 0; b < 4; ++b) {
            // Bass plays four notes per bar two octaves down, alternating the chord root with the
            // note seven semitones above it.
            const float f = Midi(degree(chord, -2) + (b % 2 ? 7 : 0));
            Tone(p, t0 + float(b) * beat, beat * 0.9f, f, f, 0.22f, TRIANGLE, 0.005f, beat * 0.6f, 0, true);
        }
        for (int k = 0; k < 3; ++k) {
            // The chord uses degrees chord, chord+2 and chord+4, held for the whole bar at low
            // volume.
            const float f = Midi(degree(chord + 2 * k, 0));
            Tone(p, t0, beat * 4, f, f, 0.05f, SAW, 0.08f, beat * 3, 0.004f, true);
        }
        for (int n = 0; n < 8; ++n) {
            // An eighth-note is a rest whenever the draw is a multiple of 5.
            if (rnd.Next() % 5 == 0) continue; // rests
            // The melody steps 0 to 4 degrees above the chord degree, or double that, so it stays
            // within 8 degrees of the chord.
            const int d = chord + (rnd.Next() % 5) * (rnd.Next() % 2 ? 1 : 2);
            const float f = Midi(degree(d, 1));
            // Notes start every half beat and last 0.7 beat, so each overlaps the next; wrap
            // carries the last bar's tails to the start.
            Tone(p, t0 + float(n) * beat / 2, beat * 0.7f, f, f, 0.12f, st.lead, 0.01f, beat * 0.4f, 0.006f,
                 true);
        }
    }
    return p;
}

bool EncodeOgg(const Pcm& pcm, float quality, int serial, Bytes& out) {
    // The audio is mono, so the frame count equals the number of samples.
    return OggEncode(pcm.data(), pcm.size(), 1, kRate, quality, serial, out);
}

} // namespace

bool BuildSounds(DataSet& set) {
    // Each Ogg stream gets its own serial number, counting up across samples and tunes.
    int serial = 1;
    for (size_t i = 0; i < formats::kBuiltinSampleCount; ++i) {
        const std::string file = formats::kBuiltinSamples[i];
        bool seen = false; // two files are loaded twice but stored once
        for (const auto& [name, bytes] : set.samples)
            seen |= name == file;
        if (seen) continue;
        Bytes ogg;
        // The stem is the file name with its last four characters removed.
        if (!EncodeOgg(Sample(file.substr(0, file.size() - 4)), 0.1f, serial++, ogg)) {
            std::fprintf(stderr, "datagen: cannot encode %s\n", file.c_str());
            return false;
        }
        set.samples.emplace_back(file, std::move(ogg));
    }
    // One style per tune, fixed tunes first and then game tunes, in the same order as the loop
    // index below.
    const TuneStyle styles[formats::kFixedTuneCount + formats::kGameTuneCount] = {
        {84, 50, true, SINE, 1},      // intro
        {100, 45, true, SQUARE, 2},   // varnok
        {112, 52, false, SQUARE, 3},  // theme
        {132, 47, true, SAW, 4},      // quest
        {120, 48, true, TRIANGLE, 5}, // game tunes
        {126, 53, false, SQUARE, 6},   {140, 45, true, SAW, 7},
        {116, 55, false, TRIANGLE, 8}, {136, 43, true, SQUARE, 9},
    };
    std::string script;
    for (size_t i = 0; i < formats::kFixedTuneCount + formats::kGameTuneCount; ++i) {
        std::string path;
        if (i < formats::kFixedTuneCount) {
            path = formats::kFixedTunes[i];
        } else {
            const char* file = formats::kGameTunes[i - formats::kFixedTuneCount];
            path = std::string("music\\") + file;
            script += std::string("snd_addGameTune ") + file + "\n";
        }
        Bytes ogg;
        // Tunes are encoded at VBR quality 0.0, samples at 0.1.
        if (!EncodeOgg(Tune(styles[i]), 0.0f, serial++, ogg)) {
            std::fprintf(stderr, "datagen: cannot encode %s\n", path.c_str());
            return false;
        }
        set.tunes.emplace_back(path, std::move(ogg));
    }
    set.gameTuneScript = script;
    return true;
}

} // namespace datagen
