/*
 * Converts between calendar dates, clock times and the single real that carries both. Reading goes
 * through SplitDateTime, which rounds the time to milliseconds and turns the day count into a date
 * with DateFromDays. Building goes the other way, through DaysFromDate, TimeFraction and
 * JoinDateTime. These conversions do not check their fields, so input from outside has to pass
 * IsValidDate and IsValidTime first.
 */
#include "library/date_calendar.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace ludora {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from 1 March of year 0 (proleptic Gregorian) to 30 December 1899.
constexpr int64_t kEpochShift = 693899;

// C++ division cuts toward zero; this rounds down, so days before year 0 still land in the right
// era: -1 by 400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int64_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int64_t year, int64_t month, int64_t day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidTime(int64_t hour, int64_t minute, int64_t second) {
  if (hour == 24 && minute == 0 && second == 0) return true;
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Civil-from-days and days-from-civil on a calendar whose years start in
// March, so the leap day falls at the end of the year.
int64_t DaysFromDate(const CalendarDate& date) {
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // March becomes month 0 and February month 11. In the next line (153 * mp + 2) / 5 is the number
  // of days before that month: 31 for April, mp 1.
  const int64_t mp = (date.month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - kEpochShift;
}

CalendarDate DateFromDays(int64_t days) {
  const int64_t z = days + kEpochShift;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days so far, leaving 365 days to each year. Without them the
  // era's last day, 146096, would fall in year 400 instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CalendarDate d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = yoe + era * 400 + (d.month <= 2 ? 1 : 0);
  return d;
}

double TimeFraction(const ClockTime& t) {
  return static_cast<double>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond) /
         static_cast<double>(kMillisecondsPerDay);
}

double JoinDateTime(int64_t days, double time_fraction) {
  const auto whole = static_cast<double>(days);
  return days < 0 ? whole - time_fraction : whole + time_fraction;
}

DateTimeParts SplitDateTime(double datetime) {
  DateTimeParts parts;
  // Also keeps NaN and huge values away from the integer cast, which is undefined for them; the
  // result is then day 0 at midnight.
  if (!std::isfinite(datetime) || std::fabs(datetime) > 1e9) return parts;  // far outside any calendar
  const double whole = std::trunc(datetime);
  auto days = static_cast<int64_t>(whole);
  auto ms = static_cast<int64_t>(std::nearbyint(std::fabs(datetime - whole) * kMillisecondsPerDay));
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms and becomes day 2 at 00:00.
  if (ms >= kMillisecondsPerDay) {
    ms -= kMillisecondsPerDay;
    ++days;
  }
  parts.date = DateFromDays(days);
  parts.time.millisecond = ms % 1000;
  parts.time.second = ms / 1000 % 60;
  parts.time.minute = ms / 60000 % 60;
  parts.time.hour = ms / 3600000;
  return parts;
}

int64_t DayNumber(double datetime) { return DaysFromDate(SplitDateTime(datetime).date); }

double TimeOfDay(double datetime) { return TimeFraction(SplitDateTime(datetime).time); }

// Adding 7 before the second % 7 lifts negative remainders: day -8 gives -2, then 5, and so 6,
// Friday.
int Weekday(int64_t days) {
  // Day 0, 30 December 1899, was a Saturday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

int DayOfYear(const CalendarDate& date) {
  return static_cast<int>(DaysFromDate(date) - DaysFromDate({date.year, 1, 1}) + 1);
}

int IsoWeek(int64_t days) {
  const int iso_weekday = (Weekday(days) + 5) % 7 + 1;  // 1 Monday .. 7 Sunday
  // Day 1, Sunday 31 December 1899, has its Thursday at -2, 28 December, day 362 of the year: 361
  // / 7 + 1 is week 52.
  const int64_t thursday = days - iso_weekday + 4;   // the week belongs to its Thursday's year
  return (DayOfYear(DateFromDays(thursday)) - 1) / 7 + 1;
}

double NowDateTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  const int64_t days = DaysFromDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
  const ClockTime time{local.tm_hour, local.tm_min, local.tm_sec, tv.tv_usec / 1000};
  return JoinDateTime(days, TimeFraction(time));
}

std::string DateText(double datetime) {
  const CalendarDate d = SplitDateTime(datetime).date;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(d.year),
                static_cast<long long>(d.month), static_cast<long long>(d.day));
  return buf;
}

std::string TimeText(double datetime) {
  const ClockTime t = SplitDateTime(datetime).time;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(t.hour),
                static_cast<long long>(t.minute), static_cast<long long>(t.second));
  return buf;
}

}  // namespace ludora
