// The tables of mean lunations behind the moon phases of the Western calendar systems: a
// series table of reference new moons (DayNumber and hundredths of a day, both mean
// anomalies in 1/400 of a circle), a lunation table of the advance over b - 1 mean synodic
// months, and the correction tables that turn a mean phase into the true one. The two long
// tables are generated (moon_tables_generator.py explains how); the short ones are fixed.
#pragma once

#include <cstdint>

namespace q4::moon {

constexpr int kSeriesRows = 261;    // the last row is the end mark 3000000
constexpr int kLunationRows = 360;  // plus the end mark 150000 in kLunationDays[360]
constexpr int kCorrectionSteps = 41;  // 0..40, 40 steps per circle

extern const std::int32_t kSeriesDay[kSeriesRows];
extern const std::uint8_t kSeriesFraction[kSeriesRows];
extern const std::int16_t kSeriesMoonAnomaly[kSeriesRows];
extern const std::int16_t kSeriesSunAnomaly[kSeriesRows];

extern const std::int32_t kLunationDays[kLunationRows + 1];
extern const std::uint8_t kLunationFraction[kLunationRows + 1];
extern const std::int16_t kLunationMoonAnomaly[kLunationRows + 1];
extern const std::int16_t kLunationSunAnomaly[kLunationRows + 1];

// Hundredths of a day, indexed by the anomaly step.
inline constexpr std::uint8_t kNewMoonMoonCorrection[kCorrectionSteps] = {
    44, 38, 32, 26, 21, 16, 12, 8,  6,  4,  3,  3,  4,  6,  9,  13, 18, 24, 30, 37, 44,
    50, 57, 63, 69, 74, 78, 81, 83, 84, 84, 83, 81, 79, 75, 71, 66, 61, 55, 49, 44};
inline constexpr std::uint8_t kNewMoonSunCorrection[kCorrectionSteps] = {
    17, 20, 23, 26, 28, 30, 32, 33, 34, 35, 35, 35, 34, 33, 31, 30, 27, 25, 23, 20, 17,
    15, 12, 10, 7,  5,  4,  2,  1,  0,  0,  0,  1,  2,  3,  5,  7,  9,  12, 15, 17};
inline constexpr std::uint8_t kNewToFullHundredths[kCorrectionSteps] = {
    30, 37, 43, 48, 53, 56, 59, 60, 61, 61, 59, 57, 54, 50, 45, 40, 35, 29, 23, 18, 12,
    6,  0,  95, 91, 87, 84, 81, 80, 79, 80, 81, 84, 87, 92, 97, 3,  9,  16, 23, 30};
inline constexpr std::uint8_t kFullMoonSunCorrection[kCorrectionSteps] = {
    22, 25, 27, 29, 31, 33, 34, 35, 35, 35, 34, 33, 32, 30, 28, 26, 24, 21, 18, 16, 13,
    11, 8,  6,  4,  3,  1,  1,  0,  0,  0,  1,  3,  4,  6,  8,  11, 14, 16, 19, 22};
// Whole days from new to full moon: 15 for steps 0..22, 14 for 23..35, 15 for 36..40.
constexpr int newToFullDays(int step) { return (step >= 23 && step <= 35) ? 14 : 15; }

}  // namespace q4::moon
