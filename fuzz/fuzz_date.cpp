// SPDX-License-Identifier: MIT
// The date parser on arbitrary text: never throws, and a date it accepts reads back the same
// when written out as "yyyy-MM-dd HH:mm:ss".
#include "FuzzSupport.h"
#include "player/TimeUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    DateTime d = TimeUtil::StrToDate(text);
    if (d.ticks < 0 || d.ticks > DateTime::kMaxTicks)
        fuzz::Fail("date outside the calendar: " + text);
    if (!(d == DateTime::MinValue())) {
        DateTime again = TimeUtil::StrToDate(d.ToString());
        if (again.ticks / DateTime::kTicksPerSecond != d.ticks / DateTime::kTicksPerSecond)
            fuzz::Fail("'" + text + "' read as " + d.ToString() + " which reads back as " +
                       again.ToString());
    }
    (void)TimeUtil::StrToTimeStamp(text);
    return 0;
}
