#pragma once
// Random extreme values for the fields of a record: 0, +-1, the limits of the field's type,
// the largest floats, and NaN, which every field stores as 0. Tests that draw whole screens
// from such records look for text outside its place.

#include <cfloat>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <type_traits>

#include "common/Arithmetic.h"

namespace testing_values {

class Extremes {
  public:
    explicit Extremes(uint32_t seed) : rng_(seed) {}

    double Pick(double lo, double hi) {
        const double values[] = {0, 1, -1, lo, hi, FLT_MAX, -FLT_MAX, std::numeric_limits<double>::quiet_NaN()};
        return values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(rng_)];
    }
    // Stores a pick into the field as the programs store a value: integers rounded and held
    // at their range, reals held finite.
    template <typename T>
    void Set(T& field) {
        if constexpr (std::is_integral_v<T>) {
            field = common::Store<T>(Pick(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            field = static_cast<T>(common::HoldFinite(Pick(-FLT_MAX, FLT_MAX)));
        }
    }

  private:
    std::mt19937 rng_;
};

}  // namespace testing_values
