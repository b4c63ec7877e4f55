/*
 * Checks dates held as a real number of days, where 0 is 30 December 1899 and the fraction is the
 * time of day. Most tests go through the script functions by name, while the calendar and midnight
 * tests call the conversions beneath them directly. Refused dates come back as 0, the same number
 * as the day zero itself, so a test has to know which of the two it expects.
 */
#include "library/date_calendar.h"
#include "library_harness.h"

namespace ludora::test {
namespace {

struct Case {
  const char* name;
  // The list only refers to its values. They live as long as the table because each case is
  // initialised in place; a list copied out of a shorter-lived one would dangle.
  std::initializer_list<RValue> args;
  double expected;
};

TEST(DateFunctionsTest, AcceptanceValues) {
  LibraryHarness h;
  // Before day 0 the fraction still counts forward in time: 6:00 on 29 December 1899 is day -1
  // with 0.25 written after it, -1.25. Weekdays run from Sunday as 1, and 1 January 2000, a
  // Saturday, still belongs to week 52 of the year before.
  const Case cases[] = {
      {"date_create_date", {2000, 1, 1}, 36526},
      {"date_create_date", {1899, 12, 30}, 0},
      {"date_create_date", {1, 1, 1}, -693593},
      {"date_get_weekday", {36526}, 7},
      {"date_get_weekday", {36527}, 1},
      {"date_get_week", {36526}, 52},
      {"date_get_week", {36528}, 1},  // Monday 3 January 2000
      {"date_days_in_year", {36526}, 366},
      {"date_create_date", {2001, 2, 29}, 0},
      {"date_valid_date", {2000, 2, 29}, 1},
      {"date_valid_date", {1900, 2, 29}, 0},
      {"date_valid_date", {10000, 1, 1}, 0},
      {"date_create_time", {24, 0, 0}, 1},
      {"date_valid_time", {24, 0, 1}, 0},
      {"date_create_time", {12, 0, 0}, 0.5},
      {"date_create_datetime", {2000, 1, 1, 6, 0, 0}, 36526.25},
      {"date_create_datetime", {1899, 12, 29, 6, 0, 0}, -1.25},
      {"date_get_hour", {-1.25}, 6},
      {"date_get_day", {-1.25}, 29},
      {"date_inc_month", {36556, 1}, 36585},  // 31 Jan 2000 + 1 month = 29 Feb
      {"date_inc_year", {36585, 1}, 36950},   // 29 Feb 2000 + 1 year = 28 Feb 2001
      {"date_inc_week", {10, 2}, 24},
      {"date_inc_hour", {10, 12}, 10.5},
      {"date_get_day_of_year", {36526 + 59}, 60},
      {"date_get_hour_of_year", {36526.5}, 12},
      {"date_get_second_of_year", {36527.5}, 86400 + 43200},
      {"date_day_span", {10, 3.5}, 6.5},
      {"date_hour_span", {1, 1.5}, 12},
      {"date_compare_datetime", {1, 1 + 0.5 / 86400000}, 0},
      {"date_compare_datetime", {1, 1.1}, -1},
      {"date_compare_date", {5.9, 5.1}, 0},
      {"date_compare_time", {5.9, 6.1}, 1},
      {"date_date_of", {36526.75}, 36526},
      {"date_time_of", {36526.75}, 0.75},
      {"date_days_in_month", {36526 + 31}, 29},
      {"date_leap_year", {36526 + 366}, 0},
      {"date_inc_year", {36526, 8000}, 0},     // past year 9999
      {"date_inc_month", {36526, 1e300}, 0},   // no overflow on absurd amounts
  };
  for (const Case& c : cases) EXPECT_EQ(h.Call(c.name, c.args).Real(), c.expected) << c.name;
}

TEST(DateFunctionsTest, WholeSecondsRoundTripAcrossLeapYears) {
  LibraryHarness h;
  // Both ends of the valid range, leap centuries (1600, 2000), plain ones (1900, 2100) and years
  // on either side of day 0.
  const int years[] = {1, 1600, 1899, 1900, 2000, 2024, 2100, 9999};
  for (int year : years)
    for (int month : {1, 2, 3, 12})
      for (int second : {0, 1, 2, 59}) {
        // The last day of the month at 23:59 puts the fraction close to 1, where a rounding slip
        // would change day, month or even year.
        const int day = month == 2 ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28) : 31;
        const RValue d = h.Call("date_create_datetime", {double(year), double(month), double(day), 23, 59,
                                                          double(second)});
        // No combination here is day 0 at midnight, so 0 can only mean a refusal.
        ASSERT_NE(d.Real(), 0) << year << "-" << month;
        EXPECT_EQ(h.Call("date_get_year", {d}).Real(), year);
        EXPECT_EQ(h.Call("date_get_month", {d}).Real(), month);
        EXPECT_EQ(h.Call("date_get_day", {d}).Real(), day);
        EXPECT_EQ(h.Call("date_get_hour", {d}).Real(), 23);
        EXPECT_EQ(h.Call("date_get_minute", {d}).Real(), 59);
        EXPECT_EQ(h.Call("date_get_second", {d}).Real(), second) << year << "-" << month << " " << second;
      }
}

TEST(DateFunctionsTest, CalendarDayNumbersMatchAStraightCount) {
  // Counting on by one from here shows that the day numbers have no gaps or repeats over six full
  // 400-year cycles.
  int64_t days = DaysFromDate({1, 1, 1});
  for (int64_t year = 1; year <= 2400; ++year)
    for (int64_t month = 1; month <= 12; ++month)
      for (int64_t day = 1; day <= DaysInMonth(year, month); ++day) {
        const CalendarDate back = DateFromDays(days);
        ASSERT_EQ(DaysFromDate({year, month, day}), days);
        ASSERT_TRUE(back.year == year && back.month == month && back.day == day) << days;
        ++days;
      }
}

TEST(DateFunctionsTest, TimeThatRoundsToMidnightMovesToTheNextDay) {
  // This is about 9 microseconds before midnight, so the time rounds to 24:00 and must carry into
  // 2 January.
  const DateTimeParts p = SplitDateTime(36526.9999999999);
  EXPECT_EQ(p.date.day, 2);
  EXPECT_EQ(p.time.hour, 0);
}

TEST(DateFunctionsTest, StringsAndNow) {
  LibraryHarness h;
  EXPECT_EQ(h.Call("date_datetime_string", {36526.5}).Text(), "2000-01-01 12:00:00");
  EXPECT_EQ(h.Call("date_date_string", {36526.5}).Text(), "2000-01-01");
  EXPECT_EQ(h.Call("date_time_string", {36526.25}).Text(), "06:00:00");
  const double now = h.Call("date_current_datetime").Real();
  EXPECT_GT(now, 45000);
  EXPECT_EQ(h.Call("date_is_today", {now}).Real(), 1);
  EXPECT_EQ(h.Call("date_is_today", {now - 1}).Real(), 0);
}

}  // namespace
}  // namespace ludora::test
