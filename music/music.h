// The music library: module source, XM loader, player, effects and mixer, producing PCM into memory
// with no device. Include this one header to load a module and mix it.
//
// Glossary
//   sample   one value of an instrument's recording (signed 16 bits once loaded), or one value of the
//            output; `Sample` is also the record of one recording with its loop.
//   frame    one output instant: two values, left then right, at OUTPUT_RATE frames per second.
//   segment  SEGMENT_FRAMES (884) frames, about 20 ms: the unit `mixSegment` produces and the unit
//            the song position is recorded for.
//   tick     the player's time step, `samplesPerTick` frames (2.5 s / bpm); effects act per tick.
//   row      one line of a pattern: one cell per channel; a row lasts `speed` ticks.
//   order    an index into the order table, which names the pattern to play; "order entry".
//   period   a note's pitch as the player computes with it: lower is higher, in the linear table
//            64 units per semitone; turned into a frequency for the voice every tick it changes.
//
// Use: install a module source (e.g. setResourceBytes + installResourceFileSource), createModule("XM")
// (with a reason string for files it refuses), choose the arrangement (the show's by default, or
// ArrangementMode::Plain for tools), resetPlayback, then mixSegment into a MixRing as often as needed;
// setArrangementEndHook says what happens when the arrangement is over. renderModule does all of this
// for a whole song, ending at the exact frame at which its arrangement ends.
#pragma once

#include "music/effects.h"
#include "music/envelopes.h"
#include "music/mixer.h"
#include "music/module.h"
#include "music/module_source.h"
#include "music/offline_render.h"
#include "music/periods.h"
#include "music/player.h"
#include "music/voice.h"
#include "music/xm_loader.h"
