// The page bridge: every call between the program and the page's script, in both directions. The
// script's side is the `page` object that index.html hands the program as Module.veskPage; each
// call below is one of its members, in the same order. (The sound device's calls stay in
// web_audio.cpp; they reach only page.audio, the context and output the page made on the Run click.)
//
//   page member        direction          what it does
//   waitChoice(wake)   program -> page    shows the choices; wakes the program with the answer
//   nextFrame(wake)    program -> page    wakes the program at the browser's next animation frame
//   canvasReady(w, h)  program -> page    the canvas has its size: fit it to the page and show it
//   state(name)        program -> page    the run's phase ("loading", "show"): window.veskState
//   log(line)          program -> page    one line of the frames' log: window.veskLog
//   order(n)           program -> page    an order entry the mixer started: window.veskOrders
//   line(text)         program -> page    the one status line under the canvas
//   ended(status)      program -> page    the run is over: the one place a run ends
//   frameCost(ms)      program -> page    a frame's CPU up to handing WebGL its draws: window.veskFrameCosts
//   seed()             page -> program    the calendar seconds of the run (?seed=N, or the clock)
#pragma once

#include <cstdint>

namespace vesk::platform::web {

// Waits, with the wasm stack put aside, until the viewer answers the choices: 0 for Quit, 1..3 for
// the resolution of Run (1024x768, 1280x1024, 1080p) plus 4 for "Fullscreen" and 8 for "Gentle",
// -1 when the choices cannot be shown.
int waitForChoice();
// Waits, with the wasm stack put aside, for the browser's next animation frame.
void waitForNextFrame();
void canvasReady(int width, int height);
void showRunPhase(const char* name);
void logLine(const char* line);
void orderStarted(int order);
void showLine(const char* text);
// Ends the run with `status`: the program's key listeners go and the page is told, once, whether the
// run returns from its entry point or the arrangement's end exits from inside a frame.
void endRun(int status);
// The milliseconds a frame took from its start until its draws were handed to WebGL (the wait for
// the next animation frame not counted).
void frameCost(double ms);
int64_t pageSeedSeconds();

}  // namespace vesk::platform::web
