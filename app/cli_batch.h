// SPDX-License-Identifier: MIT
// calvora-cli's batch on several threads: equations are gathered into chunks, the chunks are
// solved by a pool of workers, each with a writer of its own, and written to standard output
// in the order they were read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/solution_writer.h"

namespace cli {

// The threads the machine lets this process run on (at least 1).
int AvailableCores();

// Solves equations on up to `jobs` threads and writes what they print to standard output in
// input order, the same bytes as one writer solving them one after the other. At most
// 2 × jobs chunks of at most `chunkEquations` equations are held at a time: once they are
// all taken, Add waits until the oldest is written, so memory stays bounded however long
// the input. Add, AddError, Submit and Finish are called from one thread.
class CParallelBatch {
 public:
  using WriterFactory = std::function<std::unique_ptr<frontend::CSolutionWriter>()>;

  CParallelBatch(int jobs, std::size_t chunkEquations, WriterFactory makeWriter);
  ~CParallelBatch();
  CParallelBatch(const CParallelBatch&) = delete;
  CParallelBatch& operator=(const CParallelBatch&) = delete;

  // Queues an equation (blanks removed); false once standard output has failed, when
  // nothing more should be read.
  bool Add(const std::string& equation);
  // Ends the current chunk with a message that goes to standard error once the output of
  // everything before it is written.
  void AddError(std::string message);
  // Hands the equations gathered so far to the workers, as before the input would wait.
  void Submit();
  // Waits until everything queued is solved and written and ends the workers.
  void Finish();

  // After Finish: whether a writer reported a failed solve, and the errno of a failed
  // write of standard output (0 for none).
  bool AnyFailed() const { return m_AnyFailed; }
  int WriteError() const { return m_WriteError; }

 private:
  enum class SlotState { kFree, kFilling, kQueued, kSolving, kDone };
  // The equations of a chunk are taken one at a time, by its worker and by any that find no
  // chunk queued, so that one slow equation holds up only the worker that solves it. A worker
  // takes the next one by counting it off `taken`, without the lock; the chunk is solved when
  // the last worker in it leaves, since each stays until the count has passed every equation.
  struct Chunk {
    SlotState state = SlotState::kFree;
    std::vector<std::string> equations;  // kept between uses, so their buffers are reused
    std::vector<std::string> outputs;    // what each equation printed, likewise kept
    std::size_t count = 0;
    std::atomic<std::size_t> taken{0};  // equations handed to a worker, and more (while kSolving)
    int inside = 0;                     // workers solving its equations, under the lock
    std::string error;                  // for standard error, after the output
    bool failed = false;
  };

  void Work();
  // The next queued chunk, which becomes kSolving, else the oldest chunk being solved that has
  // an equation no worker has taken, else nullptr. Called with the lock held.
  Chunk* Unstarted();
  // Solves the equations of `chunk` that no worker has taken, with `writer` writing into
  // `text` (the worker's own); called with the lock held.
  void Solve(std::unique_lock<std::mutex>& lock, Chunk& chunk, frontend::CSolutionWriter& writer, std::string& text);
  // Writes every chunk that is solved and next in order; called with the lock held, by the
  // worker that finished one. Only one thread writes at a time.
  void WriteReady(std::unique_lock<std::mutex>& lock);
  Chunk& Filling();

  const int m_Jobs;
  const std::size_t m_ChunkEquations;
  const WriterFactory m_MakeWriter;
  std::vector<Chunk> m_Chunks;  // chunk number n lives in m_Chunks[n % size]
  std::vector<std::thread> m_Threads;
  std::unique_ptr<frontend::CSolutionWriter> m_Alone;  // where no thread could be started
  std::string m_AloneText;                             // and the text it writes into

  std::mutex m_Lock;
  std::condition_variable m_WorkReady;  // a chunk was queued, or the end
  std::condition_variable m_Written;    // a chunk was written and its slot is free
  std::size_t m_NextToFill = 0;
  std::size_t m_NextToSolve = 0;
  std::size_t m_NextToWrite = 0;
  int m_Idle = 0;
  bool m_Writing = false;
  bool m_Stop = false;
  bool m_InputEnded = false;  // Finish has been called
  bool m_Filling = false;
  bool m_AnyFailed = false;
  int m_WriteError = 0;
};

}  // namespace cli
