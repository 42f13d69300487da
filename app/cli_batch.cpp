// SPDX-License-Identifier: MIT
// calvora-cli's batch on several threads.
#include "cli_batch.h"

#include <pthread.h>
#include <sched.h>
#include <sys/uio.h>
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CALVORA_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CALVORA_SANITIZED 1
#endif

constexpr std::size_t kWorkerStack = std::size_t{1} << 20;

// The room the outputs of a chunk keep for the next equations in its place, at most: what
// lies beyond goes, the longest texts' room first.
constexpr std::size_t kKeptChunkRoom = 256 << 10;

// Frees the room of the longest of `texts` until what they keep is at most kKeptChunkRoom.
void KeepRoom(std::vector<std::string>& texts) {
  std::size_t kept = 0;
  for (const std::string& t : texts) kept += t.capacity();
  while (kept > kKeptChunkRoom) {
    std::string* longest = &texts.front();
    for (std::string& t : texts)
      if (t.capacity() > longest->capacity()) longest = &t;
    kept -= longest->capacity();
    std::string().swap(*longest);
    kept += longest->capacity();  // the room of an empty string, if it has any
  }
}

// Writes the first `count` of `texts` to standard output one after the other, as few at a
// time as one call takes; the errno of a failed write, else 0.
int WriteAll(const std::vector<std::string>& texts, std::size_t count) {
  constexpr std::size_t kAtOnce = 64;  // far below any system's limit of pieces a call
  std::size_t next = 0;  // the first text not yet handed to a call
  std::size_t offset = 0;  // what of it a short write has written already
  while (next < count) {
    iovec pieces[kAtOnce];
    int n = 0;
    for (std::size_t k = next; k < count && n < static_cast<int>(kAtOnce); ++k) {
      const std::size_t skip = k == next ? offset : 0;
      if (texts[k].size() == skip) continue;
      pieces[n].iov_base = const_cast<char*>(texts[k].data() + skip);
      pieces[n].iov_len = texts[k].size() - skip;
      ++n;
    }
    if (n == 0) return 0;
    ssize_t written = writev(STDOUT_FILENO, pieces, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    // Past the texts written in full, to where the write stopped.
    for (std::size_t left = static_cast<std::size_t>(written); next < count;) {
      const std::size_t rest = texts[next].size() - offset;
      if (left < rest) {
        offset += left;
        break;
      }
      left -= rest;
      offset = 0;
      ++next;
    }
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
  // for as often as it has threads. Each worker's writer (a third of a megabyte) comes from
  // that heap too, and the heap is not trimmed: a block that large would otherwise be mapped
  // apart and unmapped when the worker ends, and unmapping memory that several threads have
  // touched stops them all while it is done (0.05 to 0.4 ms a writer at the end of a short
  // batch on a virtual machine). What the heap keeps is bounded by the batch's workers.
  if (m_Jobs > 1) {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);  // well within every version's limit (32 MB)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
  }
#endif
#if defined(__GLIBC__) && !defined(CALVORA_SANITIZED)
  // A worker's stack: a solve needs less than 32 KB of it (deep brackets, --all, --explain and
  // --json included). The C library's default of 8 MB a thread would overflow the 40 MB it keeps
  // of ended threads' stacks with six workers, and each stack beyond is unmapped when its worker
  // is joined. A sanitizer's build keeps the default: its frames are larger.
  if (m_Jobs > 1) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
      if (pthread_attr_setstacksize(&attributes, kWorkerStack) == 0) pthread_setattr_default_np(&attributes);
      pthread_attr_destroy(&attributes);
    }
  }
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
  while (Chunk* next = Unstarted()) Solve(lock, *next, *m_Alone, m_AloneText);
}

void CParallelBatch::Finish() {
  Submit();
  {
    std::unique_lock<std::mutex> lock(m_Lock);
    // From now on a worker that is waiting is woken to help with the chunks left.
    m_InputEnded = true;
    if (m_Idle > 0) m_WorkReady.notify_all();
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
  std::string text;  // where this worker's writer writes, kept as long as the longest text
  std::unique_lock<std::mutex> lock(m_Lock);
  for (;;) {
    ++m_Idle;
    Chunk* chunk = nullptr;
    m_WorkReady.wait(lock, [&] { return (chunk = Unstarted()) != nullptr || m_Stop; });
    --m_Idle;
    if (chunk == nullptr) return;  // stopped with nothing left
    Solve(lock, *chunk, *writer, text);
  }
}

CParallelBatch::Chunk* CParallelBatch::Unstarted() {
  // A chunk of its own first: workers that share one meet at its counter and its end.
  if (m_NextToSolve < m_NextToFill) {
    Chunk& chunk = m_Chunks[m_NextToSolve++ % m_Chunks.size()];
    chunk.state = SlotState::kSolving;
    chunk.taken.store(0, std::memory_order_relaxed);
    if (chunk.outputs.size() < chunk.count) chunk.outputs.resize(chunk.count);
    return &chunk;
  }
  for (std::size_t n = m_NextToWrite; n < m_NextToSolve; ++n) {
    Chunk& chunk = m_Chunks[n % m_Chunks.size()];
    if (chunk.state == SlotState::kSolving && chunk.taken.load(std::memory_order_relaxed) < chunk.count) return &chunk;
  }
  return nullptr;
}

void CParallelBatch::Solve(std::unique_lock<std::mutex>& lock, Chunk& chunk, frontend::CSolutionWriter& writer,
                           std::string& text) {
  ++chunk.inside;
  // Once the input has ended, a worker that waits may help with the rest of this chunk: the
  // batch's end waits for it. Before, a worker that is awake helps when it has nothing else
  // to do, but none is woken for it, since new chunks keep the workers busy (and waking them
  // all for every chunk while the oldest holds up the output only costs the waking).
  if (m_InputEnded && m_Idle > 0 && chunk.taken.load(std::memory_order_relaxed) + 1 < chunk.count)
    m_WorkReady.notify_one();
  // After a failed write nothing more is shown, so nothing more is solved.
  const bool skip = m_WriteError != 0;
  lock.unlock();
  bool failed = false;
  for (std::size_t i; (i = chunk.taken.fetch_add(1, std::memory_order_relaxed)) < chunk.count;) {
    // The writer grows its text a piece at a time; in the worker's own text that happens
    // seldom, and the equation's place gets a copy of the length it needs.
    text.clear();
    if (!skip && !writer.Write(chunk.equations[i], text)) failed = true;
    chunk.outputs[i].assign(text);
  }
  lock.lock();
  if (failed) chunk.failed = true;
  // The last worker to leave hands the chunk on: every equation was taken, and each worker
  // that took one has left.
  if (--chunk.inside == 0) {
    chunk.state = SlotState::kDone;
    WriteReady(lock);
  }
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
      error = WriteAll(chunk.outputs, chunk.count);
      if (!chunk.error.empty()) std::fputs(chunk.error.c_str(), stderr);
    }
    lock.lock();
    if (error != 0) m_WriteError = error;
    if (chunk.failed || !chunk.error.empty()) m_AnyFailed = true;
    // Each equation's text keeps the room it grew to, so that the next equation in its place
    // seldom allocates; but the chunks in flight stay small, so the longest give theirs up.
    KeepRoom(chunk.outputs);
    chunk.count = 0;
    chunk.error.clear();
    chunk.failed = false;
    chunk.state = SlotState::kFree;
    ++m_NextToWrite;
    m_Written.notify_all();
  }
  m_Writing = false;
}

}  // namespace cli
