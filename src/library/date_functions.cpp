// The date_ functions: creating, validating, moving, decoding, comparing and
// writing date-times (see date_calendar.h for the representation).
#include <algorithm>
#include <cmath>

#include "library/date_calendar.h"
#include "library/families.h"
#include "script/number.h"

namespace ludora {

namespace {

// One millisecond in days, the tolerance for comparisons that include a time of day.
constexpr double kMillisecond = 1.0 / 86400000.0;

// A rounded part or amount; huge reals stay huge (and fail the range checks)
// instead of wrapping to a negative number.
int64_t Whole(const BuiltinCall& c, int i) {
  // Up to 2^53 a double holds every whole number exactly, so the clamped value converts without
  // loss.
  constexpr int64_t kLimit = int64_t{1} << 53;
  return RoundClamped(ArgReal(c, i), -kLimit, kLimit);
}
double Date(const BuiltinCall& c, int i) { return ArgReal(c, i); }

// --- now ---------------------------------------------------------------------

void CurrentDateTime(BuiltinCall&, RValue& r) { r = NowDateTime(); }
void CurrentDate(BuiltinCall&, RValue& r) { r = std::trunc(NowDateTime()); }
void CurrentTime(BuiltinCall&, RValue& r) {
  const double now = NowDateTime();
  r = now - std::trunc(now);
}

// --- create and validate -----------------------------------------------------

bool ValidDate(const BuiltinCall& c, int first) { return IsValidDate(Whole(c, first), Whole(c, first + 1), Whole(c, first + 2)); }
// first is the index of the first of three consecutive arguments; the combined handlers use 0 for
// the date and 3 for the time.
bool ValidTime(const BuiltinCall& c, int first) { return IsValidTime(Whole(c, first), Whole(c, first + 1), Whole(c, first + 2)); }
int64_t DaysOf(const BuiltinCall& c, int first) { return DaysFromDate({Whole(c, first), Whole(c, first + 1), Whole(c, first + 2)}); }
double TimeOf(const BuiltinCall& c, int first) { return TimeFraction({Whole(c, first), Whole(c, first + 1), Whole(c, first + 2), 0}); }

// On an invalid date or time r is not assigned and keeps the value it had on entry.
void CreateDateTime(BuiltinCall& c, RValue& r) {
  if (ValidDate(c, 0) && ValidTime(c, 3)) r = JoinDateTime(DaysOf(c, 0), TimeOf(c, 3));
}
void CreateDate(BuiltinCall& c, RValue& r) {
  if (ValidDate(c, 0)) r = static_cast<double>(DaysOf(c, 0));
}
// 24:00:00 passes the check and gives 1, a whole day; 06:00:00 gives 0.25.
void CreateTime(BuiltinCall& c, RValue& r) {
  if (ValidTime(c, 0)) r = TimeOf(c, 0);
}
// Runs the same checks as CreateDateTime, so game code can tell a refused date from a genuine 0,
// which is 30 December 1899 at midnight.
void ValidDateTimeF(BuiltinCall& c, RValue& r) { r = ValidDate(c, 0) && ValidTime(c, 3) ? 1.0 : 0.0; }
void ValidDateF(BuiltinCall& c, RValue& r) { r = ValidDate(c, 0) ? 1.0 : 0.0; }
void ValidTimeF(BuiltinCall& c, RValue& r) { r = ValidTime(c, 0) ? 1.0 : 0.0; }

// --- move --------------------------------------------------------------------

// Moves the date by whole months, cutting the day to the end of the month;
// the time of day is kept. A result outside years 1..9999 gives 0.
void AddMonths(BuiltinCall& c, RValue& r, int64_t months) {
  const double d = Date(c, 0);
  const DateTimeParts parts = SplitDateTime(d);
  // Months counted from January of year 0, so a carry over the year end needs no special case:
  // January 2023 plus one month is 24277, which divides back into 2023 and month 2.
  const int64_t index = parts.date.year * 12 + (parts.date.month - 1) + months;
  // Rounds down for a negative index too, which keeps month in 1..12: -1 gives year -1 and month
  // 12.
  const int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
  const int64_t month = index - year * 12 + 1;
  if (year < 1 || year > 9999) return;
  // 31 January 2023 plus one month becomes 28 February. The cut is not undone later: one more
  // month gives 28 March.
  const int64_t day = std::min<int64_t>(parts.date.day, DaysInMonth(year, month));
  r = JoinDateTime(DaysFromDate({year, month, day}), TimeFraction(parts.time));
}

// Amounts beyond any calendar are cut so the month arithmetic cannot overflow;
// they give 0 like any other result outside years 1..9999.
int64_t MonthAmount(const BuiltinCall& c, int64_t per_unit) {
  // A million months is over 83,000 years, enough to carry any date in years 1..9999 out of that
  // range, while the product with 12 stays small.
  constexpr int64_t kLimit = 1000000;
  return std::clamp<int64_t>(Whole(c, 1), -kLimit, kLimit) * per_unit;
}
void IncYear(BuiltinCall& c, RValue& r) { AddMonths(c, r, MonthAmount(c, 12)); }
void IncMonth(BuiltinCall& c, RValue& r) { AddMonths(c, r, MonthAmount(c, 1)); }
void IncWeek(BuiltinCall& c, RValue& r) { r = Date(c, 0) + 7.0 * Whole(c, 1); }
void IncDay(BuiltinCall& c, RValue& r) { r = Date(c, 0) + static_cast<double>(Whole(c, 1)); }
// Scaling to hours first adds the amount as a whole number: 10.25 is 246 hours, plus 6 is 252, and
// dividing by 24 gives 10.5. The minute and second versions work the same way with 1440 and 86400.
void IncHour(BuiltinCall& c, RValue& r) { r = (Date(c, 0) * 24 + Whole(c, 1)) / 24; }
void IncMinute(BuiltinCall& c, RValue& r) { r = (Date(c, 0) * 1440 + Whole(c, 1)) / 1440; }
void IncSecond(BuiltinCall& c, RValue& r) { r = (Date(c, 0) * 86400 + Whole(c, 1)) / 86400; }

// --- decode ------------------------------------------------------------------

DateTimeParts Parts(const BuiltinCall& c) { return SplitDateTime(Date(c, 0)); }

// Each part is decoded afresh from the rounded split; a non-finite or far too large input reads as
// 30 December 1899, 00:00.
void GetYear(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parts(c).date.year); }
void GetMonth(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parts(c).date.month); }
void GetDay(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parts(c).date.day); }
// DayNumber rather than trunc, so that a time rounding up to 24:00 counts as the next day, in line
// with GetDay.
void GetWeek(BuiltinCall& c, RValue& r) { r = IsoWeek(DayNumber(Date(c, 0))); }
void GetHour(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parts(c).time.hour); }
void GetMinute(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parts(c).time.minute); }
void GetSecond(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parts(c).time.second); }
void GetWeekday(BuiltinCall& c, RValue& r) { r = Weekday(DayNumber(Date(c, 0))); }
void GetDayOfYear(BuiltinCall& c, RValue& r) { r = DayOfYear(Parts(c).date); }

