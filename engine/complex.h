// SPDX-License-Identifier: MIT
// Complex arithmetic with the engine's zero flushing; values are updated in place.
#pragma once

namespace engine {

struct Complex {
  double re;
  double im;
};

void ComplexAdd(Complex& z, double a, double b);   // z += a + bi
void ComplexMul(Complex& z, double a, double b);   // z *= a + bi
bool ComplexRecip(Complex& z);                     // z = 1/z; false (z unchanged) when z is 0
void ComplexSqrt(Complex& z);                      // principal square root
bool ComplexLog(Complex& z);                       // natural logarithm; false (z unchanged) when z is 0
bool ComplexExp(Complex& z);                       // exponential; false (z unchanged) on overflow

}  // namespace engine
