// A frame's per-cell work split across threads: the calling thread and each worker thread take
// chunks of rows of cells until all are taken, and run returns when every chunk is done. The workers
// live as long as the object and wait between frames. With one thread no thread is made and run
// calls the work itself, which is what a build without threads (the page) gets.
//
// A frame runs several splits one after another (the cells' means, the limiter's two passes, the
// blend), and waking a sleeping thread costs tens of microseconds each time, more with more
// threads. So a worker that has finished watches for the next run for a short while before it
// sleeps, and the caller watches for the workers to finish before it sleeps; a run that comes
// within that while starts at once.
//
// The cells of a share must not touch another share's cells: the work is split, not locked.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::flash {

class CellWorkers {
public:
    // `threads` counts the caller: 1 runs everything on it.
    explicit CellWorkers(int threads);
    ~CellWorkers();
    CellWorkers(const CellWorkers&) = delete;
    CellWorkers& operator=(const CellWorkers&) = delete;

    int shares() const { return static_cast<int>(workers_.size()) + 1; }

    // work(share, first, end) for chunks of cells [first, end) that together make [0, cells), each
    // chunk whole rows of `rowCells`; `share` (0 .. shares() - 1) names the thread, so that the work
    // can sum into slots of its own.
    using Work = std::function<void(int share, size_t first, size_t end)>;
    void run(size_t cells, size_t rowCells, const Work& work);

private:
    void workerLoop(int share);
    void runShare(int share);

    // Small enough that eight threads share a frame's few heavy rows: chunks of 8 rows left threads
    // idle at the end of the limiter's passes on the show's frames.
    static constexpr size_t kChunkRows = 2;

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const Work* work_ = nullptr;
    size_t cells_ = 0, rowCells_ = 1;
    std::atomic<size_t> nextChunk_{0};
    // One a run: a worker runs its share once per new value. Raised under mutex_, so that a worker
    // about to sleep on wake_ cannot miss it.
    std::atomic<unsigned> generation_{0};
    std::atomic<int> pending_{0};  // workers still at the current run; the last one out notifies done_ under mutex_
    std::atomic<bool> stopping_{false};
};

}  // namespace vesk::flash
