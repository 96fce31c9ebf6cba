#include "flash/cell_workers.h"

#include <algorithm>
#include <chrono>

namespace vesk::flash {
namespace {

// How long a thread watches for what it waits on before it sleeps: the gaps between one frame's
// runs are shorter than this, the gaps between frames longer.
constexpr auto kWatchFor = std::chrono::microseconds(100);

// Whether `ready` came true within kWatchFor, asking it between yields of the processor.
template <class Ready>
bool watch(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + kWatchFor;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (ready()) return true;
            std::this_thread::yield();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}

}  // namespace

CellWorkers::CellWorkers(int threads) {
    for (int share = 1; share < std::max(1, threads); ++share) workers_.emplace_back([this, share] { workerLoop(share); });
}

CellWorkers::~CellWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_.store(true);
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

// Shares take chunks of rows in turn until none is left: the held cells, where the work is, gather
// in parts of the picture, and fixed halves would leave one thread waiting on the other.
void CellWorkers::runShare(int share) {
    const size_t chunkCells = kChunkRows * rowCells_;
    for (;;) {
        const size_t first = nextChunk_.fetch_add(1, std::memory_order_relaxed) * chunkCells;
        if (first >= cells_) return;
        (*work_)(share, first, std::min(cells_, first + chunkCells));
    }
}

void CellWorkers::run(size_t cells, size_t rowCells, const Work& work) {
    if (workers_.empty()) {
        work(0, 0, cells);
        return;
    }
    work_ = &work;
    cells_ = cells;
    rowCells_ = std::max<size_t>(1, rowCells);
    pending_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
    nextChunk_.store(0, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation_.fetch_add(1, std::memory_order_release);  // publishes the run's fields above
    }
    wake_.notify_all();
    runShare(0);
    const auto finished = [this] { return pending_.load(std::memory_order_acquire) == 0; };
    if (!watch(finished)) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, finished);
    }
    work_ = nullptr;
}

void CellWorkers::workerLoop(int share) {
    unsigned seen = 0;
    for (;;) {
        const auto due = [&] {
            return stopping_.load(std::memory_order_acquire) || generation_.load(std::memory_order_acquire) != seen;
        };
        if (!watch(due)) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, due);
        }
        if (stopping_.load(std::memory_order_acquire)) return;
        seen = generation_.load(std::memory_order_acquire);
        runShare(share);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace vesk::flash
