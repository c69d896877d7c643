/*
 * Compares the timelib calendar functions with the C library day by day, then with fixed tables.
 * Timegm supplies the reference seconds, CheckDate tests one date in both directions, and
 * CheckYear walks a year with a pseudo-random time for each day. A fatal assertion leaves only the
 * function it stands in, so CheckYear and the tests ask for HasFatalFailure to stop at the first
 * bad date. The seeds are constants handed on by reference, so a failing time comes up again in
 * the next run.
 */
#include "platform/time/timelib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Kept apart from timelib, so the loop over days does not depend on the code under test. 1900
// fails the century rule, while 2000 passes because it divides by 400.
bool IsLeapYear(long long y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysIn(long long y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The seconds of a UTC date through the C library.
long long Timegm(long long y, int m, int d, int hh, int mm, int ss) {
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so year 1 is stored as -1899 and January
    // as 0.
    t.tm_year = static_cast<int>(y - 1900);
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = hh;
    t.tm_min = mm;
    t.tm_sec = ss;
    return static_cast<long long>(timegm(&t));
}

// Checks every function of one date against the C library: the conversion from
// seconds, the reverse pieces, day of the year and of the week, and the ISO week.
void CheckDate(long long y, int m, int d, int hh, int mm, int ss) {
    SCOPED_TRACE(testing::Message() << y << "-" << m << "-" << d << " " << hh << ":" << mm << ":" << ss);
    const long long ts = Timegm(y, m, d, hh, mm, ss);
    const time_t tt = static_cast<time_t>(ts);
    struct tm ref = {};
    ASSERT_NE(gmtime_r(&tt, &ref), nullptr);

    timelib_time t = {};
    timelib_time2gmt(&t, ts);
    ASSERT_EQ(t.year, y);
    ASSERT_EQ(t.month, m);
    ASSERT_EQ(t.day, d);
    ASSERT_EQ(t.hour, hh);
    ASSERT_EQ(t.minute, mm);
    ASSERT_EQ(t.second, ss);
    ASSERT_EQ(t.sse, ts);

    // Rebuilds the timestamp from its parts: seconds to the start of the year, to the start of the
    // month, and for the days before d. For 1 March 2000 at midnight that is 946684800 + 5184000 +
    // 0 = 951868800.
    ASSERT_EQ(do_years(y) + static_cast<long long>(do_months(m, y)) + do_days(d) + hh * 3600 + mm * 60 + ss, ts);
    ASSERT_EQ(timelib_day_of_year(y, m, d), ref.tm_yday);
    ASSERT_EQ(timelib_day_of_week(y, m, d), ref.tm_wday);
    // The C library numbers Sunday 0, ISO numbers it 7; the other days agree.
    ASSERT_EQ(timelib_iso_day_of_week(y, m, d), ref.tm_wday == 0 ? 7 : ref.tm_wday);

    char text[32];
    // %G and %V give the ISO year and week, and that year can differ from the calendar year around
    // 1 January. strftime returns 0 if the text does not fit.
    ASSERT_GT(strftime(text, sizeof text, "%G %V", &ref), 0u);
    long long isoYear = 0;
    int isoWeek = 0;
    ASSERT_EQ(sscanf(text, "%lld %d", &isoYear, &isoWeek), 2);
    timelib_sll iw = 0, iy = 0;
    timelib_isoweek_from_date(y, m, d, &iw, &iy);
    ASSERT_EQ(iy, isoYear);
    ASSERT_EQ(iw, isoWeek);
    // The ISO week and weekday lead back to the same day.
    const timelib_sll daynr = timelib_daynr_from_weeknr(iy, iw, timelib_iso_day_of_week(y, m, d));
    // The day number counts from 1 January of the ISO year and may be negative. 29 December 2008
    // is day 1 of week 1 of 2009, number -3, and three days before the start of 2009 is day 363 of
    // 2008, counted from 0.
    const long long back = do_years(iy) + daynr * 86400;
    ASSERT_EQ(back, do_years(y) + timelib_day_of_year(y, m, d) * 86400);
}

void CheckYear(long long y, unsigned& seed) {
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= DaysIn(y, m); ++d) {
            const int hh = static_cast<int>(rand_r(&seed) % 24);
            const int mm = static_cast<int>(rand_r(&seed) % 60);
            const int ss = static_cast<int>(rand_r(&seed) % 60);
            CheckDate(y, m, d, hh, mm, ss);
            // Without this stop, one wrong date could be followed by a failure for many later
            // days.
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace

TEST(Calendar, EveryDayFrom1900To2100MatchesTheCLibrary) {
    unsigned seed = 1900;
    for (long long y = 1900; y <= 2100 && !HasFatalFailure(); ++y) CheckYear(y, seed);
}

TEST(Calendar, EveryDayOfSampleYearsFrom1To9999MatchesTheCLibrary) {
    // Years whose century code, leap rule or distance from 1970 are special, and a
    // stride through the rest.
    const long long kYears[] = {1, 2, 3, 4, 99, 100, 101, 399, 400, 401, 1000, 1100, 1200, 1300, 1400, 1500, 1582,
                                1599, 1600, 1601, 1700, 1800, 1899, 2400, 3000, 4000, 5000, 8000, 9998, 9999};
    unsigned seed = 1;
    for (long long y : kYears) {
        if (HasFatalFailure()) return;
        CheckYear(y, seed);
    }
    // Starts at 5 and steps by 311, so it checks 5, 316, 627 and so on, going on with the seed the
    // listed years left behind.
    for (long long y = 5; y <= 9999 && !HasFatalFailure(); y += 311) CheckYear(y, seed);
}

TEST(Calendar, ConversionAtTheEnds) {
    struct Case {
        long long ts;
        long long y, m, d, hh, mm, ss;
    };
    // Times before 1970 must round down to the earlier day: -1 is the last second of 31 December
    // 1969, not a negative time on 1 January, and -86400 is exactly that day's midnight.
    const Case kCases[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {-1, 1969, 12, 31, 23, 59, 59},
        {-86400, 1969, 12, 31, 0, 0, 0},
        {951782400, 2000, 2, 29, 0, 0, 0},
        {Timegm(1, 1, 1, 0, 0, 0), 1, 1, 1, 0, 0, 0},
        {Timegm(9999, 12, 31, 23, 59, 59), 9999, 12, 31, 23, 59, 59},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ts);
        timelib_time t = {};
        timelib_time2gmt(&t, c.ts);
        EXPECT_EQ(t.year, c.y);
        EXPECT_EQ(t.month, c.m);
        EXPECT_EQ(t.day, c.d);
        EXPECT_EQ(t.hour, c.hh);
        EXPECT_EQ(t.minute, c.mm);
        EXPECT_EQ(t.second, c.ss);
        EXPECT_EQ(t.zoneOffset, 0);
        EXPECT_EQ(t.dst, 0);
        // After the conversion both the seconds and the separate fields count as current, and the
        // time is marked as UTC with no offset or daylight saving.
        EXPECT_EQ(t.sseUpToDate, 1u);
        EXPECT_EQ(t.fieldsUpToDate, 1u);
        EXPECT_EQ(t.isLocalTime, 0u);
    }
}

// An ISO week belongs to the year that contains its Thursday. So Sunday 3 January 2010 is still in
// week 53 of 2009, and Monday 30 December 2024 already opens week 1 of 2025.
TEST(Calendar, IsoWeeksAtYearBoundaries) {
    struct Case {
        long long y, m, d, week, year;
    };
    const Case kCases[] = {
        {2010, 1, 3, 53, 2009}, {2008, 12, 29, 1, 2009}, {2004, 12, 31, 53, 2004}, {2005, 1, 1, 53, 2004},
        {2006, 1, 1, 52, 2005}, {2007, 1, 1, 1, 2007},   {2012, 12, 31, 1, 2013},  {2015, 12, 31, 53, 2015},
        {2016, 1, 3, 53, 2015}, {2021, 1, 3, 53, 2020},  {2021, 1, 4, 1, 2021},   {2024, 12, 30, 1, 2025},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        timelib_sll iw = 0, iy = 0;
        timelib_isoweek_from_date(c.y, c.m, c.d, &iw, &iy);
        EXPECT_EQ(iw, c.week);
        EXPECT_EQ(iy, c.year);
    }
    // Week 1 of 2009 begins on 29 December 2008, three days before 1 January, and week 1 of 2010
    // on 4 January, three days after it.
    EXPECT_EQ(timelib_daynr_from_weeknr(2009, 1, 1), -3);
    EXPECT_EQ(timelib_daynr_from_weeknr(2010, 1, 1), 3);
}

TEST(Calendar, DaysWeekdaysAndValidity) {
    // Days of the year count from 0, so 1 March is 31 + 29 = 60 in a leap year and 59 otherwise.
    EXPECT_EQ(timelib_day_of_year(2000, 3, 1), 60);
    EXPECT_EQ(timelib_day_of_year(1900, 3, 1), 59);
    EXPECT_EQ(timelib_days_in_month(2000, 2), 29);
    EXPECT_EQ(timelib_days_in_month(1900, 2), 28);
    EXPECT_EQ(timelib_day_of_week(2011, 3, 20), 0);
    EXPECT_EQ(timelib_iso_day_of_week(2011, 3, 20), 7);
    EXPECT_EQ(timelib_day_of_week(0, 1, 1), 6);
    // The century that truncating division got wrong: 1 March 1500 was a Thursday.
    EXPECT_EQ(timelib_day_of_week(1500, 3, 1), 4);
    // Astronomical leap years: 0 and -400 are leap years, -100 is not.
    EXPECT_EQ(timelib_days_in_month(0, 2), 29);
    EXPECT_EQ(timelib_days_in_month(-400, 2), 29);
    EXPECT_EQ(timelib_days_in_month(-100, 2), 28);

    // The checks return 1 or 0 and do not normalise: 29 February 1900 and hour 24 are refused, not
    // carried into the next day.
    EXPECT_EQ(timelib_valid_date(1900, 2, 29), 0);
    EXPECT_EQ(timelib_valid_date(2000, 2, 29), 1);
    EXPECT_EQ(timelib_valid_date(2000, 13, 1), 0);
    EXPECT_EQ(timelib_valid_date(2000, 0, 1), 0);
    EXPECT_EQ(timelib_valid_date(2000, 4, 31), 0);
    EXPECT_EQ(timelib_valid_time(24, 0, 0), 0);
    EXPECT_EQ(timelib_valid_time(23, 59, 59), 1);
    EXPECT_EQ(timelib_valid_time(0, 60, 0), 0);
    EXPECT_EQ(timelib_valid_time(0, 0, -1), 0);

    // Gives the seconds from 1970 to the start of the year, negative before it; 31536000 is 365
    // days of 86400 seconds.
    EXPECT_EQ(do_years(1970), 0);
    EXPECT_EQ(do_years(1971), 31536000);
    EXPECT_EQ(do_years(1969), -31536000);
    // Counts the months before the given one, so for March it covers January and February, and the
    // leap day adds one day in 2000.
    EXPECT_EQ(do_months(3, 2000), 60u * 86400u);
    EXPECT_EQ(do_months(3, 1999), 59u * 86400u);
    EXPECT_EQ(do_days(1), 0);
}
