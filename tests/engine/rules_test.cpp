// SPDX-License-Identifier: MIT
// The rule tables: their counts, every rule byte for byte, their form, and rules at work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "engine/rules.h"
#include "engine/state.h"
#include "tests/engine/rule_attempt.h"

namespace engine {
namespace {

using testing::Substitute;
using testing::TryRule;

// The rules as they are printed, a number slot written as a backslash, x and two
// hexadecimal digits. Raw strings keep the compiler's escapes out of it, so a slot
// byte that swallowed a following digit in the tables cannot go unnoticed.
const char* const kSimplificationText[] = {
    R"(a+x+x a+x*\x82)",  // 1
    R"(a+x-x a)",  // 2
    R"(a-x+x a)",  // 3
    R"(a-x-x a-x*\x82)",  // 4
    R"(x+x x*\x82)",  // 5
    R"(x-x \x80)",  // 6
    R"(-x+x \x80)",  // 7
    R"(-x-x -x*\x82)",  // 8
    R"(a*x*x a*x^\x82)",  // 9
    R"(a*x/x a)",  // 10
    R"(a/x*x a)",  // 11
    R"(a/x/x a/x^\x82)",  // 12
    R"(x*x x^\x82)",  // 13
    R"(x/x \x81)",  // 14
    R"(a*(b+x)/x a*(b/x+\x81))",  // 15
    R"(a*(b-x)/x a*(b/x-\x81))",  // 16
    R"(a*(b+c*x)/x a*(b/x+c))",  // 17
    R"(a*(b-c*x)/x a*(b/x-c))",  // 18
    R"((a+x)/x a/x+\x81)",  // 19
    R"((a-x)/x a/x-\x81)",  // 20
    R"((a+b*x)/x a/x+b)",  // 21
    R"((a-b*x)/x a/x-b)",  // 22
    R"(a/(b-x) -a/(-b+x))",  // 23
    R"(a/b*(c-x) -a/b*(-c+x))",  // 24
    R"(a*(b-x)/c -a*(-b+x)/c)",  // 25
    R"((a-x)/b -(-a+x)/b)",  // 26
    R"(a/(b+x)*x a/(b/x+\x81))",  // 27
    R"(a/(b-x)*x a/(b/x-\x81))",  // 28
    R"(a/(b+c*x)*x a/(b/x+c))",  // 29
    R"(a/(b-c*x)*x a/(b/x-c))",  // 30
    R"(a+b*x+x a+(b+\x81)*x)",  // 31
    R"(a+b*x-x a+(b-\x81)*x)",  // 32
    R"(a-b*x+x a-(b-\x81)*x)",  // 33
    R"(a-b*x-x a-(b+\x81)*x)",  // 34
    R"(a*x+x (a+\x81)*x)",  // 35
    R"(a*x-x (a-\x81)*x)",  // 36
    R"(-a*x+x -(a-\x81)*x)",  // 37
    R"(-a*x-x -(a+\x81)*x)",  // 38
    R"(a+b*x+c*x a+(b+c)*x)",  // 39
    R"(a+b*x-c*x a+(b-c)*x)",  // 40
    R"(a-b*x+c*x a-(b-c)*x)",  // 41
    R"(a-b*x-c*x a-(b+c)*x)",  // 42
    R"(a*x+b*x (a+b)*x)",  // 43
    R"(a*x-b*x (a-b)*x)",  // 44
    R"(-a*x+b*x -(a-b)*x)",  // 45
    R"(-a*x-b*x -(a+b)*x)",  // 46
    R"(a+b/x+c/x a+(b+c)/x)",  // 47
    R"(a+b/x-c/x a+(b-c)/x)",  // 48
    R"(a-b/x+c/x a-(b-c)/x)",  // 49
    R"(a-b/x-c/x a-(b+c)/x)",  // 50
    R"(a/x+b/x (a+b)/x)",  // 51
    R"(a/x-b/x (a-b)/x)",  // 52
    R"(-a/x+b/x -(a-b)/x)",  // 53
    R"(-a/x-b/x -(a+b)/x)",  // 54
    R"((-x)^\x82 x^\x82)",  // 55
    R"(x^\x85 }(x))",  // 56
    R"((a*x)^\x82 a^\x82*x^\x82)",  // 57
    R"((a/x)^\x82 a^\x82/x^\x82)",  // 58
    R"(x^\x89 \x81/x)",  // 59
    R"(x^\x8a \x81/x^\x82)",  // 60
    R"(a^-x \x81/a^x)",  // 61
    R"(a^(b*x) a^b^x)",  // 62
    R"(a^x^x a^(x^\x82))",  // 63
    R"(a^(b/x)^c a^b^(c/x))",  // 64
    R"(a^x^b a^b^x)",  // 65
    R"(a^b^c^x a^(b*c)^x)",  // 66
    R"(x^a^b x^(a*b))",  // 67
    R"(a*x^b*x a*x^(b+\x81))",  // 68
    R"(a*x^b/x a*x^(b-\x81))",  // 69
    R"(a/x^b*x a*x^(-b+\x81))",  // 70
    R"(a/x^b/x a*x^(-b-\x81))",  // 71
    R"(x^a*x x^(a+\x81))",  // 72
    R"(x^a/x x^(a-\x81))",  // 73
    R"(a*x^b*x^c a*x^(b+c))",  // 74
    R"(a*x^b/x^c a*x^(b-c))",  // 75
    R"(a/x^b*x^c a*x^(-b+c))",  // 76
    R"(a/x^b/x^c a*x^(-b-c))",  // 77
    R"(x^a*x^b x^(a+b))",  // 78
    R"(x^a/x^b x^(a-b))",  // 79
    R"(a*b^x*c^x a*(b*c)^x)",  // 80
    R"(a*b^x/c^x a*(b/c)^x)",  // 81
    R"(a/b^x*c^x a*(\x81/b*c)^x)",  // 82
    R"(a/b^x/c^x a*(\x81/b/c)^x)",  // 83
    R"(a^x*b^x (a*b)^x)",  // 84
    R"(a^x/b^x (a/b)^x)",  // 85
    R"(a*b^(c/x)*d^(e/x) a*(b^c*d^e)^(\x81/x))",  // 86
    R"(a*b^(c/x)/d^(e/x) a*(b^c/d^e)^(\x81/x))",  // 87
    R"(a/b^(c/x)*d^(e/x) a/(b^c/d^e)^(\x81/x))",  // 88
    R"(a/b^(c/x)/d^(e/x) a/(b^c*d^e)^(\x81/x))",  // 89
    R"(a^(b/x)*c^(d/x) (a^b*c^d)^(\x81/x))",  // 90
    R"(a^(b/x)/c^(d/x) (a^b/c^d)^(\x81/x))",  // 91
    R"(}(a*x) }(a)*}(x))",  // 92
    R"(}(a/x) }(a)/}(x))",  // 93
    R"(}(x^a) x^(a/\x82))",  // 94
    R"(}(a^x) }(a)^x)",  // 95
    R"(a*}(x)*x a*x^(\x81/\x82+\x81))",  // 96
    R"(a*}(x)/x a/}(x))",  // 97
    R"(a/}(x)*x a*}(x))",  // 98
    R"(a/}(x)/x a*x^(-\x81/\x82-\x81))",  // 99
    R"(}(x)*x x^(\x81/\x82+\x81))",  // 100
    R"(}(x)/x \x81/}(x))",  // 101
    R"(a*}(x)*x^b a*x^(\x81/\x82+b))",  // 102
    R"(a*}(x)/x^b a*x^(\x81/\x82-b))",  // 103
    R"(a/}(x)*x^b a*x^(-\x81/\x82+b))",  // 104
    R"(a/}(x)/x^b a*x^(-\x81/\x82-b))",  // 105
    R"(}(x)*x^a x^(\x81/\x82+a))",  // 106
    R"(}(x)/x^a x^(\x81/\x82-a))",  // 107
    R"(}(x)^a x^(a/\x82))",  // 108
    R"(}(}(x)) x^(\x81/\x84))",  // 109
    R"(<(a+x) <(a)*<(x))",  // 110
    R"(<(a-x) <(a)/<(x))",  // 111
    R"(<(-x) \x81/<(x))",  // 112
    R"(<(a*x) <(x)^a)",  // 113
    R"(<(a)^x <(x)^a)",  // 114
    R"(\x86^x <(x))",  // 115
    R"(\x87^x <(x)^\x82)",  // 116
    R"(\x88^x }(<(x)))",  // 117
    R"(a*<(x)*b^x a*(<(\x81)*b)^x)",  // 118
    R"(a*<(x)/b^x a*(<(\x81)/b)^x)",  // 119
    R"(a/<(x)*b^x a*(<(-\x81)*b)^x)",  // 120
    R"(a/<(x)/b^x a*(<(-\x81)/b)^x)",  // 121
    R"(<(x)*a^x (<(\x81)*a)^x)",  // 122
    R"(<(x)/a^x (<(\x81)/a)^x)",  // 123
    R"({(a*x) {(a)+{(x))",  // 124
    R"({(a/x) {(a)-{(x))",  // 125
    R"({(x^a) a*{(x))",  // 126
    R"({(a^x) {(a)*x)",  // 127
    R"(a^{(x) x^{(a))",  // 128
    R"({(}(x)) {(x)/\x82)",  // 129
    R"({(<(x)) x)",  // 130
    R"(<({(x)) x)",  // 131
    R"(](a*x) ](a)+](x))",  // 132
    R"(](a/x) ](a)-](x))",  // 133
    R"(](x^a) a*](x))",  // 134
    R"(](a^x) ](a)*x)",  // 135
    R"(a^](x) x^](a))",  // 136
    R"(](}(x)) ](x)/\x82)",  // 137
    R"(](<(x)) x/{(\x83))",  // 138
    R"(<(](x)) x^(\x81/{(\x83)))",  // 139
    R"(!(;(x)) x)",  // 140
    R"(#(>(x)) x)",  // 141
    R"($(@(x)) x)",  // 142
    R"(&([(x)) x)",  // 143
    R"(,(|(x)) x)",  // 144
    R"(:(~(x)) x)",  // 145
    R"(;(!(x)) x)",  // 146
    R"(>(#(x)) x)",  // 147
    R"(@($(x)) x)",  // 148
    R"([(&(x)) x)",  // 149
    R"(|(,(x)) x)",  // 150
    R"(~(:(x)) x)",  // 151
    R"(!(|(x)) !(\x80)-x)",  // 152
    R"(,(;(x)) !(\x80)-x)",  // 153
    R"(;(,(x)) }(\x81-x^\x82))",  // 154
    R"(;(:(x)) \x81/}(\x81+x^\x82))",  // 155
    R"(>($(x)) }(\x81+x^\x82))",  // 156
    R"(>(&(x)) \x81/}(\x81-x^\x82))",  // 157
    R"(@(#(x)) }(x^\x82-\x81))",  // 158
    R"(@(&(x)) x/}(\x81-x^\x82))",  // 159
    R"([(#(x)) }(x^\x82-\x81)/x)",  // 160
    R"([($(x)) x/}(\x81+x^\x82))",  // 161
    R"(|(!(x)) }(\x81-x^\x82))",  // 162
    R"(|(:(x)) x/}(\x81+x^\x82))",  // 163
    R"(~(!(x)) }(\x81-x^\x82)/x)",  // 164
    R"(~(,(x)) x/}(\x81-x^\x82))",  // 165
    R"(<(#(x)) x+}(x^\x82-\x81))",  // 166
    R"(<($(x)) x+}(x^\x82+\x81))",  // 167
    R"(<(&(x)) }((\x81+x)/(\x81-x)))",  // 168
    R"(>({(x)) (\x81/x+x)/\x82)",  // 169
    R"(@({(x)) (x-\x81/x)/\x82)",  // 170
    R"([({(x)) (x^\x82-\x81)/(x^\x82+\x81))",  // 171
    R"(>(](x)) (\x81/x^(\x81/{(\x83))+x^(\x81/{(\x83)))/\x82)",  // 172
    R"(@(](x)) (x^(\x81/{(\x83))-\x81/x^(\x81/{(\x83)))/\x82)",  // 173
    R"([(](x)) (x^(\x82/{(\x83))-\x81)/(x^(\x82/{(\x83))+\x81))",  // 174
    R"(;(x) }(\x81-|(x)^\x82))",  // 175
    R"(>(x) }(\x81+@(x)^\x82))",  // 176
    R"([(x) @(x)/}(\x81+@(x)^\x82))",  // 177
    R"(~(x) |(x)/}(\x81-|(x)^\x82))",  // 178
    R"(!(x) ,(\x81)-,(x))",  // 179
    R"($(a-x) -$(x-a))",  // 180
    R"(,(a-x) -,(x-a))",  // 181
    R"(@(a-x) -@(x-a))",  // 182
    R"(|(a-x) -|(x-a))",  // 183
    R"($(-x) -$(x))",  // 184
    R"(,(-x) -,(x))",  // 185
    R"(@(-x) -@(x))",  // 186
    R"(|(-x) -|(x))",  // 187
    R"(@(\x85*x) }((>(x)-\x81)/\x82))",  // 188
    R"(|(\x85*x) }((\x81-;(x))/\x82))",  // 189
};
// The row position fixes the rule number: the entry at index i is checked against RuleText(id, i +
// 1), and the trailing numbers are only for the reader. Inserting or moving a row therefore shifts
// the number of every row after it, and the expected reasons such as "expansion rule 1" name rules
// by that number.
const char* const kExpansionText[] = {
    R"(a*(b+x) a*b+a*x)",  // 1
    R"(a*(b-x) a*b-a*x)",  // 2
    R"((a+x)*b a*b+b*x)",  // 3
    R"((a-x)*b a*b-b*x)",  // 4
    R"((a+x)/b a/b+x/b)",  // 5
    R"((a-x)/b a/b-x/b)",  // 6
    R"((a+x)^\x82 a^\x82+\x82*a*x+x^\x82)",  // 7
    R"((a-x)^\x82 a^\x82-\x82*a*x+x^\x82)",  // 8
    R"(a^(b+x) a^b*a^x)",  // 9
    R"(a^(b-x) a^b/a^x)",  // 10
    R"((a*x)^b a^b*x^b)",  // 11
    R"((a/x)^b a^b/x^b)",  // 12
    R"(@(a+x) @(a)*>(x)+>(a)*@(x))",  // 13
    R"(|(a+x) |(a)*;(x)+;(a)*|(x))",  // 14
    R"(@(\x82*x) \x82*>(x)*@(x))",  // 15
    R"(|(\x82*x) \x82*;(x)*|(x))",  // 16
};
// The rows complete the square, with the sign variants written out one by one. With a = 6, rule 13
// turns x^2+6*x into (x+6/2)^2-6^2/4, which is (x+3)^2-9. Rules 33 to 48 complete nothing: they
// move the x^4 term ahead of the x^2 term, the order in which the patterns of rules 49 to 80 are
// written.
const char* const kCompletionText[] = {
    R"(a+x^\x82+x a+(x+\x81/\x82)^\x82-\x81/\x84)",  // 1
    R"(a+x^\x82-x a+(x-\x81/\x82)^\x82-\x81/\x84)",  // 2
    R"(a-x^\x82+x a-(x-\x81/\x82)^\x82+\x81/\x84)",  // 3
    R"(a-x^\x82-x a-(x+\x81/\x82)^\x82+\x81/\x84)",  // 4
    R"(x^\x82+x (x+\x81/\x82)^\x82-\x81/\x84)",  // 5
    R"(x^\x82-x (x-\x81/\x82)^\x82-\x81/\x84)",  // 6
    R"(-x^\x82+x -(x-\x81/\x82)^\x82+\x81/\x84)",  // 7
    R"(-x^\x82-x -(x+\x81/\x82)^\x82+\x81/\x84)",  // 8
    R"(a+x^\x82+b*x a+(x+b/\x82)^\x82-b^\x82/\x84)",  // 9
    R"(a+x^\x82-b*x a+(x-b/\x82)^\x82-b^\x82/\x84)",  // 10
    R"(a-x^\x82+b*x a-(x-b/\x82)^\x82+b^\x82/\x84)",  // 11
    R"(a-x^\x82-b*x a-(x+b/\x82)^\x82+b^\x82/\x84)",  // 12
    R"(x^\x82+a*x (x+a/\x82)^\x82-a^\x82/\x84)",  // 13
    R"(x^\x82-a*x (x-a/\x82)^\x82-a^\x82/\x84)",  // 14
    R"(-x^\x82+a*x -(x-a/\x82)^\x82+a^\x82/\x84)",  // 15
    R"(-x^\x82-a*x -(x+a/\x82)^\x82+a^\x82/\x84)",  // 16
    R"(a+b*x^\x82+x a+(}(b)*x+\x81/\x82/}(b))^\x82-\x81/\x84/b)",  // 17
    R"(a+b*x^\x82-x a+(}(b)*x-\x81/\x82/}(b))^\x82-\x81/\x84/b)",  // 18
    R"(a-b*x^\x82+x a-(}(b)*x-\x81/\x82/}(b))^\x82+\x81/\x84/b)",  // 19
    R"(a-b*x^\x82-x a-(}(b)*x+\x81/\x82/}(b))^\x82+\x81/\x84/b)",  // 20
    R"(a*x^\x82+x (}(a)*x+\x81/\x82/}(a))^\x82-\x81/\x84/a)",  // 21
    R"(a*x^\x82-x (}(a)*x-\x81/\x82/}(a))^\x82-\x81/\x84/a)",  // 22
    R"(-a*x^\x82+x -(}(a)*x-\x81/\x82/}(a))^\x82+\x81/\x84/a)",  // 23
    R"(-a*x^\x82-x -(}(a)*x+\x81/\x82/}(a))^\x82+\x81/\x84/a)",  // 24
    R"(a+b*x^\x82+c*x a+(}(b)*x+c/\x82/}(b))^\x82-c^\x82/\x84/b)",  // 25
    R"(a+b*x^\x82-c*x a+(}(b)*x-c/\x82/}(b))^\x82-c^\x82/\x84/b)",  // 26
    R"(a-b*x^\x82+c*x a-(}(b)*x-c/\x82/}(b))^\x82+c^\x82/\x84/b)",  // 27
    R"(a-b*x^\x82-c*x a-(}(b)*x+c/\x82/}(b))^\x82+c^\x82/\x84/b)",  // 28
    R"(a*x^\x82+b*x (}(a)*x+b/\x82/}(a))^\x82-b^\x82/\x84/a)",  // 29
    R"(a*x^\x82-b*x (}(a)*x-b/\x82/}(a))^\x82-b^\x82/\x84/a)",  // 30
    R"(-a*x^\x82+b*x -(}(a)*x-b/\x82/}(a))^\x82+b^\x82/\x84/a)",  // 31
    R"(-a*x^\x82-b*x -(}(a)*x+b/\x82/}(a))^\x82+b^\x82/\x84/a)",  // 32
    R"(a+x^\x82+x^\x84 a+x^\x84+x^\x82)",  // 33
    R"(a+x^\x82-x^\x84 a-x^\x84+x^\x82)",  // 34
    R"(a-x^\x82+x^\x84 a+x^\x84-x^\x82)",  // 35
    R"(a-x^\x82-x^\x84 a-x^\x84-x^\x82)",  // 36
    R"(x^\x82+x^\x84 x^\x84+x^\x82)",  // 37
    R"(x^\x82-x^\x84 -x^\x84+x^\x82)",  // 38
    R"(-x^\x82+x^\x84 x^\x84-x^\x82)",  // 39
    R"(-x^\x82-x^\x84 -x^\x84-x^\x82)",  // 40
    R"(a+b*x^\x82+c*x^\x84 a+c*x^\x84+b*x^\x82)",  // 41
    R"(a+b*x^\x82-c*x^\x84 a-c*x^\x84+b*x^\x82)",  // 42
    R"(a-b*x^\x82+c*x^\x84 a+c*x^\x84-b*x^\x82)",  // 43
    R"(a-b*x^\x82-c*x^\x84 a-c*x^\x84-b*x^\x82)",  // 44
    R"(a*x^\x82+b*x^\x84 b*x^\x84+a*x^\x82)",  // 45
    R"(a*x^\x82-b*x^\x84 -b*x^\x84+a*x^\x82)",  // 46
    R"(-a*x^\x82+b*x^\x84 b*x^\x84-a*x^\x82)",  // 47
    R"(-a*x^\x82-b*x^\x84 -b*x^\x84-a*x^\x82)",  // 48
    R"(a+x^\x84+x^\x82 a+(x^\x82+\x81/\x82)^\x82-\x81/\x84)",  // 49
    R"(a+x^\x84-x^\x82 a+(x^\x82-\x81/\x82)^\x82-\x81/\x84)",  // 50
    R"(a-x^\x84+x^\x82 a-(x^\x82-\x81/\x82)^\x82+\x81/\x84)",  // 51
    R"(a-x^\x84-x^\x82 a-(x^\x82+\x81/\x82)^\x82+\x81/\x84)",  // 52
    R"(x^\x84+x^\x82 (x^\x82+\x81/\x82)^\x82-\x81/\x84)",  // 53
    R"(x^\x84-x^\x82 (x^\x82-\x81/\x82)^\x82-\x81/\x84)",  // 54
    R"(-x^\x84+x^\x82 -(x^\x82-\x81/\x82)^\x82+\x81/\x84)",  // 55
    R"(-x^\x84-x^\x82 -(x^\x82+\x81/\x82)^\x82+\x81/\x84)",  // 56
    R"(a+x^\x84+b*x^\x82 a+(x^\x82+b/\x82)^\x82-b^\x82/\x84)",  // 57
    R"(a+x^\x84-b*x^\x82 a+(x^\x82-b/\x82)^\x82-b^\x82/\x84)",  // 58
    R"(a-x^\x84+b*x^\x82 a-(x^\x82-b/\x82)^\x82+b^\x82/\x84)",  // 59
    R"(a-x^\x84-b*x^\x82 a-(x^\x82+b/\x82)^\x82+b^\x82/\x84)",  // 60
    R"(x^\x84+a*x^\x82 (x^\x82+a/\x82)^\x82-a^\x82/\x84)",  // 61
    R"(x^\x84-a*x^\x82 (x^\x82-a/\x82)^\x82-a^\x82/\x84)",  // 62
    R"(-x^\x84+a*x^\x82 -(x^\x82-a/\x82)^\x82+a^\x82/\x84)",  // 63
    R"(-x^\x84-a*x^\x82 -(x^\x82+a/\x82)^\x82+a^\x82/\x84)",  // 64
    R"(a+b*x^\x84+x^\x82 a+(}(b)*x^\x82+\x81/\x82/}(b))^\x82-\x81/\x84/b)",  // 65
    R"(a+b*x^\x84-x^\x82 a+(}(b)*x^\x82-\x81/\x82/}(b))^\x82-\x81/\x84/b)",  // 66
    R"(a-b*x^\x84+x^\x82 a-(}(b)*x^\x82-\x81/\x82/}(b))^\x82+\x81/\x84/b)",  // 67
    R"(a-b*x^\x84-x^\x82 a-(}(b)*x^\x82+\x81/\x82/}(b))^\x82+\x81/\x84/b)",  // 68
    R"(a*x^\x84+x^\x82 (}(a)*x^\x82+\x81/\x82/}(a))^\x82-\x81/\x84/a)",  // 69
    R"(a*x^\x84-x^\x82 (}(a)*x^\x82-\x81/\x82/}(a))^\x82-\x81/\x84/a)",  // 70
    R"(-a*x^\x84+x^\x82 -(}(a)*x^\x82-\x81/\x82/}(a))^\x82+\x81/\x84/a)",  // 71
    R"(-a*x^\x84-x^\x82 -(}(a)*x^\x82+\x81/\x82/}(a))^\x82+\x81/\x84/a)",  // 72
    R"(a+b*x^\x84+c*x^\x82 a+(}(b)*x^\x82+c/\x82/}(b))^\x82-c^\x82/\x84/b)",  // 73
    R"(a+b*x^\x84-c*x^\x82 a+(}(b)*x^\x82-c/\x82/}(b))^\x82-c^\x82/\x84/b)",  // 74
    R"(a-b*x^\x84+c*x^\x82 a-(}(b)*x^\x82-c/\x82/}(b))^\x82+c^\x82/\x84/b)",  // 75
    R"(a-b*x^\x84-c*x^\x82 a-(}(b)*x^\x82+c/\x82/}(b))^\x82+c^\x82/\x84/b)",  // 76
    R"(a*x^\x84+b*x^\x82 (}(a)*x^\x82+b/\x82/}(a))^\x82-b^\x82/\x84/a)",  // 77
    R"(a*x^\x84-b*x^\x82 (}(a)*x^\x82-b/\x82/}(a))^\x82-b^\x82/\x84/a)",  // 78
    R"(-a*x^\x84+b*x^\x82 -(}(a)*x^\x82-b/\x82/}(a))^\x82+b^\x82/\x84/a)",  // 79
    R"(-a*x^\x84-b*x^\x82 -(}(a)*x^\x82+b/\x82/}(a))^\x82+b^\x82/\x84/a)",  // 80
};

// Turns the printed notation into the bytes of a rule.
std::string FromNotation(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    // Looking at c[1] stays inside the text, because c[0] is a backslash here and so at least the
    // terminator follows it.
    if (c[0] == '\\' && c[1] == 'x') {
      // Exactly two characters go to stoi, so a digit or a letter from a to f after the slot can't
      // be read as part of it. The four characters \x82 become the one byte 0x82. stoi throws if
      // the two characters don't start with a hexadecimal digit.
      out += static_cast<char>(std::stoi(std::string(c + 2, 2), nullptr, 16));
      // Skips three of the four characters of the slot; the loop's own increment passes the
      // fourth.
      c += 3;
    } else {
      out += *c;
    }
  }
  return out;
}

// Pairs one table of the engine with its printed notation, so that each test can run the same
// checks over all the tables. The count comes from the notation and not from the engine, which
// lets the two be compared.
struct Table {
  const char* name;
  // Held as a function and called inside the tests, so setting up kTables at program start doesn't
  // run the engine's table code.
  const RuleTable& (*table)();
  TableId id;
  const char* const* notation;
  int count;
  // Takes an index from 0 and passes on a rule number from 1. RuleText gives a null pointer for a
  // number outside its table, as for expansion rule 17, and the callers build strings straight
  // from the result, so i has to stay below the engine's count.
  const char* Rule(int i) const { return RuleText(id, i + 1); }
};

// The order matters: the table field of ExampleCase is an index into this array, with 0 for
// simplification, 1 for expansion and 2 for completion.
const Table kTables[] = {
    {"simplification", SimplificationTable, TableId::kSimplification, kSimplificationText,
     static_cast<int>(std::size(kSimplificationText))},
    {"expansion", ExpansionTable, TableId::kExpansion, kExpansionText, static_cast<int>(std::size(kExpansionText))},
    {"completion", CompletionTable, TableId::kCompletion, kCompletionText,
     static_cast<int>(std::size(kCompletionText))},
};

// The counts are written as plain numbers, so dropping the same rule from both the engine and the
// notation still fails. A new rule has to be added in the engine's table, in the notation here,
// and in these numbers. The last check compares the count held by each built table with the rows
// of its notation.
TEST(RuleTables, CountsAndEmptyEnd) {
  EXPECT_EQ(std::size(kSimplificationText), 189u);
  EXPECT_EQ(std::size(kExpansionText), 16u);
  EXPECT_EQ(std::size(kCompletionText), 80u);
  EXPECT_EQ(kSimplificationRules, 189);
  EXPECT_EQ(kExpansionRules, 16);
  EXPECT_EQ(kCompletionRules, 80);
  for (const Table& t : kTables) EXPECT_EQ(t.table().count, t.count) << t.name;
}

// What each rule is taken apart into agrees with its text: the halves at the
// blank, the pattern's levels, the anchor, the letter counts, and the rules
// listed for each literal piece of a pattern (and for no other piece).
TEST(RuleTables, EveryRuleTakenApartAsWritten) {
  for (const Table& t : kTables) {
    const RuleTable& table = t.table();
    // This loop runs to the engine's own count, because it indexes table.rules and table.heads
    // directly; the tests that read the notation run to t.count instead.
    for (int i = 0; i < table.count; ++i) {
      const engine::Rule& rule = table.rules[i];
      const std::string text = t.Rule(i);
      const std::size_t blank = text.find(' ');
      // A missing blank has to stop the test here: blank + 1 would wrap round to 0 and the whole
      // rule would be taken as its replacement. The assertion leaves the whole test, not only this
      // rule.
      ASSERT_NE(blank, std::string::npos) << t.name << " " << i + 1;
      const std::string pattern = text.substr(0, blank);
      const std::string replacement = text.substr(blank + 1);
      EXPECT_EQ(rule.patternLength, static_cast<int>(pattern.size()));
      // Building the string from a pointer reads up to the first zero, so equality also shows that
      // the stored pattern ends with a zero right after its last piece. The same holds for the
      // replacement below.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(rule.Pattern())), pattern) << text;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(rule.replacement)), replacement) << text;
      // The pattern isn't empty and its first piece isn't zero, so a zero in entry 0 means that
      // Pattern() starts further on in the buffer. The level buffer is held to the same rule
      // below.
      EXPECT_EQ(rule.patternBuf[0], 0) << text;

      // The levels are worked out afresh from the stored pattern and written from entry 1 on, so
      // entry k of the rule is compared with entry k + 1 here. The comparison reads up to entry
      // pattern.size() + 1, so 64 entries serve patterns of up to 62 pieces.
      Piece levels[64] = {};
      ASSERT_TRUE(ComputeLevels(rule.Pattern(), levels + 1));
      // The bound is inclusive, so the level at the pattern's closing zero is compared as well as
      // those of its pieces.
      for (std::size_t k = 0; k <= pattern.size(); ++k)
        EXPECT_EQ(rule.PatternLevels()[k], levels[k + 1]) << text << " level " << k;
      EXPECT_EQ(rule.levelBuf[0], 0) << text;

      const Piece last = static_cast<Piece>(pattern.back());
      const RuleHead& head = table.heads[i];
      // The anchor is the last piece of the pattern, or the one before it if the last is a letter,
      // since a letter stands for a run that isn't known beforehand. So a+x+x has the second + as
      // its anchor, (a+x)/x has /, and <(a+x) has the closing bracket. A pattern ending in a
      // letter needs at least two pieces for this.
      EXPECT_EQ(head.anchor, IsLetter(last) ? static_cast<Piece>(pattern[pattern.size() - 2]) : last) << text;
      // Counts every occurrence and not the different letters. Expansion rule 1, a*(b+x) to
      // a*b+a*x, goes from three to four and so adds letters; simplification rule 1, a+x+x to
      // a+x*2, goes from three to two and doesn't.
      auto letters = [](const std::string& half) {
        return std::count_if(half.begin(), half.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      };
      EXPECT_EQ(head.addsLetters, letters(replacement) > letters(pattern)) << text;

      // The counter is an int so that it can reach 256 and end the loop after trying every byte
      // value. Going through all of them catches a rule listed under a piece it lacks as well as
      // one left out where it belongs.
      for (int p = 0; p < 256; ++p) {
        const bool literal = !(p >= 'a' && p <= 'x') && pattern.find(static_cast<char>(p)) != std::string::npos;
        bool listed = false;
        // needs[k] is a set of bits for the piece literals[k], with one bit for each rule in words
        // of 64. Simplification rule 100 has i = 99, so its bit is number 35 of word 1, and the
        // 189 rules of that table reach into word 2. A piece that isn't among the literals leaves
        // listed false.
        for (int k = 0; k < table.literalCount; ++k)
          if (table.literals[k] == p) listed = (table.needs[k][i / 64] >> (i % 64)) & 1;
        EXPECT_EQ(listed, literal) << text << " piece " << p;
      }
    }
  }
}

TEST(RuleTables, EveryRuleByteForByte) {
  for (const Table& t : kTables) {
    for (int i = 0; i < t.count; ++i) {
      const std::string want = FromNotation(t.notation[i]);
      // The lengths are compared separately because slot bytes don't print readably: a byte lost
      // or gained then shows as a plain number beside the rule's notation.
      EXPECT_EQ(std::strlen(t.Rule(i)), want.size()) << t.name << " rule " << i + 1;
      EXPECT_EQ(std::string(t.Rule(i)), want) << t.name << " rule " << i + 1 << ": " << t.notation[i];
    }
  }
}

// Gives the alphabet allowed in either half of a rule. The blank and the equals sign are not in
// it, so a pattern can describe only a part of one side of an equation.
bool IsRulePiece(Piece c) {
  if (c >= slot::kZero && c <= slot::kMinusTwo) return true;  // only constant slots
  if (c >= 'a' && c <= 'x') return true;                       // pattern letters
  return std::strchr("()+-*/^", c) != nullptr || IsFunctionCode(c);
}

// Only round brackets count, since characters such as [, ] and { are function codes in this
// notation and need no partner: {(a*x) is balanced.
bool BracketsBalance(const std::string& text) {
  int depth = 0;
  for (const char c : text) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    // A closing bracket ahead of its opening one has to fail at once, because )( would end at
    // depth 0 and pass the final check.
    if (depth < 0) return false;
  }
  return depth == 0;
}

// The form every rule keeps: one blank, the piece alphabet without =, y and z,
// balanced brackets, an anchor the matcher can locate, and a replacement whose
// letters all occur in the pattern, none more than three times.
TEST(RuleTables, EveryRuleIsWellFormed) {
  for (const Table& t : kTables) {
    for (int i = 0; i < t.count; ++i) {
      const std::string rule = t.Rule(i);
      // Attaches the rule's name, number and notation to each failure reported during this turn of
      // the loop, so the checks below needn't repeat them.
      SCOPED_TRACE(std::string(t.name) + " rule " + std::to_string(i + 1) + ": " + t.notation[i]);
      const std::size_t blank = rule.find(' ');
      ASSERT_NE(blank, std::string::npos);
      EXPECT_EQ(rule.find(' ', blank + 1), std::string::npos);
      const std::string pattern = rule.substr(0, blank);
      const std::string replacement = rule.substr(blank + 1);
      ASSERT_FALSE(pattern.empty());
      ASSERT_FALSE(replacement.empty());
      // The cast to Piece comes before the test and the printing, because a slot byte held in a
      // plain char can be negative and would then compare and print differently.
      for (const char c : pattern + replacement) EXPECT_TRUE(IsRulePiece(static_cast<Piece>(c))) << int(Piece(c));
      EXPECT_TRUE(BracketsBalance(pattern));
      EXPECT_TRUE(BracketsBalance(replacement));

      const Piece last = static_cast<Piece>(pattern.back());
      const Piece anchor = IsLetter(last) ? static_cast<Piece>(pattern[pattern.size() - 2]) : last;
      // An anchor must be a piece that can be looked for literally: a closing bracket, a number
      // slot as at the end of x^\x85, or an operator.
      EXPECT_TRUE(anchor == ')' || IsNumberSlot(anchor) || std::strchr("*^/-+", anchor) != nullptr)
          << "anchor " << int(anchor);

      for (char letter = 'a'; letter <= 'x'; ++letter) {
        const auto uses = std::count(replacement.begin(), replacement.end(), letter);
        // A pattern letter may vanish from the replacement, as x does in a+x-x to a, so no use is
        // no failure. The other way round is one: a replacement letter absent from the pattern
        // would have no run to put in.
        if (uses == 0) continue;
        EXPECT_NE(pattern.find(letter), std::string::npos) << letter;
        // Three is reached, for example, by b in completion rule 17, where it stands twice under }
        // and once as a divisor.
        EXPECT_LE(uses, 3) << letter;
      }
    }
  }
}

// Every rule rewrites the plainest equation it describes: each letter of its
// pattern stands for one number (x for the unknown itself), so the rule must
// match at its anchor and give its replacement with the numbers put in.
TEST(RuleTables, EveryRuleRewritesItsOwnInstance) {
  for (const Table& t : kTables) {
    for (int i = 0; i < t.count; ++i) {
      const std::string rule = t.Rule(i);
      SCOPED_TRACE(std::string(t.name) + " rule " + std::to_string(i + 1) + ": " + t.notation[i]);
      const std::size_t blank = rule.find(' ');
      ASSERT_NE(blank, std::string::npos);
      std::string runs[24];
      // Each letter gets a slot byte of its own, a from 0x8b on, so a run put in the wrong place
      // shows in the result. The byte 0xa0 used for the right-hand side would fall to v, a letter
      // that the rules don't use.
      for (int k = 0; k < 24; ++k) runs[k] = std::string(1, static_cast<char>(0x8b + k));
      // Must follow the loop, which gave x a slot too. The letter x has to stay itself because
      // TryRule takes it as the unknown by default.
      runs['x' - 'a'] = "x";
      std::string pieces;
      // A letter that occurs twice gets the same run twice, which is what the pattern asks for.
      // Simplification rule 35, a*x+x, gives \x8b*x+x here, and the expected left side is
      // (((\x8b)+\x81)*(x)).
      for (const char c : rule.substr(0, blank)) pieces += c >= 'a' && c <= 'x' ? runs[c - 'a'] : std::string(1, c);
      pieces += "=\xa0";

      const testing::RuleAttempt got = TryRule(rule, pieces);
      EXPECT_TRUE(got.applied) << "on " << pieces;
      // The whole string is compared, so the right-hand side must come through unchanged and the
      // brackets round the replacement and round each run must be there.
      EXPECT_EQ(got.result, Substitute(rule.substr(blank + 1), runs) + "=\xa0");
    }
  }
}

// One worked rewrite with its result written out by hand, so these cases don't depend on
// Substitute to say what is right.
struct ExampleCase {
  int table;  // index into kTables
  int rule;   // counted from 1
  const char* pieces;
  const char* result;
};

TEST(RuleTables, RulesAtWork) {
  // These are ordinary strings, where a hexadecimal escape takes in every hexadecimal digit that
  // follows. A slot must therefore not stand directly before a digit or a letter from a to f. The
  // doubled brackets in results such as <((x)) are the function's own pair and the pair put round
  // each run.
  const ExampleCase cases[] = {
      {0, 56, "x^\x85=\x8c", "(}((x)))=\x8c"},
      {0, 187, "|(-x)=\x8c", "(-|((x)))=\x8c"},
      {0, 110, "<(\x8b+x)=\x8c", "(<((\x8b))*<((x)))=\x8c"},
      {0, 115, "\x86^x=\x8c", "(<((x)))=\x8c"},
      {0, 140, "!(;(x))=\x8c", "((x))=\x8c"},
      {1, 1, "\x8b*(\x8c+x)=\x8d", "((\x8b)*(\x8c)+(\x8b)*(x))=\x8d"},
      {2, 5, "x^\x82+x=\x8c", "(((x)+\x81/\x82)^\x82-\x81/\x84)=\x8c"},
      {2, 25, "\x8b+\x8c*x^\x82+\x8d*x=\x8e",
       "((\x8b)+(}((\x8c))*(x)+(\x8d)/\x82/}((\x8c)))^\x82-(\x8d)^\x82/\x84/(\x8c))=\x8e"},
  };
  for (const ExampleCase& c : cases) {
    const Table& t = kTables[c.table];
    // Rule() adds the 1 back, so case {2, 25} reads completion rule 25. If no position matches,
    // the result is the unchanged input, and the comparison below then shows it beside the
    // expected text.
    const testing::RuleAttempt got = TryRule(t.Rule(c.rule - 1), c.pieces);
    EXPECT_TRUE(got.applied) << t.name << " rule " << c.rule;
    EXPECT_EQ(got.result, c.result) << t.name << " rule " << c.rule;
  }
}

}  // namespace
}  // namespace engine
