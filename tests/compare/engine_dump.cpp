// SPDX-License-Identifier: MIT
// Raw engine output for a byte-for-byte comparison of two engine builds.
//
//   engine_dump lines FILE     every line of FILE is an equation
//   engine_dump traces FILE    every "EQ " line of a trace file is an equation
//   engine_dump random N SEED [PART PARTS]
//                              N random equations from a fixed generator; with
//                              PART and PARTS only those whose index modulo
//                              PARTS is PART, so that parts can run in parallel
//   engine_dump equations N SEED
//                              the same N random equations, one per line, not
//                              solved (for tools that solve or judge them on
//                              their own)
//
// Each equation is solved at several output capacities, from one byte up to
// the window's 80,000, into an empty buffer and into one that already holds a
// text, and also with message texts that put text in front of the output. All
// solves run on one engine object in a fixed order, so state left behind by
// one solve would show in the next. For every solve the dump holds the
// equation, the capacity, the result code and the output's bytes with their
// count, so that two dumps are equal exactly when every output byte is.
//
// The program only uses the engine's public interface, so the same source
// builds against the engine of any commit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

// A fixed generator (splitmix64), so that a seed gives the same equations
// with every compiler and standard library.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }
};

const char* const kFunctions[] = {"sin", "cos", "tan", "sqr", "exp", "log", "lgt", "asn",
                                  "acs", "atn", "hsn", "hcs", "htn", "ahs", "ahc", "aht"};
const char* const kNumbers[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12",
                                "0.5", "0.25", ".5", "1.5", "2.5", "100", "1000", "0.001",
                                "1e3", "2.5E-4", "1e6", "1e-6", "3.14159", "2.71828", "1e18",
                                "1e-18", "1e19", "1e-19", "0.1", "7.", "999999.5", "123456.7"};

void Expression(Random& r, std::string& out, int depth);

void Number(Random& r, std::string& out) {
  if (r.Chance(60)) {
    out += r.Pick(kNumbers);
    return;
  }
  out += std::to_string(r.Below(r.Chance(50) ? 10 : 1000));
  if (r.Chance(30)) out += "." + std::to_string(r.Below(1000));
}

void Atom(Random& r, std::string& out, int depth) {
  const int what = depth <= 0 ? r.Below(3) : r.Below(11);
  switch (what) {
    case 0:
      Number(r, out);
      return;
    case 1:
    case 3:
      out += 'x';
      return;
    case 2:
      out += r.Chance(70) ? 'x' : static_cast<char>('a' + r.Below(26));
      return;
    case 4:
    case 5:
    case 6:
      out += r.Pick(kFunctions);
      out += '(';
      Expression(r, out, depth - 1);
      out += ')';
      return;
    case 7:
      out += '(';
      Expression(r, out, depth - 1);
      out += ')';
      return;
    default:
      if (r.Chance(50)) out += 'x';
      else Number(r, out);
      return;
  }
}

void Power(Random& r, std::string& out, int depth) {
  Atom(r, out, depth);
  if (r.Chance(20)) {
    out += '^';
    if (r.Chance(15)) out += '-';
    Atom(r, out, depth - 1);
  }
}

void Term(Random& r, std::string& out, int depth) {
  const int factors = 1 + (r.Chance(35) ? r.Below(2) : 0);
  for (int i = 0; i < factors; ++i) {
    if (i > 0) out += r.Chance(65) ? '*' : '/';
    if (i > 0 && r.Chance(5)) out += '-';
    Power(r, out, depth);
  }
}

void Expression(Random& r, std::string& out, int depth) {
  if (r.Chance(12)) out += '-';
  const int terms = 1 + (r.Chance(45) ? r.Below(3) : 0);
  for (int i = 0; i < terms; ++i) {
    if (i > 0) out += r.Chance(60) ? '+' : '-';
    Term(r, out, depth);
  }
}

// Most equations are well formed; some are damaged by a few random edits, so
// that every syntax error and the limits are among them.
std::string RandomEquation(Random& r) {
  std::string e;
  const int kind = r.Below(100);
  if (kind < 2) {
    const int pairs = 28 + r.Below(5);  // around the nesting limit
    e = std::string(static_cast<std::size_t>(pairs), '(') + "x" + std::string(static_cast<std::size_t>(pairs), ')') +
        "=" + std::to_string(r.Below(10));
    return e;
  }
  if (kind < 4) {
    e = "x";
    while (e.size() < 240 + static_cast<std::size_t>(r.Below(30))) {
      e += r.Chance(50) ? '+' : '*';
      Atom(r, e, 0);
    }
    e += "=1";
    return e;
  }
  const int depth = 1 + r.Below(3);
  Expression(r, e, depth);
  e += '=';
  std::string right;
  Expression(r, right, r.Chance(60) ? 0 : depth - 1);
  e += right;
  if (r.Chance(30)) e = e.substr(e.find('=') + 1) + "=" + e.substr(0, e.find('='));
  if (kind >= 88) {
    static const char kAlphabet[] = "0123456789.+-*/^=()xyzabcdeEsincotaqrpxlgh!# ";
    const int edits = 1 + r.Below(3);
    for (int i = 0; i < edits && !e.empty(); ++i) {
      const std::size_t at = static_cast<std::size_t>(r.Below(static_cast<int>(e.size())));
      const char c = kAlphabet[r.Below(static_cast<int>(sizeof kAlphabet - 1))];
      switch (r.Below(3)) {
        case 0: e.erase(at, 1); break;
        case 1: e.insert(at, 1, c); break;
        default: e[at] = c; break;
      }
    }
  }
  return e;
}

