// Date-times as reals: the whole part counts days since 30 December 1899 and
// the fraction is the time of day (0.5 is noon). For a negative value the
// whole part is still the day and the fraction's magnitude the time, so
// -1.25 is 29 December 1899 at 06:00.
#pragma once

#include <cstdint>
#include <string>

namespace ludora {

struct CalendarDate {
  int64_t year = 1899, month = 12, day = 30;
};

struct ClockTime {
  int64_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct DateTimeParts {
  CalendarDate date;
  ClockTime time;
};

bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int64_t month);
bool IsValidDate(int64_t year, int64_t month, int64_t day);
// Below 24:00, or exactly 24:00:00.
bool IsValidTime(int64_t hour, int64_t minute, int64_t second);

int64_t DaysFromDate(const CalendarDate& date);  // days since 30 Dec 1899
CalendarDate DateFromDays(int64_t days);
double TimeFraction(const ClockTime& time);
// Date and time joined by the sign rule above.
double JoinDateTime(int64_t days, double time_fraction);

// Splits a date-time; the time is rounded to the millisecond (a time that
// rounds up to 24:00 moves on to the next day).
DateTimeParts SplitDateTime(double datetime);
int64_t DayNumber(double datetime);     // the day after rounding the time
double TimeOfDay(double datetime);       // the time part, 0 <= t < 1

int Weekday(int64_t days);               // 1 Sunday .. 7 Saturday
int DayOfYear(const CalendarDate& date); // 1 for 1 January
int IsoWeek(int64_t days);               // ISO 8601 week number

// The current local date-time.
double NowDateTime();

std::string DateText(double datetime);      // short date: yyyy-mm-dd
std::string TimeText(double datetime);      // long time: hh:mm:ss

}  // namespace ludora
