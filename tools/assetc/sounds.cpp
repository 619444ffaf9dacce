// The sounds step and the synthesiser behind it.
#include "sounds.h"
#include "core/bytes.h"

#include "content.h"
#include "game/cues.h"
#include "steps.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

constexpr double TAU = 6.283185307179586;

// One tone line; the defaults stand for settings it leaves out. Times are in seconds and pitches
// in cycles a second. A to of 0 means no glide, and depth is the fraction of the pitch that
// vibrato swings.
struct Voice {
    std::string wave = "sine";
    double start = 0, length = 0.1, freq = 440, to = 0, gain = 0.5;
    double attack = 0.002, release = 0.02, decay = 0, duty = 0.5, vibrato = 0, depth = 0;
};

// The whole text must be a finite number: "0.1s" and "" fail, and so do "inf" and "nan", which
// strtod itself accepts. value is overwritten even on failure.
bool read_number(const std::string& text, double& value)
{
    char* end = nullptr;
    value = strtod(text.c_str(), &end);
    return end && *end == '\0' && !text.empty() && std::isfinite(value);
}

// Reads the rest of a tone line in any order; a key given again replaces the earlier value. On
// failure the voice may be half filled, and the caller drops it.
bool parse_voice(std::istringstream& words, Voice& voice, std::string& error)
{
    std::string pair;
    while (words >> pair) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            error = "expected key=value, got \"" + pair + "\"";
            return false;
        }
        std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        if (key == "wave") {
            if (value != "sine" && value != "square" && value != "triangle" && value != "saw" && value != "noise") {
                error = "unknown wave \"" + value + "\"";
                return false;
            }
            voice.wave = value;
            continue;
        }
        // The pointers lead into this voice, so read_number stores straight into the matching
        // field.
        std::map<std::string, double*> fields = {
            {"start", &voice.start}, {"length", &voice.length}, {"freq", &voice.freq},   {"to", &voice.to},
            {"gain", &voice.gain},   {"attack", &voice.attack}, {"release", &voice.release}, {"decay", &voice.decay},
            {"duty", &voice.duty},   {"vibrato", &voice.vibrato}, {"depth", &voice.depth}};
        auto field = fields.find(key);
        if (field == fields.end() || !read_number(value, *field->second)) {
            error = "bad setting \"" + pair + "\"";
            return false;
        }
    }
    // render divides by length and by freq, so both must be above zero, and a negative start would
    // give no valid index into the mix.
    if (voice.length <= 0 || voice.start < 0 || voice.freq <= 0 || voice.attack < 0 || voice.release < 0) {
        error = "a voice needs a positive length and pitch";
        return false;
    }
    // With to equal to freq the glide ratio is 1 and the pitch stays level.
    if (voice.to <= 0) voice.to = voice.freq;
    return true;
}

// Adds one voice to the mix, lengthening it with silence when needed, so voices that overlap sum.
// At rate 22050, start=0.1 length=0.1 fills samples 2205 to 4409.
void render(const Voice& voice, uint32_t voice_index, uint32_t rate, std::vector<double>& mix)
{
    size_t first = (size_t)std::llround(voice.start * rate);
    size_t count = (size_t)std::llround(voice.length * rate);
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    // Noise from a fixed sequence per voice: the same recipe, the same bytes.
    uint32_t seed = 0x9e3779b9u * (voice_index + 1);
    double held = 0, phase = 0;
    for (size_t i = 0; i < count; i++) {
        double t = (double)i / rate;
        double along = t / voice.length;
        // The glide is geometric, equal ratios in equal times: from 440 to 880 the halfway pitch
        // is about 622, not 660.
        double freq = voice.freq * std::pow(voice.to / voice.freq, along);
        if (voice.vibrato > 0) freq *= 1.0 + voice.depth * std::sin(TAU * voice.vibrato * t);
        double before = phase;
        // Phase is summed sample by sample, not computed from t, so the wave stays continuous
        // while the pitch moves. Dropping the whole part keeps it from 0 up to 1, which the wave
        // shapes below expect.
        phase += freq / rate;
        phase -= std::floor(phase);
        double value;
        if (voice.wave == "sine") value = std::sin(TAU * phase);
        else if (voice.wave == "square") value = phase < voice.duty ? 1.0 : -1.0;
        else if (voice.wave == "triangle") value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        else if (voice.wave == "saw") value = 2.0 * phase - 1.0;
        else {
            // Noise holds each random value for one period of freq: low = rumble.
            if (phase < before || i == 0) {
                // The unsigned arithmetic wraps at 32 bits, so the sequence is the same on every
                // run.
                seed = seed * 1664525u + 1013904223u;
                // The upper 24 bits divided by 2 to the 23rd give 0 up to 2, shifted to -1 up to
                // 1.
                held = (double)(seed >> 8) / 8388608.0 - 1.0;
            }
            value = held;
        }
        // Attack, release and decay are multiplied together, so they may overlap in a short voice.
        // With length=0.1 release=0.05, the release factor at t = 0.075 is 0.5.
        double envelope = voice.attack > 0 ? std::min(1.0, t / voice.attack) : 1.0;
        double left = voice.length - t;
        if (voice.release > 0 && left < voice.release) envelope *= std::max(0.0, left / voice.release);
        // Decay is a rate per second: decay=10 leaves about 37% after 0.1 s.
        envelope *= std::exp(-voice.decay * t);
        mix[first + i] += voice.gain * envelope * value;
    }
}

}  // namespace