// Output capacities, terminator included: from one byte (room for the
// terminator alone) up to the window's buffer.
const std::size_t kCapacities[] = {1, 2, 3, 9, 40, 100, 333, 1024, 4096, 80000};

// A buffer that already holds text: the engine appends behind it.
const char kPrefix[] = "earlier text\r\n";

// Messages with text in front of the "%s", which the engine must put in front
// of everything the solve printed.
void InstallFrontMessages(engine::CEquationEngine& e) {
  for (int slot = 2; slot <= 33; ++slot) {
    const char* text = e.Message(slot);
    if (std::strncmp(text, "%s", 2) != 0) continue;
    std::string changed = "<" + std::to_string(slot) + ">%s" + (text + 2);
    e.SetMessage(slot, changed.c_str());
  }
}

struct Dumper {
  std::unique_ptr<engine::CEquationEngine> plain = std::make_unique<engine::CEquationEngine>();
  std::unique_ptr<engine::CEquationEngine> front = std::make_unique<engine::CEquationEngine>();
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(engine::kOutputRoom + 16);

  Dumper() { InstallFrontMessages(*front); }

  void Write(const std::string& equation, const char* variant, std::size_t capacity, int code) {
    const std::size_t n = std::strlen(buffer.get());
    std::printf("EQ %s\nVARIANT %s CAP %zu CODE %d BYTES %zu\n", equation.c_str(), variant, capacity, code, n);
    std::fwrite(buffer.get(), 1, n, stdout);
    // The bytes behind the terminator up to the capacity must be untouched.
    bool spilled = false;
    for (std::size_t i = capacity; i < capacity + 16; ++i) spilled |= buffer[i] != '#';
    std::printf("\n%s", spilled ? "SPILLED\n" : "");
  }

  // With `all` unset, a shorter list of capacities: the random equations are many.
  void Solve(const std::string& equation, bool all) {
    for (const std::size_t capacity : kCapacities) {
      if (!all && capacity != 1 && capacity != 2 && capacity != 40 && capacity != 333 && capacity != 4096 &&
          capacity != 80000)
        continue;
      std::memset(buffer.get(), '#', engine::kOutputRoom + 16);
      buffer[0] = 0;
      const int code = plain->Solve(equation.c_str(), buffer.get(), capacity);
      Write(equation, "empty", capacity, code);
    }
    for (const std::size_t capacity : {std::size_t{20}, std::size_t{80000}}) {
      if (!all && capacity != 80000) continue;
      std::memset(buffer.get(), '#', engine::kOutputRoom + 16);
      std::memcpy(buffer.get(), kPrefix, sizeof kPrefix);
      const int code = plain->Solve(equation.c_str(), buffer.get(), capacity);
      Write(equation, "prefix", capacity, code);
    }
    for (const std::size_t capacity : {std::size_t{50}, std::size_t{80000}}) {
      if (!all && capacity != 80000) continue;
      std::memset(buffer.get(), '#', engine::kOutputRoom + 16);
      buffer[0] = 0;
      const int code = front->Solve(equation.c_str(), buffer.get(), capacity);
      Write(equation, "front", capacity, code);
    }
  }
};

std::vector<std::string> ReadLines(const char* path, bool tracesOnly) {
  std::vector<std::string> lines;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::perror(path);
    std::exit(2);
  }
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!tracesOnly) lines.push_back(line);
    else if (line.rfind("EQ ", 0) == 0) lines.push_back(line.substr(3));
    line.clear();
  }
  if (!line.empty() && !tracesOnly) lines.push_back(line);
  std::fclose(f);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> equations;
  const std::string mode = argc > 1 ? argv[1] : "";
  if ((mode == "lines" || mode == "traces") && argc == 3) {
    equations = ReadLines(argv[2], mode == "traces");
  } else if (mode == "random" && (argc == 4 || argc == 6)) {
    Random r{std::strtoull(argv[3], nullptr, 10)};
    const int n = std::atoi(argv[2]);
    const int part = argc == 6 ? std::atoi(argv[4]) : 0;
    const int parts = argc == 6 ? std::atoi(argv[5]) : 1;
    for (int i = 0; i < n; ++i) {
      std::string e = RandomEquation(r);
      if (parts > 0 && i % parts == part) equations.push_back(std::move(e));
    }
  } else if (mode == "equations" && argc == 4) {
    Random r{std::strtoull(argv[3], nullptr, 10)};
    const int n = std::atoi(argv[2]);
    for (int i = 0; i < n; ++i) {
      const std::string e = RandomEquation(r);
      std::fwrite(e.data(), 1, e.size(), stdout);
      std::fputc('\n', stdout);
    }
    return 0;
  } else {
    std::fprintf(stderr, "usage: %s lines FILE | traces FILE | random N SEED [PART PARTS] | equations N SEED\n",
                 argv[0]);
    return 2;
  }
  Dumper d;
  for (const std::string& e : equations) d.Solve(e, mode != "random");
  return 0;
}
