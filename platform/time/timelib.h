#pragma once
// Calendar arithmetic on the proleptic Gregorian calendar in UTC, without leap
// seconds: seconds since the epoch to a broken-down date and back, days of the
// year and of the week, ISO 8601 weeks and validity tests. Pure functions; every
// integer is signed 64-bit unless said.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t timelib_sll;
typedef uint64_t timelib_ull;

// The broken-down time. The functions here write the members up to the local-time
// flag and leave whatever follows alone.
typedef struct timelib_time {
    timelib_sll year;
    // 1 to 12.
    timelib_sll month;
    // 1 to 31.
    timelib_sll day;
    timelib_sll hour;
    timelib_sll minute;
    timelib_sll second;
    int32_t zoneOffset;
    int32_t dst;
    // Seconds since 1970-01-01 00:00:00 UTC.
    timelib_sll sse;
    uint32_t sseUpToDate;
    uint32_t fieldsUpToDate;
    uint32_t isLocalTime;
} timelib_time;

// Indexed by month 1 to 12 (entry 0 unused).
extern const int d_table_common[13];
extern const int d_table_leap[13];
extern const int ml_table_common[13];
extern const int ml_table_leap[13];
extern const int m_table_common[13];
extern const int m_table_leap[13];
// Indexed by month - 1: one less than the days before the month in a leap year,
// whose day count starts at 0.
extern const int month_tab[12];
extern const int month_tab_leap[12];

void timelib_time2gmt(timelib_time* record, timelib_sll ts);
// Days before the date in its year: 1 January gives 0.
timelib_sll timelib_day_of_year(timelib_sll y, timelib_sll m, timelib_sll d);
timelib_sll timelib_days_in_month(timelib_sll y, timelib_sll m);
// 0 = Sunday to 6 = Saturday.
timelib_sll timelib_day_of_week(timelib_sll y, timelib_sll m, timelib_sll d);
// 1 = Monday to 7 = Sunday.
timelib_sll timelib_iso_day_of_week(timelib_sll y, timelib_sll m, timelib_sll d);
timelib_sll timelib_day_of_week_ex(timelib_sll y, timelib_sll m, timelib_sll d, int iso);
void timelib_isoweek_from_date(timelib_sll y, timelib_sll m, timelib_sll d, timelib_sll* iw, timelib_sll* iy);
// Day of the year of ISO week w, weekday d (1 = Monday); negative in the year before.
timelib_sll timelib_daynr_from_weeknr(timelib_sll y, timelib_sll w, timelib_sll d);
int timelib_valid_time(timelib_sll h, timelib_sll i, timelib_sll s);
int timelib_valid_date(timelib_sll y, timelib_sll m, timelib_sll d);

// Seconds from the epoch to 1 January of year y, 00:00.
timelib_sll do_years(timelib_sll y);
// Seconds from 1 January to the first of month m of year y.
timelib_ull do_months(timelib_ull m, timelib_ull y);
timelib_sll do_days(timelib_ull d);

#ifdef __cplusplus
}
#endif