// DayOfYear starts at 1, so one is taken off to count full days: 2 January 03:00 is hour 27.
int64_t HourOfYear(const DateTimeParts& p) { return (DayOfYear(p.date) - 1) * int64_t{24} + p.time.hour; }
void GetHourOfYear(BuiltinCall& c, RValue& r) { r = static_cast<double>(HourOfYear(Parts(c))); }
void GetMinuteOfYear(BuiltinCall& c, RValue& r) {
  const DateTimeParts p = Parts(c);
  r = static_cast<double>(HourOfYear(p) * 60 + p.time.minute);
}
// 2 January 03:15:20 is (27 * 60 + 15) * 60 + 20 = 98120.
void GetSecondOfYear(BuiltinCall& c, RValue& r) {
  const DateTimeParts p = Parts(c);
  r = static_cast<double>((HourOfYear(p) * 60 + p.time.minute) * 60 + p.time.second);
}

// --- spans and comparisons ---------------------------------------------------

double Difference(const BuiltinCall& c) { return std::fabs(Date(c, 0) - Date(c, 1)); }
// Divides by a mean year with a leap day every four years. Calendar years are not counted, so 1
// January to 1 January over 365 days gives 0.9993, just under 1.
void YearSpan(BuiltinCall& c, RValue& r) { r = Difference(c) / 365.25; }
// 365.25 / 12, a mean month; 31 days measure about 1.018.
void MonthSpan(BuiltinCall& c, RValue& r) { r = Difference(c) / 30.4375; }
void WeekSpan(BuiltinCall& c, RValue& r) { r = Difference(c) / 7; }
void DaySpan(BuiltinCall& c, RValue& r) { r = Difference(c); }
void HourSpan(BuiltinCall& c, RValue& r) { r = Difference(c) * 24; }
void MinuteSpan(BuiltinCall& c, RValue& r) { r = Difference(c) * 1440; }
void SecondSpan(BuiltinCall& c, RValue& r) { r = Difference(c) * 86400; }

