// SPDX-License-Identifier: MIT
// The three rewrite-rule tables as constant texts, and their installation in the working state.
//
// A rule is its pattern, one blank and its replacement. A byte from 0x80 up is a
// constant number slot (0x80 zero, 0x81 one, 0x82 two, 0x83 ten, 0x84 four, 0x85 a
// half, 0x86 e, 0x87 e squared, 0x88 the square root of e, 0x89 minus one, 0x8a
// minus two). A \x escape takes every hexadecimal digit that follows it, so a slot
// byte followed by a digit or one of the letters a to f has to end its literal
// ("\x82" "a"); each rule is checked byte by byte by the tests. The order within
// each table decides which rule wins.
#include "engine/rules.h"

#include "engine/levels.h"

#include <cstddef>
#include <iterator>

namespace engine {
namespace {

// The simplification table: tried whenever the unknown occurs at least twice, and
// again with each other letter of the equation as the unknown.
constexpr const char* kSimplification[] = {
    // 1-8: Like terms of x in a sum: x+x becomes x*\x82, x-x becomes \x80, with and without a
    // leading term a.
    "a+x+x a+x*\x82",                                             // 1
    "a+x-x a",                                                    // 2
    "a-x+x a",                                                    // 3
    "a-x-x a-x*\x82",                                             // 4
    "x+x x*\x82",                                                 // 5
    "x-x \x80",                                                   // 6
    "-x+x \x80",                                                  // 7
    "-x-x -x*\x82",                                               // 8
    // 9-14: Like factors of x in a product: x*x becomes x^\x82, x/x becomes \x81.
    "a*x*x a*x^\x82",                                             // 9
    "a*x/x a",                                                    // 10
    "a/x*x a",                                                    // 11
    "a/x/x a/x^\x82",                                             // 12
    "x*x x^\x82",                                                 // 13
    "x/x \x81",                                                   // 14
    // 15-22: A sum that contains x, divided by x, is split: (b+x)/x becomes b/x+\x81, (b+c*x)/x
    // becomes b/x+c.
    "a*(b+x)/x a*(b/x+\x81)",                                     // 15
    "a*(b-x)/x a*(b/x-\x81)",                                     // 16
    "a*(b+c*x)/x a*(b/x+c)",                                      // 17
    "a*(b-c*x)/x a*(b/x-c)",                                      // 18
    "(a+x)/x a/x+\x81",                                           // 19
    "(a-x)/x a/x-\x81",                                           // 20
    "(a+b*x)/x a/x+b",                                            // 21
    "(a-b*x)/x a/x-b",                                            // 22
    // 23-26: A difference b-x in a denominator or a factor is rewritten with its sign taken
    // outside, so that x carries a plus sign.
    "a/(b-x) -a/(-b+x)",                                          // 23
    "a/b*(c-x) -a/b*(-c+x)",                                      // 24
    "a*(b-x)/c -a*(-b+x)/c",                                      // 25
    "(a-x)/b -(-a+x)/b",                                          // 26
    // 27-30: A fraction whose denominator is a sum with x, multiplied by x, becomes a fraction
    // over a sum with b/x.
    "a/(b+x)*x a/(b/x+\x81)",                                     // 27
    "a/(b-x)*x a/(b/x-\x81)",                                     // 28
    "a/(b+c*x)*x a/(b/x+c)",                                      // 29
    "a/(b-c*x)*x a/(b/x-c)",                                      // 30
    // 31-38: A multiple of x and a plain x in one sum: the coefficients are collected (b+\x81,
    // b-\x81).
    "a+b*x+x a+(b+\x81)*x",                                       // 31
    "a+b*x-x a+(b-\x81)*x",                                       // 32
    "a-b*x+x a-(b-\x81)*x",                                       // 33
    "a-b*x-x a-(b+\x81)*x",                                       // 34
    "a*x+x (a+\x81)*x",                                           // 35
    "a*x-x (a-\x81)*x",                                           // 36
    "-a*x+x -(a-\x81)*x",                                         // 37
    "-a*x-x -(a+\x81)*x",                                         // 38
    // 39-46: Two multiples of x in one sum: the coefficients are collected (b+c, b-c).
    "a+b*x+c*x a+(b+c)*x",                                        // 39
    "a+b*x-c*x a+(b-c)*x",                                        // 40
    "a-b*x+c*x a-(b-c)*x",                                        // 41
    "a-b*x-c*x a-(b+c)*x",                                        // 42
    "a*x+b*x (a+b)*x",                                            // 43
    "a*x-b*x (a-b)*x",                                            // 44
    "-a*x+b*x -(a-b)*x",                                          // 45
    "-a*x-b*x -(a+b)*x",                                          // 46
    // 47-54: Two multiples of the reciprocal of x in one sum: the coefficients are collected.
    "a+b/x+c/x a+(b+c)/x",                                        // 47
    "a+b/x-c/x a+(b-c)/x",                                        // 48
    "a-b/x+c/x a-(b-c)/x",                                        // 49
    "a-b/x-c/x a-(b+c)/x",                                        // 50
    "a/x+b/x (a+b)/x",                                            // 51
    "a/x-b/x (a-b)/x",                                            // 52
    "-a/x+b/x -(a-b)/x",                                          // 53
    "-a/x-b/x -(a+b)/x",                                          // 54
    // 55-60: Simple powers: (-x)^\x82, x^\x85 as a square root, the square of a product or
    // quotient, and the exponents \x89 and \x8a as reciprocals.
    "(-x)^\x82 x^\x82",                                           // 55
    "x^\x85 }(x)",                                                // 56
    "(a*x)^\x82 a^\x82*x^\x82",                                   // 57
    "(a/x)^\x82 a^\x82/x^\x82",                                   // 58
    "x^\x89 \x81/x",                                              // 59
    "x^\x8a \x81/x^\x82",                                         // 60
    // 61-67: Powers of powers and exponents containing x. Powers chain to the left: a^b^c is the
    // power a^b raised to c, so a^(b*x) becomes a^b^x.
    "a^-x \x81/a^x",                                              // 61
    "a^(b*x) a^b^x",                                              // 62
    "a^x^x a^(x^\x82)",                                           // 63
    "a^(b/x)^c a^b^(c/x)",                                        // 64
    "a^x^b a^b^x",                                                // 65
    "a^b^c^x a^(b*c)^x",                                          // 66
    "x^a^b x^(a*b)",                                              // 67
    // 68-79: Products and quotients of powers of x: the exponents are added or subtracted.
    "a*x^b*x a*x^(b+\x81)",                                       // 68
    "a*x^b/x a*x^(b-\x81)",                                       // 69
    "a/x^b*x a*x^(-b+\x81)",                                      // 70
    "a/x^b/x a*x^(-b-\x81)",                                      // 71
    "x^a*x x^(a+\x81)",                                           // 72
    "x^a/x x^(a-\x81)",                                           // 73
    "a*x^b*x^c a*x^(b+c)",                                        // 74
    "a*x^b/x^c a*x^(b-c)",                                        // 75
    "a/x^b*x^c a*x^(-b+c)",                                       // 76
    "a/x^b/x^c a*x^(-b-c)",                                       // 77
    "x^a*x^b x^(a+b)",                                            // 78
    "x^a/x^b x^(a-b)",                                            // 79
    // 80-85: Products and quotients of powers with the same exponent x: the bases are combined.
    "a*b^x*c^x a*(b*c)^x",                                        // 80
    "a*b^x/c^x a*(b/c)^x",                                        // 81
    "a/b^x*c^x a*(\x81/b*c)^x",                                   // 82
    "a/b^x/c^x a*(\x81/b/c)^x",                                   // 83
    "a^x*b^x (a*b)^x",                                            // 84
    "a^x/b^x (a/b)^x",                                            // 85
    // 86-91: Products and quotients of powers whose exponents are of the form c/x: the bases are
    // combined under the exponent \x81/x.
    "a*b^(c/x)*d^(e/x) a*(b^c*d^e)^(\x81/x)",                     // 86
    "a*b^(c/x)/d^(e/x) a*(b^c/d^e)^(\x81/x)",                     // 87
    "a/b^(c/x)*d^(e/x) a/(b^c/d^e)^(\x81/x)",                     // 88
    "a/b^(c/x)/d^(e/x) a/(b^c*d^e)^(\x81/x)",                     // 89
    "a^(b/x)*c^(d/x) (a^b*c^d)^(\x81/x)",                         // 90
    "a^(b/x)/c^(d/x) (a^b/c^d)^(\x81/x)",                         // 91
    // 92-109: Square roots (}): roots of products, quotients and powers, products of }(x) with
    // powers of x written as one power, }(}(x)) as x^(\x81/\x84).
    "}(a*x) }(a)*}(x)",                                           // 92
    "}(a/x) }(a)/}(x)",                                           // 93
    "}(x^a) x^(a/\x82)",                                          // 94
    "}(a^x) }(a)^x",                                              // 95
    "a*}(x)*x a*x^(\x81/\x82+\x81)",                              // 96
    "a*}(x)/x a/}(x)",                                            // 97
    "a/}(x)*x a*}(x)",                                            // 98
    "a/}(x)/x a*x^(-\x81/\x82-\x81)",                             // 99
    "}(x)*x x^(\x81/\x82+\x81)",                                  // 100
    "}(x)/x \x81/}(x)",                                           // 101
    "a*}(x)*x^b a*x^(\x81/\x82+b)",                               // 102
    "a*}(x)/x^b a*x^(\x81/\x82-b)",                               // 103
    "a/}(x)*x^b a*x^(-\x81/\x82+b)",                              // 104
    "a/}(x)/x^b a*x^(-\x81/\x82-b)",                              // 105
    "}(x)*x^a x^(\x81/\x82+a)",                                   // 106
    "}(x)/x^a x^(\x81/\x82-a)",                                   // 107
    "}(x)^a x^(a/\x82)",                                          // 108
    "}(}(x)) x^(\x81/\x84)",                                      // 109
    // 110-123: Exponential function (<): sums, differences, negation and multiples in the
    // argument; the powers of the constant slots \x86 (e), \x87 (e squared) and \x88 (square root
    // of e); products of <(x) with powers b^x.
    "<(a+x) <(a)*<(x)",                                           // 110
    "<(a-x) <(a)/<(x)",                                           // 111
    "<(-x) \x81/<(x)",                                            // 112
    "<(a*x) <(x)^a",                                              // 113
    "<(a)^x <(x)^a",                                              // 114
    "\x86^x <(x)",                                                // 115
    "\x87^x <(x)^\x82",                                           // 116
    "\x88^x }(<(x))",                                             // 117
    "a*<(x)*b^x a*(<(\x81)*b)^x",                                 // 118
    "a*<(x)/b^x a*(<(\x81)/b)^x",                                 // 119
    "a/<(x)*b^x a*(<(-\x81)*b)^x",                                // 120
    "a/<(x)/b^x a*(<(-\x81)/b)^x",                                // 121
    "<(x)*a^x (<(\x81)*a)^x",                                     // 122
    "<(x)/a^x (<(\x81)/a)^x",                                     // 123
    // 124-131: Natural logarithm ({): logarithms of products, quotients and powers, a^{(x) as
    // x^{(a), the logarithm of a square root, and { and < cancelling each other.
    "{(a*x) {(a)+{(x)",                                           // 124
    "{(a/x) {(a)-{(x)",                                           // 125
    "{(x^a) a*{(x)",                                              // 126
    "{(a^x) {(a)*x",                                              // 127
    "a^{(x) x^{(a)",                                              // 128
    "{(}(x)) {(x)/\x82",                                          // 129
    "{(<(x)) x",                                                  // 130
    "<({(x)) x",                                                  // 131
    // 132-139: Decimal logarithm (]): the same laws, with ](<(x)) as x/{(\x83) and <(](x)) as
    // x^(\x81/{(\x83)).
    "](a*x) ](a)+](x)",                                           // 132
    "](a/x) ](a)-](x)",                                           // 133
    "](x^a) a*](x)",                                              // 134
    "](a^x) ](a)*x",                                              // 135
    "a^](x) x^](a)",                                              // 136
    "](}(x)) ](x)/\x82",                                          // 137
    "](<(x)) x/{(\x83)",                                          // 138
    "<(](x)) x^(\x81/{(\x83))",                                   // 139
    // 140-151: A function applied to its own inverse yields the argument (all twelve trigonometric
    // and hyperbolic pairs).
    "!(;(x)) x",                                                  // 140  acs(cos(x)) -> x
    "#(>(x)) x",                                                  // 141  ahc(hcs(x)) -> x
    "$(@(x)) x",                                                  // 142  ahs(hsn(x)) -> x
    "&([(x)) x",                                                  // 143  aht(htn(x)) -> x
    ",(|(x)) x",                                                  // 144  asn(sin(x)) -> x
    ":(~(x)) x",                                                  // 145  atn(tan(x)) -> x
    ";(!(x)) x",                                                  // 146  cos(acs(x)) -> x
    ">(#(x)) x",                                                  // 147  hcs(ahc(x)) -> x
    "@($(x)) x",                                                  // 148  hsn(ahs(x)) -> x
    "[(&(x)) x",                                                  // 149  htn(aht(x)) -> x
    "|(,(x)) x",                                                  // 150  sin(asn(x)) -> x
    "~(:(x)) x",                                                  // 151  tan(atn(x)) -> x
    // 152-153: acs of sin and asn of cos become !(\x80)-x.
    "!(|(x)) !(\x80)-x",                                          // 152  acs(sin(x)) -> acs(0)-x
    ",(;(x)) !(\x80)-x",                                          // 153  asn(cos(x)) -> acs(0)-x
    // 154-168: A function of another inverse function written algebraically, for example ;(,(x))
    // (cos of asn) becomes }(\x81-x^\x82); also exp of ahc, ahs and aht.
    ";(,(x)) }(\x81-x^\x82)",                                     // 154  cos(asn(x)) -> sqr(1-x^2)
    ";(:(x)) \x81/}(\x81+x^\x82)",                                // 155  cos(atn(x)) -> 1/sqr(1+x^2)
    ">($(x)) }(\x81+x^\x82)",                                     // 156  hcs(ahs(x)) -> sqr(1+x^2)
    ">(&(x)) \x81/}(\x81-x^\x82)",                                // 157  hcs(aht(x)) -> 1/sqr(1-x^2)
    "@(#(x)) }(x^\x82-\x81)",                                     // 158  hsn(ahc(x)) -> sqr(x^2-1)
    "@(&(x)) x/}(\x81-x^\x82)",                                   // 159  hsn(aht(x)) -> x/sqr(1-x^2)
    "[(#(x)) }(x^\x82-\x81)/x",                                   // 160  htn(ahc(x)) -> sqr(x^2-1)/x
    "[($(x)) x/}(\x81+x^\x82)",                                   // 161  htn(ahs(x)) -> x/sqr(1+x^2)
    "|(!(x)) }(\x81-x^\x82)",                                     // 162  sin(acs(x)) -> sqr(1-x^2)
    "|(:(x)) x/}(\x81+x^\x82)",                                   // 163  sin(atn(x)) -> x/sqr(1+x^2)
    "~(!(x)) }(\x81-x^\x82)/x",                                   // 164  tan(acs(x)) -> sqr(1-x^2)/x
    "~(,(x)) x/}(\x81-x^\x82)",                                   // 165  tan(asn(x)) -> x/sqr(1-x^2)
    "<(#(x)) x+}(x^\x82-\x81)",                                   // 166  exp(ahc(x)) -> x+sqr(x^2-1)
    "<($(x)) x+}(x^\x82+\x81)",                                   // 167  exp(ahs(x)) -> x+sqr(x^2+1)
    "<(&(x)) }((\x81+x)/(\x81-x))",                               // 168  exp(aht(x)) -> sqr((1+x)/(1-x))
    // 169-174: hcs, hsn and htn of the natural and of the decimal logarithm of x written with
    // powers of x.
    ">({(x)) (\x81/x+x)/\x82",                                    // 169  hcs(log(x)) -> (1/x+x)/2
    "@({(x)) (x-\x81/x)/\x82",                                    // 170  hsn(log(x)) -> (x-1/x)/2
    "[({(x)) (x^\x82-\x81)/(x^\x82+\x81)",                        // 171  htn(log(x)) -> (x^2-1)/(x^2+1)
    ">(](x)) (\x81/x^(\x81/{(\x83))+x^(\x81/{(\x83)))/\x82",      // 172  hcs(lgt(x)) -> (1/x^(1/log(10))+x^(1/log(10)))/2
    "@(](x)) (x^(\x81/{(\x83))-\x81/x^(\x81/{(\x83)))/\x82",      // 173  hsn(lgt(x)) -> (x^(1/log(10))-1/x^(1/log(10)))/2
    "[(](x)) (x^(\x82/{(\x83))-\x81)/(x^(\x82/{(\x83))+\x81)",    // 174  htn(lgt(x)) -> (x^(2/log(10))-1)/(x^(2/log(10))+1)
    // 175-179: cos, hcs, htn and tan written through sin or hsn, and acs through asn.
    ";(x) }(\x81-|(x)^\x82)",                                     // 175  cos(x) -> sqr(1-sin(x)^2)
    ">(x) }(\x81+@(x)^\x82)",                                     // 176  hcs(x) -> sqr(1+hsn(x)^2)
    "[(x) @(x)/}(\x81+@(x)^\x82)",                                // 177  htn(x) -> hsn(x)/sqr(1+hsn(x)^2)
    "~(x) |(x)/}(\x81-|(x)^\x82)",                                // 178  tan(x) -> sin(x)/sqr(1-sin(x)^2)
    "!(x) ,(\x81)-,(x)",                                          // 179  acs(x) -> asn(1)-asn(x)
    // 180-187: The odd functions ahs, asn, hsn and sin: the sign of the argument a-x or -x is
    // taken outside.
    "$(a-x) -$(x-a)",                                             // 180  ahs(a-x) -> -ahs(x-a)
    ",(a-x) -,(x-a)",                                             // 181  asn(a-x) -> -asn(x-a)
    "@(a-x) -@(x-a)",                                             // 182  hsn(a-x) -> -hsn(x-a)
    "|(a-x) -|(x-a)",                                             // 183  sin(a-x) -> -sin(x-a)
    "$(-x) -$(x)",                                                // 184  ahs(-x) -> -ahs(x)
    ",(-x) -,(x)",                                                // 185  asn(-x) -> -asn(x)
    "@(-x) -@(x)",                                                // 186  hsn(-x) -> -hsn(x)
    "|(-x) -|(x)",                                                // 187  sin(-x) -> -sin(x)
    // 188-189: Half arguments: hsn and sin of \x85*x as square roots.
    "@(\x85*x) }((>(x)-\x81)/\x82)",                              // 188  hsn(0.5*x) -> sqr((hcs(x)-1)/2)
    "|(\x85*x) }((\x81-;(x))/\x82)",                              // 189  sin(0.5*x) -> sqr((1-cos(x))/2)
    "",
};
static_assert(std::size(kSimplification) == kSimplificationRules + 1);

// The expansion table: multiplies out, tried only late in a cycle in which the
// earlier steps changed nothing.
constexpr const char* kExpansion[] = {
    // 1-6: Products and quotients with a sum or difference containing x are multiplied out.
    "a*(b+x) a*b+a*x",                                            // 1
    "a*(b-x) a*b-a*x",                                            // 2
    "(a+x)*b a*b+b*x",                                            // 3
    "(a-x)*b a*b-b*x",                                            // 4
    "(a+x)/b a/b+x/b",                                            // 5
    "(a-x)/b a/b-x/b",                                            // 6
    // 7-8: The square of a sum or difference is expanded.
    "(a+x)^\x82 a^\x82+\x82*a*x+x^\x82",                          // 7
    "(a-x)^\x82 a^\x82-\x82*a*x+x^\x82",                          // 8
    // 9-10: A power whose exponent is a sum or difference is split into a product or quotient of
    // powers.
    "a^(b+x) a^b*a^x",                                            // 9
    "a^(b-x) a^b/a^x",                                            // 10
    // 11-12: A power of a product or quotient containing x is split.
    "(a*x)^b a^b*x^b",                                            // 11
    "(a/x)^b a^b/x^b",                                            // 12
    // 13-14: Addition theorems of hsn and sin.
    "@(a+x) @(a)*>(x)+>(a)*@(x)",                                 // 13
    "|(a+x) |(a)*;(x)+;(a)*|(x)",                                 // 14
    // 15-16: Double arguments of hsn and sin.
    "@(\x82*x) \x82*>(x)*@(x)",                                   // 15
    "|(\x82*x) \x82*;(x)*|(x)",                                   // 16
    "",
};
static_assert(std::size(kExpansion) == kExpansionRules + 1);

// The completion table: completes the square when the unknown occurs exactly twice,
// as a square and a first power or as a fourth and a second power.
constexpr const char* kCompletion[] = {
    // 1-8: Completing the square of x^\x82 and x (coefficient 1 on both).
    "a+x^\x82+x a+(x+\x81/\x82)^\x82-\x81/\x84",                  // 1
    "a+x^\x82-x a+(x-\x81/\x82)^\x82-\x81/\x84",                  // 2
    "a-x^\x82+x a-(x-\x81/\x82)^\x82+\x81/\x84",                  // 3
    "a-x^\x82-x a-(x+\x81/\x82)^\x82+\x81/\x84",                  // 4
    "x^\x82+x (x+\x81/\x82)^\x82-\x81/\x84",                      // 5
    "x^\x82-x (x-\x81/\x82)^\x82-\x81/\x84",                      // 6
    "-x^\x82+x -(x-\x81/\x82)^\x82+\x81/\x84",                    // 7
    "-x^\x82-x -(x+\x81/\x82)^\x82+\x81/\x84",                    // 8
    // 9-16: Completing the square with a coefficient on x.
    "a+x^\x82+b*x a+(x+b/\x82)^\x82-b^\x82/\x84",                 // 9
    "a+x^\x82-b*x a+(x-b/\x82)^\x82-b^\x82/\x84",                 // 10
    "a-x^\x82+b*x a-(x-b/\x82)^\x82+b^\x82/\x84",                 // 11
    "a-x^\x82-b*x a-(x+b/\x82)^\x82+b^\x82/\x84",                 // 12
    "x^\x82+a*x (x+a/\x82)^\x82-a^\x82/\x84",                     // 13
    "x^\x82-a*x (x-a/\x82)^\x82-a^\x82/\x84",                     // 14
    "-x^\x82+a*x -(x-a/\x82)^\x82+a^\x82/\x84",                   // 15
    "-x^\x82-a*x -(x+a/\x82)^\x82+a^\x82/\x84",                   // 16
    // 17-24: Completing the square with a coefficient on x^\x82 (its square root }(b) is used).
    "a+b*x^\x82+x a+(}(b)*x+\x81/\x82/}(b))^\x82-\x81/\x84/b",    // 17
    "a+b*x^\x82-x a+(}(b)*x-\x81/\x82/}(b))^\x82-\x81/\x84/b",    // 18
    "a-b*x^\x82+x a-(}(b)*x-\x81/\x82/}(b))^\x82+\x81/\x84/b",    // 19
    "a-b*x^\x82-x a-(}(b)*x+\x81/\x82/}(b))^\x82+\x81/\x84/b",    // 20
    "a*x^\x82+x (}(a)*x+\x81/\x82/}(a))^\x82-\x81/\x84/a",        // 21
    "a*x^\x82-x (}(a)*x-\x81/\x82/}(a))^\x82-\x81/\x84/a",        // 22
    "-a*x^\x82+x -(}(a)*x-\x81/\x82/}(a))^\x82+\x81/\x84/a",      // 23
    "-a*x^\x82-x -(}(a)*x+\x81/\x82/}(a))^\x82+\x81/\x84/a",      // 24
    // 25-32: Completing the square with coefficients on both terms.
    "a+b*x^\x82+c*x a+(}(b)*x+c/\x82/}(b))^\x82-c^\x82/\x84/b",   // 25
    "a+b*x^\x82-c*x a+(}(b)*x-c/\x82/}(b))^\x82-c^\x82/\x84/b",   // 26
    "a-b*x^\x82+c*x a-(}(b)*x-c/\x82/}(b))^\x82+c^\x82/\x84/b",   // 27
    "a-b*x^\x82-c*x a-(}(b)*x+c/\x82/}(b))^\x82+c^\x82/\x84/b",   // 28
    "a*x^\x82+b*x (}(a)*x+b/\x82/}(a))^\x82-b^\x82/\x84/a",       // 29
    "a*x^\x82-b*x (}(a)*x-b/\x82/}(a))^\x82-b^\x82/\x84/a",       // 30
    "-a*x^\x82+b*x -(}(a)*x-b/\x82/}(a))^\x82+b^\x82/\x84/a",     // 31
    "-a*x^\x82-b*x -(}(a)*x+b/\x82/}(a))^\x82+b^\x82/\x84/a",     // 32
    // 33-48: A term in x^\x82 followed by a term in x^\x84 is reordered so that the x^\x84 term
    // comes first.
    "a+x^\x82+x^\x84 a+x^\x84+x^\x82",                            // 33
    "a+x^\x82-x^\x84 a-x^\x84+x^\x82",                            // 34
    "a-x^\x82+x^\x84 a+x^\x84-x^\x82",                            // 35
    "a-x^\x82-x^\x84 a-x^\x84-x^\x82",                            // 36
    "x^\x82+x^\x84 x^\x84+x^\x82",                                // 37
    "x^\x82-x^\x84 -x^\x84+x^\x82",                               // 38
    "-x^\x82+x^\x84 x^\x84-x^\x82",                               // 39
    "-x^\x82-x^\x84 -x^\x84-x^\x82",                              // 40
    "a+b*x^\x82+c*x^\x84 a+c*x^\x84+b*x^\x82",                    // 41
    "a+b*x^\x82-c*x^\x84 a-c*x^\x84+b*x^\x82",                    // 42
    "a-b*x^\x82+c*x^\x84 a+c*x^\x84-b*x^\x82",                    // 43
    "a-b*x^\x82-c*x^\x84 a-c*x^\x84-b*x^\x82",                    // 44
    "a*x^\x82+b*x^\x84 b*x^\x84+a*x^\x82",                        // 45
    "a*x^\x82-b*x^\x84 -b*x^\x84+a*x^\x82",                       // 46
    "-a*x^\x82+b*x^\x84 b*x^\x84-a*x^\x82",                       // 47
    "-a*x^\x82-b*x^\x84 -b*x^\x84-a*x^\x82",                      // 48
    // 49-80: The same completions for a term in x^\x84 followed by a term in x^\x82 (the square is
    // completed in x^\x82).
    "a+x^\x84+x^\x82 a+(x^\x82+\x81/\x82)^\x82-\x81/\x84",        // 49
    "a+x^\x84-x^\x82 a+(x^\x82-\x81/\x82)^\x82-\x81/\x84",        // 50
    "a-x^\x84+x^\x82 a-(x^\x82-\x81/\x82)^\x82+\x81/\x84",        // 51
    "a-x^\x84-x^\x82 a-(x^\x82+\x81/\x82)^\x82+\x81/\x84",        // 52
    "x^\x84+x^\x82 (x^\x82+\x81/\x82)^\x82-\x81/\x84",            // 53
    "x^\x84-x^\x82 (x^\x82-\x81/\x82)^\x82-\x81/\x84",            // 54
    "-x^\x84+x^\x82 -(x^\x82-\x81/\x82)^\x82+\x81/\x84",          // 55
    "-x^\x84-x^\x82 -(x^\x82+\x81/\x82)^\x82+\x81/\x84",          // 56
    "a+x^\x84+b*x^\x82 a+(x^\x82+b/\x82)^\x82-b^\x82/\x84",       // 57
    "a+x^\x84-b*x^\x82 a+(x^\x82-b/\x82)^\x82-b^\x82/\x84",       // 58
    "a-x^\x84+b*x^\x82 a-(x^\x82-b/\x82)^\x82+b^\x82/\x84",       // 59
    "a-x^\x84-b*x^\x82 a-(x^\x82+b/\x82)^\x82+b^\x82/\x84",       // 60
    "x^\x84+a*x^\x82 (x^\x82+a/\x82)^\x82-a^\x82/\x84",           // 61
    "x^\x84-a*x^\x82 (x^\x82-a/\x82)^\x82-a^\x82/\x84",           // 62
    "-x^\x84+a*x^\x82 -(x^\x82-a/\x82)^\x82+a^\x82/\x84",         // 63
    "-x^\x84-a*x^\x82 -(x^\x82+a/\x82)^\x82+a^\x82/\x84",         // 64
    "a+b*x^\x84+x^\x82 a+(}(b)*x^\x82+\x81/\x82/}(b))^\x82-\x81/\x84/b",  // 65
    "a+b*x^\x84-x^\x82 a+(}(b)*x^\x82-\x81/\x82/}(b))^\x82-\x81/\x84/b",  // 66
    "a-b*x^\x84+x^\x82 a-(}(b)*x^\x82-\x81/\x82/}(b))^\x82+\x81/\x84/b",  // 67
    "a-b*x^\x84-x^\x82 a-(}(b)*x^\x82+\x81/\x82/}(b))^\x82+\x81/\x84/b",  // 68
    "a*x^\x84+x^\x82 (}(a)*x^\x82+\x81/\x82/}(a))^\x82-\x81/\x84/a",  // 69
    "a*x^\x84-x^\x82 (}(a)*x^\x82-\x81/\x82/}(a))^\x82-\x81/\x84/a",  // 70
    "-a*x^\x84+x^\x82 -(}(a)*x^\x82-\x81/\x82/}(a))^\x82+\x81/\x84/a",  // 71
    "-a*x^\x84-x^\x82 -(}(a)*x^\x82+\x81/\x82/}(a))^\x82+\x81/\x84/a",  // 72
    "a+b*x^\x84+c*x^\x82 a+(}(b)*x^\x82+c/\x82/}(b))^\x82-c^\x82/\x84/b",  // 73
    "a+b*x^\x84-c*x^\x82 a+(}(b)*x^\x82-c/\x82/}(b))^\x82-c^\x82/\x84/b",  // 74
    "a-b*x^\x84+c*x^\x82 a-(}(b)*x^\x82-c/\x82/}(b))^\x82+c^\x82/\x84/b",  // 75
    "a-b*x^\x84-c*x^\x82 a-(}(b)*x^\x82+c/\x82/}(b))^\x82+c^\x82/\x84/b",  // 76
    "a*x^\x84+b*x^\x82 (}(a)*x^\x82+b/\x82/}(a))^\x82-b^\x82/\x84/a",  // 77
    "a*x^\x84-b*x^\x82 (}(a)*x^\x82-b/\x82/}(a))^\x82-b^\x82/\x84/a",  // 78
    "-a*x^\x84+b*x^\x82 -(}(a)*x^\x82-b/\x82/}(a))^\x82+b^\x82/\x84/a",  // 79
    "-a*x^\x84-b*x^\x82 -(}(a)*x^\x82+b/\x82/}(a))^\x82+b^\x82/\x84/a",  // 80
    "",
};
static_assert(std::size(kCompletion) == kCompletionRules + 1);

// The longest pattern and replacement of a table, for the room checks below.
template <std::size_t N>
constexpr int LongestHalf(const char* const (&rules)[N], bool replacement) {
  int longest = 0;
  for (std::size_t r = 0; r < N; ++r) {
    int blank = 0;
    while (rules[r][blank] != 0 && rules[r][blank] != ' ') ++blank;
    int end = blank;
    while (rules[r][end] != 0) ++end;
    const int length = replacement ? (rules[r][blank] != 0 ? end - blank - 1 : 0) : blank;
    if (length > longest) longest = length;
  }
  return longest;
}
static_assert(LongestHalf(kSimplification, false) <= kRulePatternRoom);
static_assert(LongestHalf(kExpansion, false) <= kRulePatternRoom);
static_assert(LongestHalf(kCompletion, false) <= kRulePatternRoom);
static_assert(LongestHalf(kSimplification, true) <= kRuleReplacementRoom);
static_assert(LongestHalf(kExpansion, true) <= kRuleReplacementRoom);
static_assert(LongestHalf(kCompletion, true) <= kRuleReplacementRoom);
static_assert(kSimplificationRules <= 64 * kRuleMaskWords && kSimplificationRules <= kRuleTableRoom);

// The number of different literal pieces of a table's patterns.
template <std::size_t N>
constexpr int DistinctLiterals(const char* const (&rules)[N]) {
  bool seen[256] = {};
  int n = 0;
  for (std::size_t r = 0; r < N; ++r) {
    for (const char* c = rules[r]; *c != 0 && *c != ' '; ++c) {
      const Piece p = static_cast<Piece>(*c);
      if (IsPatternLetter(p) || seen[p]) continue;
      seen[p] = true;
      ++n;
    }
  }
  return n;
}
static_assert(DistinctLiterals(kSimplification) <= kLiteralRoom);
static_assert(DistinctLiterals(kExpansion) <= kLiteralRoom);
static_assert(DistinctLiterals(kCompletion) <= kLiteralRoom);
static_assert(offsetof(Rule, levelBuf) + sizeof(Rule::levelBuf) <= 64, "what an attempt reads fits one cache line");

constexpr int CountLetters(const char* begin, const char* end) {
  int n = 0;
  for (; begin < end; ++begin)
    if (IsLetter(static_cast<Piece>(*begin))) ++n;
  return n;
}

// Takes every rule of a table apart: the halves, the pattern's levels (the
// pattern starts at depth 0), the anchor, the letter counts and the literal
// pieces. The empty text that ends the table ends it here too.
template <std::size_t N>
constexpr void Describe(RuleTable& table, const char* const (&rules)[N]) {
  table = {};
  int literal[256];  // each piece's index among the table's literals, -1 for none yet
  for (int& k : literal) k = -1;
  for (std::size_t r = 0; r < N && rules[r][0] != 0; ++r) {
    Rule& rule = table.rules[table.count];
    const char* text = rules[r];
    const char* blank = text;
    while (*blank != 0 && *blank != ' ') ++blank;
    const char* replacement = *blank != 0 ? blank + 1 : blank;
    const char* end = replacement;
    while (*end != 0) ++end;

    rule.patternLength = static_cast<int>(blank - text);
    Piece* pattern = rule.patternBuf + 1;
    for (int i = 0; i < rule.patternLength; ++i) pattern[i] = static_cast<Piece>(text[i]);
    for (int i = 0; replacement + i < end; ++i) rule.replacement[i] = static_cast<Piece>(replacement[i]);
    WalkLevels(pattern, rule.levelBuf + 1);
    RuleHead& head = table.heads[table.count];
    const Piece last = pattern[rule.patternLength - 1];
    head.anchor = IsLetter(last) && rule.patternLength >= 2 ? pattern[rule.patternLength - 2] : last;
    head.addsLetters = CountLetters(replacement, end) > CountLetters(text, blank);
    // The matcher starts at the anchor's index in the pattern: the last piece
    // when that is the anchor, else the one before it.
    const int a = head.anchor == last ? rule.patternLength - 1 : rule.patternLength - 2;
    head.beforeAnchor = a >= 1 && !IsPatternLetter(pattern[a]) && !IsPatternLetter(pattern[a - 1]) ? pattern[a - 1] : 0;
    int left = 0;
    for (int i = a - 1; i >= 0 && left < kLeftLiteralRoom; --i) {
      const Piece p = pattern[i];
      if (IsPatternLetter(p)) continue;
      bool seen = false;
      for (int k = 0; k < left; ++k) seen = seen || head.leftLiterals[k] == p;
      if (!seen) head.leftLiterals[left++] = p;
    }

    for (int i = 0; i < rule.patternLength; ++i) {
      const Piece p = pattern[i];
      if (IsPatternLetter(p)) continue;
      if (literal[p] < 0) {
        literal[p] = table.literalCount;
        table.literals[table.literalCount++] = p;
      }
      table.needs[literal[p]][table.count / 64] |= std::uint64_t{1} << (table.count % 64);
    }
    ++table.count;
  }
}

// The three tables, worked out when the engine is compiled: they lie in
// read-only data, and no solve waits for them or shares a guard on them.
struct Tables {
  RuleTable simplification;
  RuleTable expansion;
  RuleTable completion;
};

constexpr Tables DescribeAll() {
  Tables t{};
  Describe(t.simplification, kSimplification);
  Describe(t.expansion, kExpansion);
  Describe(t.completion, kCompletion);
  return t;
}

constexpr Tables kTables = DescribeAll();

}  // namespace

const RuleTable& SimplificationTable() { return kTables.simplification; }
const RuleTable& ExpansionTable() { return kTables.expansion; }
const RuleTable& CompletionTable() { return kTables.completion; }

const char* RuleText(TableId table, int number) {
  switch (table) {
    case TableId::kSimplification:
      return number >= 1 && number <= kSimplificationRules ? kSimplification[number - 1] : nullptr;
    case TableId::kExpansion:
      return number >= 1 && number <= kExpansionRules ? kExpansion[number - 1] : nullptr;
    case TableId::kCompletion:
      return number >= 1 && number <= kCompletionRules ? kCompletion[number - 1] : nullptr;
  }
  return nullptr;
}

}  // namespace engine
