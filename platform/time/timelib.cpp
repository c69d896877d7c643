/*
 * Turns a second count into calendar fields by peeling off days, walking years from 1970 and
 * searching a month table. The way back is split into do_years, do_months and do_days, whose
 * results add up to midnight of a date. The weekday and ISO week functions share
 * timelib_day_of_week_ex. Apart from timelib_valid_date, functions taking a month index a table
 * with it unchecked, so it must be 1 to 12.
 */
#include "platform/time/timelib.h"

const int d_table_common[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int d_table_leap[13] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
const int ml_table_common[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int ml_table_leap[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int m_table_common[13] = {0, 0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
// Month offsets modulo 7. The weekday formula counts a leap day for its whole year, so January and
// February take one less here: 0 becomes 6 and 3 becomes 2.
const int m_table_leap[13] = {0, 6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
const int month_tab[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int month_tab_leap[12] = {-1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

namespace {

constexpr timelib_sll kSecondsPerDay = 86400;
constexpr timelib_sll kSecondsPerLeapYear = 31622400;
constexpr timelib_sll kSecondsPerCommonYear = 31536000;
// 4000 Gregorian years hold exactly this many days, so the backward walk of
// time2gmt may jump by them.
constexpr timelib_sll kDaysPer4000Years = 1460970;
// Seconds of 40000 Gregorian years.
constexpr timelib_sll kSecondsPer40000Years = 1262278080000LL;

// Remainders keep the sign of y, so 0, -4 and -400 are leap years and -100 is not.
bool IsLeap(timelib_sll y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Division rounding toward minus infinity.
timelib_sll FloorDiv(timelib_sll a, timelib_sll b) {
    timelib_sll q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

void timelib_time2gmt(timelib_time* record, timelib_sll ts) {
    timelib_sll days = ts / kSecondsPerDay;
    timelib_sll rem = ts - days * kSecondsPerDay;
    // Negative times need rem in -86400 to -1, since a day is added back below: -86400 becomes
    // days 0, rem -86400, and ends as 31 December 1969, 00:00.
    if (ts < 0 && rem == 0) {
        days += 1;
        rem = -kSecondsPerDay;
    }
    timelib_sll year = 1970;
    timelib_sll n;
    if (ts >= 0) {
        n = days + 1;
        // The year is advanced before its length is subtracted, so n starts at 1 in a common year
        // but at 0 in a leap year: 366 gives 1 January 1971 with n 1, and 1 January 1972 has n 0.
        while (n >= 366) {
            ++year;
            n -= IsLeap(year) ? 366 : 365;
        }
    } else {
        n = days;
        while (n <= 0) {
            // The strict test leaves n negative after the jump, so single-year steps still finish
            // the walk.
            if (n < -kDaysPer4000Years) {
                year -= 4000;
                n += kDaysPer4000Years;
            } else {
                --year;
                n += IsLeap(year) ? 366 : 365;
            }
        }
        rem += kSecondsPerDay;
    }
    const bool leap = IsLeap(year);
    const int* table = leap ? month_tab_leap : month_tab;
    // The backward walk ends with n from 1, while the leap table expects a count from 0.
    if (leap && year < 1970) --n;
    int k = 0;
    for (int i = 11; i >= 1; --i) {
        if (table[i] < n) {
            k = i;
            break;
        }
    }
    const timelib_sll hour = rem / 3600;
    record->year = year;
    record->month = k + 1;
    record->day = n - table[k];
    record->hour = hour;
    record->minute = (rem - hour * 3600) / 60;
    record->second = rem % 60;
    record->zoneOffset = 0;
    record->dst = 0;
    record->sse = ts;
    record->sseUpToDate = 1;
    record->fieldsUpToDate = 1;
    record->isLocalTime = 0;
}

timelib_sll timelib_day_of_year(timelib_sll y, timelib_sll m, timelib_sll d) {
    return (IsLeap(y) ? d_table_leap : d_table_common)[m] + d - 1;
}

timelib_sll timelib_days_in_month(timelib_sll y, timelib_sll m) {
    return (IsLeap(y) ? ml_table_leap : ml_table_common)[m];
}

timelib_sll timelib_day_of_week_ex(timelib_sll y, timelib_sll m, timelib_sll d, int iso) {
    const timelib_sll i = y / 100 - 17;
    // Truncating (i + 1) / 4 is wrong for the centuries before 1600 whose i + 1 is
    // negative and not a multiple of 4 (1500 came out a weekday late); from year 0
    // up the quarter rounds down. Negative years keep their historic result.
    const timelib_sll quarter = y >= 0 ? FloorDiv(i + 1, 4) : (i + 1) / 4;
    // Century share of the weekday. For 1 January 1970 it is 0, and 0 + 70 + 0 + 17 + 1 = 88
    // leaves 4, Thursday.
    timelib_sll c = (4 - 2 * i + quarter) % 7;
    if (c < 0) c += 7;
    const timelib_sll y1 = y % 100;
    const timelib_sll m1 = (IsLeap(y) ? m_table_leap : m_table_common)[m];
    timelib_sll dow = (c + y1 + m1 + y1 / 4 + d) % 7;
    if (iso && dow == 0) dow = 7;
    return dow;
}

timelib_sll timelib_day_of_week(timelib_sll y, timelib_sll m, timelib_sll d) {
    return timelib_day_of_week_ex(y, m, d, 0);
}

timelib_sll timelib_iso_day_of_week(timelib_sll y, timelib_sll m, timelib_sll d) {
    return timelib_day_of_week_ex(y, m, d, 1);
}

void timelib_isoweek_from_date(timelib_sll y, timelib_sll m, timelib_sll d, timelib_sll* iw, timelib_sll* iy) {
    const bool leap = IsLeap(y);
    timelib_sll n = timelib_day_of_year(y, m, d) + 1;
    // One too many after February, which the year-end test takes off again. In the week division
    // the sum without it is a multiple of 7, so truncation drops it.
    if (leap && m > 2) ++n;
    const timelib_sll j1 = timelib_iso_day_of_week(y, 1, 1);
    const timelib_sll wd = timelib_iso_day_of_week(y, m, d);
    // Days before the first Monday belong to the old year when 1 January is Friday or later: 1
    // January 2005, a Saturday after leap 2004, is in week 53 of 2004.
    if (n <= 8 - j1 && j1 > 4) {
        *iy = y - 1;
        *iw = (j1 == 5 || (j1 == 6 && IsLeap(y - 1))) ? 53 : 52;
        return;
    }
    const timelib_sll length = leap ? 366 : 365;
    if (length - (n - (leap ? 1 : 0)) < 4 - wd) {
        *iy = y + 1;
        *iw = 1;
        return;
    }
    *iy = y;
    *iw = (n + (7 - wd) + (j1 - 1)) / 7;
    if (j1 > 4) *iw -= 1;
}

timelib_sll timelib_daynr_from_weeknr(timelib_sll y, timelib_sll w, timelib_sll d) {
    const timelib_sll j = timelib_day_of_week(y, 1, 1);
    // The first term leads to the day before week 1's Monday. 2004 began on a Thursday, so week 1,
    // day 1 gives -4 + 0 + 1 = -3, 29 December 2003.
    return (j > 4 ? 7 - j : -j) + 7 * (w - 1) + d;
}

int timelib_valid_time(timelib_sll h, timelib_sll i, timelib_sll s) {
    return h >= 0 && h <= 23 && i >= 0 && i <= 59 && s >= 0 && s <= 59 ? 1 : 0;
}

int timelib_valid_date(timelib_sll y, timelib_sll m, timelib_sll d) {
    if (m < 1 || m > 12) return 0;
    return d >= 1 && d <= timelib_days_in_month(y, m) ? 1 : 0;
}

timelib_sll do_years(timelib_sll y) {
    // Leap years repeat every 400 years, so whole blocks of 40000 keep the pattern and leave the
    // loops under 40000 steps.
    const timelib_sll k = (y - 1970) / 40000;
    timelib_sll result = k * kSecondsPer40000Years;
    y -= 40000 * k;
    if (y > 1970) {
        for (timelib_sll i = 1970; i < y; ++i) result += IsLeap(i) ? kSecondsPerLeapYear : kSecondsPerCommonYear;
    } else if (y < 1970) {
        for (timelib_sll i = y; i < 1970; ++i) result -= IsLeap(i) ? kSecondsPerLeapYear : kSecondsPerCommonYear;
    }
    return result;
}

timelib_ull do_months(timelib_ull m, timelib_ull y) {
    // Adding 1 undoes the leap table's offset: March gives 59 + 1 = 60 days.
    if (IsLeap(static_cast<timelib_sll>(y)))
        return static_cast<timelib_ull>(month_tab_leap[m - 1] + 1) * kSecondsPerDay;
    return static_cast<timelib_ull>(month_tab[m - 1]) * kSecondsPerDay;
}

timelib_sll do_days(timelib_ull d) { return static_cast<timelib_sll>(d - 1) * kSecondsPerDay; }
