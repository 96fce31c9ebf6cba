#include "tools/capture/ffmpeg_pipe.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::capture {
namespace {

constexpr int kPipeBytes = 1 << 20;  // the usual limit for users (/proc/sys/fs/pipe-max-size)
constexpr int kLowestPriority = 19;

}  // namespace

bool ffmpegAvailable() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/ffmpeg";
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

FfmpegPipe::~FfmpegPipe() {
    std::string ignored;
    if (fd_ >= 0 || pid_ > 0) finish(&ignored);
}

bool FfmpegPipe::start(const std::string& mp4Path, const std::string& wavPath, int width, int height, int fps,
                       int maxMbps, std::string* error) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(fps);
    std::vector<std::string> args{
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-video_size", size, "-framerate", rate, "-i", "pipe:0",
        "-i", wavPath,
        "-map", "0:v", "-map", "1:a",
        "-vf", "vflip",  // GL's rows come bottom first
        "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", "-r", rate,
        "-c:a", "aac", "-b:a", "192k", "-ar", "44100", "-ac", "2"};
    if (maxMbps > 0) {
        // The quality still sets the rate, up to the cap; the encoder's buffer holds two seconds'
        // worth at the cap, so a burst of flashing frames borrows from the calm ones around it.
        const std::string cap = std::to_string(maxMbps) + "M";
        const std::string buffer = std::to_string(2 * maxMbps) + "M";
        args.insert(args.end(), {"-maxrate", cap, "-bufsize", buffer});
    }
    // The name is the user's: "file:" keeps ffmpeg from reading it as a protocol or an option.
    args.push_back("file:" + mp4Path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("vesk-capture: cannot make a pipe for ffmpeg: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        *error = std::string("vesk-capture: cannot start ffmpeg: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        // The encoder yields to the drawing: the frame loop is the capture's critical path, and its
        // rasterizer leaves a core idle while the next frame's calls are being recorded, which is
        // where ffmpeg then runs. (It never starves: once the frames in flight are all waiting for
        // it, the loop stops and ffmpeg has the machine.) The bytes it writes do not change.
        setpriority(PRIO_PROCESS, 0, kLowestPriority);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp("ffmpeg", argv.data());
        _exit(127);
    }
    close(fds[0]);
    fd_ = fds[1];
    pid_ = child;
    // A deeper pipe (as deep as the system lets a user make one) lets a frame go in fewer waits for
    // ffmpeg to read; a refusal leaves the default depth, which works as well, only with more switches.
    fcntl(fd_, F_SETPIPE_SZ, kPipeBytes);
    // A stopped ffmpeg shows as a failed write, not as a signal that ends the capture.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool FfmpegPipe::write(const std::vector<uint8_t>& rgba) {
    const uint8_t* data = rgba.data();
    size_t left = rgba.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool FfmpegPipe::finish(std::string* error) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t waited = waitpid(pid_, &status, 0);
    pid_ = -1;
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "vesk-capture: ffmpeg failed (exit status " +
                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

}  // namespace vesk::capture
