// SPDX-License-Identifier: MIT
// The inverses a solve chooses: where it undid an operation with more than one inverse, and
// which of them a solve is asked to take there. Without a plan every solve takes the first.
#pragma once

namespace engine {

inline constexpr int kMaxBranchPoints = 8;

enum class BranchKind : unsigned char {
  kRoot,    // u^n = c with a whole n from 2 to 12: u = c^(1/n) times an n-th root of 1
  kSquare,  // sqr(u) = c undone by squaring: one inverse, which may add values
  kSin,     // u = asn(c) or pi - asn(c), each plus 2*k*pi
  kCos,     // u = acs(c) or -acs(c), each plus 2*k*pi
  kTan,     // u = atn(c) plus k*pi
  kExp,     // u = log(c) plus 2*k*pi*i
  kHsn,     // u = ahs(c) or pi*i - ahs(c), each plus 2*k*pi*i
  kHcs,     // u = ahc(c) or -ahc(c), each plus 2*k*pi*i
  kHtn,     // u = aht(c) plus k*pi*i
};

// One inversion with more than one inverse, in the order the solve met them.
struct BranchPoint {
  BranchKind kind;
  unsigned char choices;  // how many inverses there are before the period is added
  unsigned char line;     // the line that shows the inversion (0 is the first line)
  unsigned char degree;   // n of a root
};

// The period of a kind's family of inverses, re + im*i (0 when it has none).
struct BranchPeriod {
  double re;
  double im;
};
BranchPeriod PeriodOf(BranchKind kind);

// The inverse to take at each point: `choice` (0 is the first, the one a
// solve without a plan takes) plus `turn` times the period. Points beyond
// `count` take the first inverse and no period.
struct BranchPlan {
  int count = 0;
  unsigned char choice[kMaxBranchPoints] = {};
  signed char turn[kMaxBranchPoints] = {};
};

// What the last solve met; `lost` when there were more points than fit, or a
// chosen inverse could not be written (no slot free for its number).
struct BranchLog {
  int count = 0;
  BranchPoint points[kMaxBranchPoints] = {};
  bool lost = false;
};

}  // namespace engine
