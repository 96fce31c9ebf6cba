// The show offline: the start-up and the driven show that every front end shares, each frame read
// back and written out as PNG files or to ffmpeg, and the song as a WAV.
#include "tools/capture/show_capture.h"

#include "app/capture_log.h"
#include "app/driven_show.h"
#include "app/show_startup.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/flash_report_output.h"
#include "tools/capture/frame_writer.h"
#include "tools/capture/offscreen_gl.h"
#include "tools/capture/output_dir.h"
#include "tools/capture/progress_bar.h"
#include "tools/capture/resident_size.h"
#include "tools/wav/wav_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vesk::capture {
namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

bool writeWav(const std::string& path, const SongTrack& track, uint64_t samples) {
    WavFile wav;
    if (!wav.open(path, OUTPUT_RATE)) return false;
    wav.write(track.pcm.data(), std::min<uint64_t>(samples, track.frames()));
    return wav.close();
}

// A temporary WAV beside nothing of the user's, for ffmpeg to read the audio from.
std::string temporaryWavPath() {
    char pattern[] = "/tmp/vesk-capture-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return {};
    close(fd);
    return pattern;
}

// PNGs are encoded on as many threads as there are processors (ffmpeg encodes in its own process).
// ffmpeg, which runs at the lowest priority, is given more frames ahead, so that it has one to
// encode whenever the frame loop leaves a core idle.
constexpr int kFramesAheadOfFfmpeg = 8;

FrameWriterSetup frameWriterSetup(const CaptureOptions& options, FfmpegPipe* ffmpeg) {
    FrameWriterSetup setup;
    setup.outDir = options.outDir;
    setup.ffmpeg = ffmpeg;
    setup.width = options.width;
    setup.height = options.height;
    setup.pngThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    setup.framesInFlight = ffmpeg ? kFramesAheadOfFfmpeg : setup.pngThreads + 2;
    return setup;
}

}  // namespace

int runShowCapture(const CaptureOptions& options) {
    std::string error;
    // Every output is tried before the long work starts.
    if (!options.outDir.empty() && !prepareOutputDir(options.outDir, &error)) return fail(error);
    if (!options.mp4Path.empty()) {
        if (!ffmpegAvailable()) return fail("vesk-capture: --mp4 needs the ffmpeg command (Debian package ffmpeg)");
        if (options.width % 2 || options.height % 2) return fail("vesk-capture: --mp4 needs an even width and height");
        if (!checkWritableFile(options.mp4Path, &error)) return fail(error);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(nullptr, std::fclose);
    if (!options.logPath.empty()) {
        log.reset(std::fopen(options.logPath.c_str(), "w"));
        if (!log) return fail("vesk-capture: " + options.logPath + ": cannot write");
    }
    FlashReportOutput flashReport;
    if (!flashReport.open(options.flashReportPath, options.width, options.height, options.fps, &error)) return fail(error);
    if (!openOffscreenGL(options.width, options.height, &error)) return fail("vesk-capture: " + error);

    appState.checksOn = options.check;
    appState.gentle = options.gentle;
    if (!startUpShow({options.seed, true}, &error)) return fail("vesk-capture: " + error);
    if (options.resident) reportResident("after loading");
    DrivenShowRequest request;
    request.seedSeconds = options.seed;
    request.fps = options.fps;
    request.seconds = options.seconds;
    const DrivenShow show = startDrivenShow(request);
    const SongTrack& track = show.track;
    const int64_t frameCount = show.frameCount;
    const uint64_t sampleCount = show.sampleCount;

    FfmpegPipe ffmpeg;
    std::string wavForFfmpeg;
    if (!options.mp4Path.empty()) {
        wavForFfmpeg = temporaryWavPath();
        if (wavForFfmpeg.empty() || !writeWav(wavForFfmpeg, track, sampleCount))
            return fail("vesk-capture: cannot write a temporary WAV for ffmpeg");
        if (!ffmpeg.start(options.mp4Path, wavForFfmpeg, options.width, options.height, options.fps,
                          options.mp4MaxMbps.value_or(0), &error)) {
            std::remove(wavForFfmpeg.c_str());
            return fail(error);
        }
    }
    if (log) std::fputs(kCaptureLogHeader, log.get());

    ProgressBar progress(frameCount);
    int status = 0;
    FrameWriter writer(frameWriterSetup(options, options.mp4Path.empty() ? nullptr : &ffmpeg));
    for (int64_t f = 0; f < frameCount && !writer.failed(); ++f) {
        const DrivenFrame drawn = drawDrivenFrame(show, f);
        std::vector<uint8_t>* pixels = writer.takeBuffer();
        readPixels(options.width, options.height, pixels);
        flashReport.add(*pixels);  // before the writer's threads take the pixels
        writer.write(f, pixels);
        if (log) std::fputs(drivenFrameLogLine(f, drawn).c_str(), log.get());
        platform::swapBuffers(appState.window);
        progress.update(f + 1);
    }
    if (const auto failure = writer.finish()) status = fail("\nvesk-capture: " + failure->message);
    if (status == 0) progress.finish(frameCount);

    if (!options.mp4Path.empty()) {
        if (!ffmpeg.finish(&error) && status == 0) status = fail(error);
        std::remove(wavForFfmpeg.c_str());
    }
    if (status == 0 && !flashReport.finish(&error)) status = fail(error);
    if (status == 0 && !options.outDir.empty() && !writeWav(options.outDir + "/audio.wav", track, sampleCount))
        status = fail("vesk-capture: " + options.outDir + "/audio.wav: cannot write");
    if (log && std::fflush(log.get()) != 0 && status == 0) status = fail("vesk-capture: " + options.logPath + ": write failed");
    if (options.resident) reportResident("at the end");
    return status;
}

}  // namespace vesk::capture
