// TagDateType: the unit in which ParseUtils::getDateDiffFromDate reports a time difference.
#pragma once

enum TagDateType {
  DATE_YEAR = 1,    // 365 days
  DATE_MONTH = 2,   // 30 days; no caller uses it
  DATE_DAY = 3,
  DATE_HOUR = 4,
  DATE_MINUTE = 5,
  DATE_SECOND = 6,
};
