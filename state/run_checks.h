// The checking mode: checks that cost time and so stay off unless vesk-capture --check or
// VESK_CHECK=1 turns them on. When off each check is one branch on appState.checksOn. The first
// failed check ends the run: one line on stderr naming what failed, where and at which frame, and
// exit status 3 (kCheckFailedStatus), from whichever thread found it.
#pragma once

#include "state/app_state.h"
#include "state/vec3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {

constexpr int kCheckFailedStatus = 3;

inline bool checksOn() { return appState.checksOn; }

// "GL error 0x0502 after scene hex-field" becomes the printed line, with ", frame N" added once a
// frame has begun. Ends the process.
[[noreturn]] void failCheck(const std::string& what);

// Names the place the next checks run in ("scene", "hex-field"), and puts the previous one back
// when it goes out of scope. The names must outlive it (string literals, catalogue names).
class CheckPlace {
public:
    CheckPlace(const char* kind, const char* name);
    ~CheckPlace();
    CheckPlace(const CheckPlace&) = delete;
    CheckPlace& operator=(const CheckPlace&) = delete;

private:
    const char* savedKind_;
    const char* savedName_;
};

// The first non-finite value of `values` ends the run: "non-finite <what> in <place>, frame N".
void failOnNonFinite(const char* what, const float* values, size_t count);

inline void checkFinite(const char* what, const float* values, size_t count) {
    if (checksOn()) failOnNonFinite(what, values, count);
}
inline void checkFinite(const char* what, float value) { checkFinite(what, &value, 1); }
inline void checkFinite(const char* what, const Vec3& v) {
    if (!checksOn()) return;
    const float values[3] = {v.x, v.y, v.z};
    failOnNonFinite(what, values, 3);
}
// Every Vec3 of a table (points, a profile, particle positions read through `get`).
template <typename Range, typename Get>
void checkFiniteEach(const char* what, const Range& range, Get get) {
    if (!checksOn()) return;
    for (const auto& item : range) {
        const Vec3 v = get(item);
        const float values[3] = {v.x, v.y, v.z};
        failOnNonFinite(what, values, 3);
    }
}

// The heard position is the sequence of segments the sound device plays: `segment` counts the
// segments heard since playback began, and order and row are the song position recorded for that
// segment. The count never goes back, and order and row change only when it moves on (a jump of
// the arrangement to any order entry is a new segment, not a step back). Call once per reading.
void failOnHeardPositionFault(int64_t segment, int32_t order, int32_t row);
inline void checkHeardPosition(int64_t segment, int32_t order, int32_t row) {
    if (checksOn()) failOnHeardPositionFault(segment, order, row);
}

// The mixer's floats for one segment, before they become 16-bit PCM; order and row name it.
void failOnNonFiniteMix(const float* samples, size_t count, int32_t order, int32_t row);
inline void checkMixerOutput(const float* samples, size_t count, int32_t order, int32_t row) {
    if (checksOn()) failOnNonFiniteMix(samples, count, order, row);
}

// Whether a value of VESK_CHECK (null when it is unset) asks for the checks: exactly "1".
bool checkingRequested(const char* value);
// Whether the environment asks the presentation for the checking mode: VESK_CHECK=1.
bool checkingRequestedByEnvironment();

}  // namespace vesk
