/*
 * Measures time between two clock readings across midnight and splits a duration into hours,
 * minutes and seconds, once in double and once in float, with shared padding.
 */
#include "common/TimeOfDay.h"

#include <cmath>

#include "common/NumberText.h"

namespace common {
namespace {

std::string TwoDigits(std::string digits) { return digits.size() == 1 ? "0" + digits : digits; }

std::string Joined(const std::string& hours, const std::string& minutes, const std::string& seconds) {
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace

double SecondsSince(double start, double now) {
    double elapsed = now - start;
    // From 86390 to 10 the difference is -86380, and adding a day gives 20.
    if (elapsed < 0) elapsed += kSecondsPerDay;
    return elapsed;
}

float SecondsSinceInFloat(float start, float now) { return start > now ? now + (kSecondsPerDay - start) : now - start; }

std::string ClockText(double seconds) {
    const int h = static_cast<int>(std::floor(seconds / 3600.0));
    // 3725.9 seconds give h = 1, m = 62 - 60 = 2 and s = 5, the fraction dropped.
    const int m = static_cast<int>(std::floor(seconds / 60.0)) - h * 60;
    const int s = static_cast<int>(std::floor(seconds - h * 3600.0 - m * 60.0));
    return Joined(std::to_string(h), std::to_string(m), std::to_string(s));
}

std::string ClockTextInFloat(float seconds) {
    const float hours = std::floor(seconds / 3600.0f);
    const float minutes = std::floor(seconds / 60.0f) - hours * 60.0f;
    const float rest = std::floor(seconds - hours * 3600.0f - minutes * 60.0f);
    // The number text of 5 is " 5", two characters long, so its blank must go or TwoDigits would
    // not pad it.
    auto digits = [](float value) { return Unsigned(NumberText(value)); };
    return Joined(digits(hours), digits(minutes), digits(rest));
}

}  // namespace common