// Values nearer than the tolerance count as equal, which absorbs the rounding noise of date
// arithmetic; otherwise the sign tells the order, -1 when a is smaller.
double CompareWithin(double a, double b, double tolerance) {
  if (std::fabs(a - b) < tolerance) return 0;
  return a < b ? -1 : 1;
}
void CompareDateTime(BuiltinCall& c, RValue& r) { r = CompareWithin(Date(c, 0), Date(c, 1), kMillisecond); }
void CompareDate(BuiltinCall& c, RValue& r) {
  r = CompareWithin(std::trunc(Date(c, 0)), std::trunc(Date(c, 1)), 0.5);
}
// The fraction of a negative date-time is negative while its magnitude is the time, hence fabs:
// -1.25 and 10.25 are both 06:00 and compare as equal.
void CompareTime(BuiltinCall& c, RValue& r) {
  const double a = Date(c, 0), b = Date(c, 1);
  r = CompareWithin(std::fabs(a - std::trunc(a)), std::fabs(b - std::trunc(b)), kMillisecond);
}

// Adding 0.0 turns a negative zero into a plain one: trunc(-0.25) is -0.0.
void DateOf(BuiltinCall& c, RValue& r) { r = std::trunc(Date(c, 0)) + 0.0; }
// Takes the raw fraction without SplitDateTime's rounding to the millisecond.
void TimeOfF(BuiltinCall& c, RValue& r) {
  const double d = Date(c, 0);
  r = std::fabs(d - std::trunc(d));
}

// --- text and calendar facts -------------------------------------------------

void DateTimeString(BuiltinCall& c, RValue& r) { r = RValue(DateText(Date(c, 0)) + " " + TimeText(Date(c, 0))); }
void DateString(BuiltinCall& c, RValue& r) { r = RValue(DateText(Date(c, 0))); }
void TimeString(BuiltinCall& c, RValue& r) { r = RValue(TimeText(Date(c, 0))); }

void DaysInMonthF(BuiltinCall& c, RValue& r) {
  const CalendarDate d = Parts(c).date;
  r = DaysInMonth(d.year, d.month);
}
void DaysInYear(BuiltinCall& c, RValue& r) { r = IsLeapYear(Parts(c).date.year) ? 366.0 : 365.0; }
void LeapYear(BuiltinCall& c, RValue& r) { r = IsLeapYear(Parts(c).date.year) ? 1.0 : 0.0; }
// Today is the local day, as NowDateTime reads local time.
void IsToday(BuiltinCall& c, RValue& r) { r = DayNumber(Date(c, 0)) == DayNumber(NowDateTime()) ? 1.0 : 0.0; }

constexpr BuiltinFunction kFunctions[] = {
    {"date_current_datetime", 0, CurrentDateTime},
    {"date_current_date", 0, CurrentDate},
    {"date_current_time", 0, CurrentTime},
    {"date_create_datetime", 6, CreateDateTime},
    {"date_create_date", 3, CreateDate},
    {"date_create_time", 3, CreateTime},
    {"date_valid_datetime", 6, ValidDateTimeF},
    {"date_valid_date", 3, ValidDateF},
    {"date_valid_time", 3, ValidTimeF},
    {"date_inc_year", 2, IncYear},
    {"date_inc_month", 2, IncMonth},
    {"date_inc_week", 2, IncWeek},
    {"date_inc_day", 2, IncDay},
    {"date_inc_hour", 2, IncHour},
    {"date_inc_minute", 2, IncMinute},
    {"date_inc_second", 2, IncSecond},
    {"date_get_year", 1, GetYear},
    {"date_get_month", 1, GetMonth},
    {"date_get_week", 1, GetWeek},
    {"date_get_day", 1, GetDay},
    {"date_get_hour", 1, GetHour},
    {"date_get_minute", 1, GetMinute},
    {"date_get_second", 1, GetSecond},
    {"date_get_weekday", 1, GetWeekday},
    {"date_get_day_of_year", 1, GetDayOfYear},
    {"date_get_hour_of_year", 1, GetHourOfYear},
    {"date_get_minute_of_year", 1, GetMinuteOfYear},
    {"date_get_second_of_year", 1, GetSecondOfYear},
    {"date_year_span", 2, YearSpan},
    {"date_month_span", 2, MonthSpan},
    {"date_week_span", 2, WeekSpan},
    {"date_day_span", 2, DaySpan},
    {"date_hour_span", 2, HourSpan},
    {"date_minute_span", 2, MinuteSpan},
    {"date_second_span", 2, SecondSpan},
    {"date_compare_datetime", 2, CompareDateTime},
    {"date_compare_date", 2, CompareDate},
    {"date_compare_time", 2, CompareTime},
    {"date_date_of", 1, DateOf},
    {"date_time_of", 1, TimeOfF},
    {"date_datetime_string", 1, DateTimeString},
    {"date_date_string", 1, DateString},
    {"date_time_string", 1, TimeString},
    {"date_days_in_month", 1, DaysInMonthF},
    {"date_days_in_year", 1, DaysInYear},
    {"date_leap_year", 1, LeapYear},
    {"date_is_today", 1, IsToday},
};

}  // namespace

BuiltinFamily DateFunctions() { return kFunctions; }

}  // namespace ludora