// Reads all lines before rendering, so rate and peak hold for the whole clip wherever they stand,
// and the last one given counts. clip.rate may already be changed when this returns false.
bool sound_synthesise(std::string_view recipe, SoundClip& clip, std::string& error)
{
    std::vector<Voice> voices;
    double peak_db = -3.0;
    std::istringstream lines{std::string(recipe)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        number++;
        size_t hash = line.find('#');
        // A '#' starts a comment anywhere on the line, even after settings.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        std::string problem;
        if (word == "rate") {
            if (!(words >> clip.rate) || clip.rate < 8000 || clip.rate > 96000) problem = "rate must be 8000 to 96000";
        } else if (word == "peak") {
            if (!(words >> peak_db) || peak_db > -1.0 || peak_db < -40.0) problem = "peak must be -40 to -1 dBFS";
        } else if (word == "tone") {
            Voice voice;
            // On failure parse_voice fills problem, which gets its line number below.
            if (parse_voice(words, voice, problem)) voices.push_back(voice);
        } else {
            problem = "expected rate, peak or tone; got \"" + word + "\"";
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    if (voices.empty()) {
        error = "no tone in the recipe";
        return false;
    }
    std::vector<double> mix;
    // The index seeds the noise, so two noise voices differ, and reordering tones can change the
    // output.
    for (uint32_t i = 0; i < voices.size(); i++) render(voices[i], i, clip.rate, mix);
    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::fabs(v));
    // Gains matter only relative to each other, since the sum is rescaled. With peak -3 the target
    // is 0.708 of full scale, so the loudest sample becomes 23197 in size. A silent mix gets scale
    // 0 instead of a division by zero.
    double scale = loudest > 0 ? std::pow(10.0, peak_db / 20.0) / loudest : 0.0;
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); i++)
        clip.samples[i] = (int16_t)std::clamp(std::lround(mix[i] * scale * 32767.0), -32767L, 32767L);
    return true;
}

std::vector<uint8_t> wave_encode(const SoundClip& clip)
{
    std::vector<uint8_t> out;
    // Writes the four letters without the string's terminating zero, as chunk names need.
    auto tag = [&out](const char* four) {
        for (int i = 0; i < 4; i++) out.push_back((uint8_t)four[i]);
    };
    uint32_t data_bytes = (uint32_t)clip.samples.size() * 2;
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the samples. For 2205 samples that is 36 + 4410 = 4446.
    put_u32(out, 36 + data_bytes);
    tag("WAVE");
    tag("fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // one channel
    put_u32(out, clip.rate);
    put_u32(out, clip.rate * 2);  // bytes a second
    put_u16(out, 2);              // bytes a frame
    put_u16(out, 16);             // bits a sample
    tag("data");
    put_u32(out, data_bytes);
    for (int16_t s : clip.samples) put_u16(out, (uint16_t)s);
    return out;
}

// Faults are recorded in build and the loop moves on, so one run can report several bad recipes.
void build_sounds(ContentBuild& build)
{
    // Every cue of the table from its recipe: a recipe missing or empty fails
    // the build, and so does a recipe no cue plays.
    for (const CueRow& cue : CUES) {
        std::string source = std::string("sounds/") + cue.name + ".txt";
        // The reader returns only text, so a grown error count is how a failed read is noticed.
        size_t errors = build.errors.size();
        std::string recipe = content_read_text(build, source);
        if (build.errors.size() > errors) continue;
        // A fresh clip for each cue keeps one recipe's rate from carrying over to the next.
        SoundClip clip;
        std::string error;
        if (!sound_synthesise(recipe, clip, error)) {
            content_fail(build, source + ": " + error);
            continue;
        }
        // Measured on the whole mix, so silence before a late voice counts too.
        double seconds = (double)clip.samples.size() / clip.rate;
        if (seconds > cue.longest_seconds) {
            content_fail(build, source + ": lasts " + std::to_string(seconds) + " s, at most " +
                                    std::to_string(cue.longest_seconds) + " s allowed");
            continue;
        }
        content_write(build, std::string("sounds/") + cue.name + ".wav", wave_encode(clip));
    }
    std::error_code ignored;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(build.content / "sounds", ignored)) {
        std::string stem = entry.path().stem().string();
        bool listed = false;
        for (const CueRow& cue : CUES) listed = listed || stem == cue.name;
        // Only .txt files are held against the cue table; other files in the folder are passed
        // over.
        if (entry.path().extension() == ".txt" && !listed)
            content_fail(build, "sounds/" + entry.path().filename().string() +
                                    ": no cue of that name in the cue table (src/game/cues.h)");
    }
}
