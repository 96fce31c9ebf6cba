/*
 * Reads the arguments in one loop, where each option's value is parsed and range-checked on its
 * own, and then checks how the options combine. The loop fills a local CaptureOptions and notes
 * whether an option belonging only to the show or only to the lab turned up. The mode is settled
 * after the loop, since --scene may stand anywhere among the arguments. The caller's struct is
 * assigned at the very end, so a failed parse leaves it as it was and sets only the error line.
 */
#include "tools/capture/capture_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vesk::capture {
namespace {

// The whole text has to be one decimal number within lo..hi, both included; on failure `value` is
// left alone.
bool parseInt(const char* text, int64_t lo, int64_t hi, int64_t* value) {
    // strtoll reads empty text as 0 with `end` on the terminator, which the test below would
    // accept as a real 0.
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // `end` stops at the first character that is not part of the number, so "12x" fails. An
    // overflow comes back clamped to the type's limit, which the range alone would let through
    // when `hi` is that same limit, as for --seed; errno tells the two apart.
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    *value = v;
    return true;
}

bool parseFloat(const char* text, double* value) {
    if (!*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod also accepts "inf" and "nan", and gives infinity for a number too large for a double;
    // none of them may reach the options.
    if (*end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// "A,B,C" of seeds in the C-library generator's range 0..32767, the only values the show draws;
// the scenes' remainders and products rely on it.
bool parseSeeds(const char* text, std::optional<int32_t> (&seeds)[3]) {
    std::string s = text;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = s.find(',');
        // The first two numbers must have a comma after them and the third must not: "1,2" fails
        // at i = 1, and "1,2,3,4" at i = 2.
        if ((i < 2) != (comma != std::string::npos)) return false;
        int64_t v = 0;
        // For the third number `comma` is npos, so substr takes all that is left. An empty part,
        // as in "1,,3", fails in parseInt.
        if (!parseInt(s.substr(0, comma).c_str(), 0, 32767, &v)) return false;
        // Seeds are stored as they are read, so a bad third one leaves two set; the caller then
        // drops its whole local copy.
        seeds[i] = static_cast<int32_t>(v);
        s = i < 2 ? s.substr(comma + 1) : "";
    }
    return true;
}

}  // namespace

const char* captureUsage() {
    return "usage: vesk-capture [--seed N] [--size WxH] [--fps F] [--seconds S] [--log FILE] [--gentle]\n"
           "                    (--out DIR | --mp4 FILE [--mp4-max-mbps N]) [--flash-report FILE]\n"
           "       vesk-capture [--seed N] [--size WxH] [--fps F] [--seconds S] [--log FILE] --flash-report FILE\n"
           "       vesk-capture --scene NAME [--frames N] [--fps F] [--progress A[:B]] [--order O] [--row R]\n"
           "                    [--order-seeds A,B,C] [--run-seeds A,B,C] [--rand-seed N] [--scene-rand-seed N]\n"
           "                    [--stage scene|final] [--background white|black] [--bound-texture S:I] [--size WxH]\n"
           "                    [--gentle (with --stage final)]\n"
           "                    --out DIR\n";
}

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions* options, std::string* error) {
    CaptureOptions o;
    bool sawLabOnly = false, sawShowOnly = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Returns false so that a check can set the message and leave the parser in one statement.
        auto bad = [&](const char* what) {
            *error = "vesk-capture: " + arg + ": " + what;
            return false;
        };
        if (arg.rfind("--", 0) != 0) return bad("unexpected argument");
        // The switches, which take no value.
        if (arg == "--check" || arg == "--resident" || arg == "--gentle") {
            (arg == "--check" ? o.check : arg == "--resident" ? o.resident : o.gentle) = true;
            continue;
        }
        if (i + 1 >= argc) return bad("needs a value");
        // The value is whatever argument comes next, even one that starts with dashes. Moving `i`
        // past it keeps the loop from reading it as an option.
        const char* value = argv[++i];
        int64_t n = 0;
        double x = 0;
        if (arg == "--seed") {
            if (!parseInt(value, 0, std::numeric_limits<int64_t>::max(), &n)) return bad("not a non-negative integer");
            o.seed = n;
        } else if (arg == "--size") {
            const char* cross = std::strchr(value, 'x');
            int64_t w = 0, h = 0;
            // Split at the first 'x': "1024x768" gives "1024" and "768", while "1x2x3" fails
            // because "2x3" is not a whole number.
            if (!cross || !parseInt(std::string(value, cross).c_str(), 1, 8192, &w) || !parseInt(cross + 1, 1, 8192, &h))
                return bad("not WIDTHxHEIGHT (1 to 8192 each)");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (arg == "--fps") {
            if (!parseInt(value, 1, 1000, &n)) return bad("not a frame rate from 1 to 1000");
            o.fps = static_cast<int>(n);
        } else if (arg == "--out") {
            if (!*value) return bad("needs a folder");
            o.outDir = value;
        } else if (arg == "--seconds") {
            if (!parseFloat(value, &x) || x <= 0) return bad("not a positive number of seconds");
            o.seconds = x;
            // Only noted here, not refused, because a later --scene can still change the mode.
            sawShowOnly = true;
        } else if (arg == "--log") {
            o.logPath = value;
            sawShowOnly = true;
        } else if (arg == "--mp4") {
            if (!*value) return bad("needs a file");
            o.mp4Path = value;
            sawShowOnly = true;
        } else if (arg == "--flash-report") {
            if (!*value) return bad("needs a file");
            o.flashReportPath = value;
            sawShowOnly = true;
        } else if (arg == "--mp4-max-mbps") {
            if (!parseInt(value, 1, 1000, &n)) return bad("not a bit rate from 1 to 1000 megabits a second");
            // Not noted as show-only: the check after the loop demands --mp4 with it, and --mp4 is
            // noted.
            o.mp4MaxMbps = static_cast<int>(n);
        } else if (arg == "--scene") {
            o.scene = value;
        } else if (arg == "--frames") {
            if (!parseInt(value, 1, 1000000, &n)) return bad("not a frame count from 1");
            o.frames = static_cast<int>(n);
            sawLabOnly = true;
        } else if (arg == "--progress") {
            const std::string s = value;
            const size_t colon = s.find(':');
            double a = 0, b = 0;
            if (!parseFloat(s.substr(0, colon).c_str(), &a)) return bad("not A or A:B");
            // A single value holds for the whole run: "0.25" gives 0.25 to 0.25, "0:1" gives 0 to
            // 1, and "0.5:" fails on its empty second half.
            b = a;
            if (colon != std::string::npos && !parseFloat(s.substr(colon + 1).c_str(), &b)) return bad("not A or A:B");
            o.progressFrom = static_cast<float>(a);
            o.progressTo = static_cast<float>(b);
            sawLabOnly = true;
        } else if (arg == "--order" || arg == "--row") {
            if (!parseInt(value, 0, 255, &n)) return bad("not from 0 to 255");
            (arg == "--order" ? o.order : o.row) = static_cast<int32_t>(n);
            sawLabOnly = true;
        } else if (arg == "--order-seeds" || arg == "--run-seeds") {
            // Both arrays have the same type, so the conditional yields the chosen array itself
            // and parseSeeds fills it in place.
            if (!parseSeeds(value, arg == "--order-seeds" ? o.orderSeeds : o.runSeeds))
                return bad("not three integers A,B,C from 0 to 32767");
            sawLabOnly = true;
        } else if (arg == "--rand-seed" || arg == "--scene-rand-seed") {
            // `n` has 64 bits, so the largest unsigned 32-bit value, 4294967295, is compared and
            // stored without wrapping.
            if (!parseInt(value, 0, std::numeric_limits<uint32_t>::max(), &n)) return bad("not an unsigned 32-bit integer");
            (arg == "--rand-seed" ? o.randSeed : o.sceneRandSeed) = static_cast<uint32_t>(n);
            sawLabOnly = true;
        } else if (arg == "--stage") {
            if (std::strcmp(value, "scene") == 0) {
                o.stage = LabStage::Scene;
            } else if (std::strcmp(value, "final") == 0) {
                o.stage = LabStage::Final;
            } else {
                return bad("not scene or final");
            }
            sawLabOnly = true;
        } else if (arg == "--background") {
            if (std::strcmp(value, "white") == 0) {
                o.background = LabBackground::White;
            } else if (std::strcmp(value, "black") == 0) {
                o.background = LabBackground::Black;
            } else {
                return bad("not white or black");
            }
            sawLabOnly = true;
        } else if (arg == "--bound-texture") {
            // Sets 0, 1, 2 and 4 are uploaded; set 3 never is.
            const char* colon = std::strchr(value, ':');
            int64_t set = 0, index = 0;
            // `set` is compared with 3 only after parseInt has filled it; the part after the colon
            // is read last.
            if (!colon || !parseInt(std::string(value, colon).c_str(), 0, 4, &set) || set == 3 ||
                !parseInt(colon + 1, 0, 7, &index))
                return bad("not SET:INDEX with SET 0, 1, 2 or 4 and INDEX 0 to 7");
            o.boundTextureSet = static_cast<int>(set);
            o.boundTextureIndex = static_cast<int>(index);
            sawLabOnly = true;
        } else {
            *error = "vesk-capture: " + arg + ": unknown option";
            return false;
        }
    }
    // The comma operator sets the message first and then makes false the value returned.
    if (o.mp4MaxMbps && o.mp4Path.empty()) return *error = "vesk-capture: --mp4-max-mbps needs --mp4 FILE", false;
    if (o.lab()) {
        if (sawShowOnly)
            return *error = "vesk-capture: --seconds, --log, --mp4 and --flash-report belong to the show, not the lab", false;
        if (o.outDir.empty()) return *error = "vesk-capture: the lab needs --out DIR", false;
    } else {
        if (sawLabOnly) return *error = "vesk-capture: that option needs --scene NAME", false;
        // The flash report may be the only output.
        const bool noOutput = o.outDir.empty() && o.mp4Path.empty() && o.flashReportPath.empty();
        // A folder and an MP4 exclude each other, but the flash report goes with either or stands
        // alone: --flash-report with --out passes, --out with --mp4 does not.
        if (noOutput || (!o.outDir.empty() && !o.mp4Path.empty()))
            return *error = "vesk-capture: give one of --out DIR or --mp4 FILE", false;
    }
    *options = o;
    return true;
}

}  // namespace vesk::capture
