#include "flash/cell_workers.h"

#include <algorithm>

namespace vesk::flash {

CellWorkers::CellWorkers(int threads) {
    for (int share = 1; share < std::max(1, threads); ++share) workers_.emplace_back([this, share] { workerLoop(share); });
}

CellWorkers::~CellWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        cells_ = cells;
        rowCells_ = std::max<size_t>(1, rowCells);
        pending_ = static_cast<int>(workers_.size());
        nextChunk_.store(0, std::memory_order_relaxed);
        ++generation_;
    }
    wake_.notify_all();
    runShare(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

void CellWorkers::workerLoop(int share) {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        runShare(share);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --pending_;
        }
        done_.notify_one();
    }
}

}  // namespace vesk::flash
