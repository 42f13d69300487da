// SPDX-License-Identifier: MIT
// calvora-cli's batch on several threads.
#include "cli_batch.h"

#include <sched.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace cli {

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

// Writes all of `text` to standard output; the errno of a failed write, else 0.
int WriteAll(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else if (n < 0 && errno == EINTR) continue;
    else return n < 0 ? errno : EIO;
  }
  return 0;
}

}  // namespace

CParallelBatch::CParallelBatch(int jobs, std::size_t chunkEquations, WriterFactory makeWriter)
    : m_Jobs(jobs < 1 ? 1 : jobs),
      m_ChunkEquations(chunkEquations < 1 ? 1 : chunkEquations),
      m_MakeWriter(std::move(makeWriter)),
      m_Chunks(2 * static_cast<std::size_t>(m_Jobs)) {
#if defined(__GLIBC__)
  // The workers allocate little once running (a chunk's strings keep their room), so one heap
  // serves them all: the C library would give each thread a heap of its own at its first
  // allocation, an address range reserved, trimmed and first touched, which a short batch pays
  // for as often as it has threads.
  if (m_Jobs > 1) mallopt(M_ARENA_MAX, 1);
#endif
}

CParallelBatch::~CParallelBatch() { Finish(); }

CParallelBatch::Chunk& CParallelBatch::Filling() {
  Chunk& chunk = m_Chunks[m_NextToFill % m_Chunks.size()];
  if (!m_Filling) {
    // The slot comes free once the chunk it held ChunkEquations × slots ago is written.
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Written.wait(lock, [&] { return chunk.state == SlotState::kFree; });
    chunk.state = SlotState::kFilling;
    m_Filling = true;
  }
  return chunk;
}

bool CParallelBatch::Add(const std::string& equation) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_WriteError != 0) return false;
  }
  Chunk& chunk = Filling();
  if (chunk.count == chunk.equations.size()) chunk.equations.emplace_back();
  chunk.equations[chunk.count++] = equation;
  if (chunk.count >= m_ChunkEquations) Submit();
  return true;
}

void CParallelBatch::AddError(std::string message) {
  Filling().error = std::move(message);
  Submit();
}

void CParallelBatch::Submit() {
  if (!m_Filling) return;
  Chunk& chunk = m_Chunks[m_NextToFill % m_Chunks.size()];
  std::unique_lock<std::mutex> lock(m_Lock);
  chunk.state = SlotState::kQueued;
  m_Filling = false;
  ++m_NextToFill;
  // A worker more only where every one started is busy: a single equation starts one.
  if (m_Idle == 0 && static_cast<int>(m_Threads.size()) < m_Jobs) {
    try {
      m_Threads.emplace_back([this] { Work(); });
      return;
    } catch (const std::system_error&) {
      // No thread to be had (a limit on processes): the workers there are go on alone.
    }
  }
  if (!m_Threads.empty()) {
    m_WorkReady.notify_one();
    return;
  }
  // Not a single worker: this thread solves the chunk now, as one thread would.
  if (!m_Alone) m_Alone = m_MakeWriter();
  while (m_NextToSolve < m_NextToFill) SolveNext(lock, *m_Alone);
}

void CParallelBatch::Finish() {
  Submit();
  {
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Written.wait(lock, [&] { return m_NextToWrite == m_NextToFill; });
    m_Stop = true;
  }
  m_WorkReady.notify_all();
  for (std::thread& t : m_Threads) t.join();
  m_Threads.clear();
}

void CParallelBatch::Work() {
  // Each worker's own writer: an engine keeps its state in its object, so workers share nothing.
  const std::unique_ptr<frontend::CSolutionWriter> writer = m_MakeWriter();
  std::unique_lock<std::mutex> lock(m_Lock);
  for (;;) {
    ++m_Idle;
    m_WorkReady.wait(lock, [&] { return m_Stop || m_NextToSolve < m_NextToFill; });
    --m_Idle;
    if (m_NextToSolve >= m_NextToFill) return;  // stopped with nothing left
    SolveNext(lock, *writer);
  }
}

void CParallelBatch::SolveNext(std::unique_lock<std::mutex>& lock, frontend::CSolutionWriter& writer) {
  Chunk& chunk = m_Chunks[m_NextToSolve++ % m_Chunks.size()];
  chunk.state = SlotState::kSolving;
  const bool skip = m_WriteError != 0;
  lock.unlock();
  // After a failed write nothing more is shown, so nothing more is solved.
  for (std::size_t i = 0; i < chunk.count && !skip; ++i)
    if (!writer.Write(chunk.equations[i], chunk.output)) chunk.failed = true;
  lock.lock();
  chunk.state = SlotState::kDone;
  WriteReady(lock);
}

void CParallelBatch::WriteReady(std::unique_lock<std::mutex>& lock) {
  if (m_Writing) return;  // the thread writing now also writes this chunk when its turn comes
  m_Writing = true;
  for (;;) {
    Chunk& chunk = m_Chunks[m_NextToWrite % m_Chunks.size()];
    if (chunk.state != SlotState::kDone) break;
    const bool write = m_WriteError == 0;
    lock.unlock();
    int error = 0;
    if (write) {
      error = WriteAll(chunk.output);
      if (!chunk.error.empty()) std::fputs(chunk.error.c_str(), stderr);
    }
    lock.lock();
    if (error != 0) m_WriteError = error;
    if (chunk.failed || !chunk.error.empty()) m_AnyFailed = true;
    chunk.count = 0;
    chunk.output.clear();
    chunk.error.clear();
    chunk.failed = false;
    chunk.state = SlotState::kFree;
    ++m_NextToWrite;
    m_Written.notify_all();
  }
  m_Writing = false;
}

}  // namespace cli
