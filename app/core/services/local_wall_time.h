#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

// A wall-clock time without a zone, read in the local zone the way the clock reads it. A time inside
// a spring-forward gap (02:30 on the night the clocks go from 02:00 to 03:00) does not exist; it is
// read as the same wall-clock time moved forward over the gap (03:30). Empty for an invalid date or
// time of day.
std::optional<QDateTime> localWallTime(const QDate& date, const QTime& time);
