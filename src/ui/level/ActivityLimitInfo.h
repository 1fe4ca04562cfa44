#pragma once
// Today's entries in the activities of one mode, as the server counts them
// ("getActivityLDLimitInfo", the reply's `time`), with the weekday and how long
// the numbers hold.
#include <map>
#include <string>
#include <string_view>

#include "engine/Json.h"

struct ActivityLimitInfo {
    // Entries used today, by activity id as text; an activity absent here had none.
    std::map<std::string, long long, std::less<>> sum;
    int week = 0;                 // the server's weekday, 1 Monday .. 7 Sunday; 0 when it sent none
    long long openTime = 0;       // seconds until these numbers must be fetched again
    long long n_receive_time = 0; // wall-clock second at which they arrived

    // Entries used today in the activity (101, 102, 201 .. 204); 0 when the server listed none.
    long long getSum(int activityId) const;
    // The numbers have run out: the screens fetch them again.
    // Compared as the time passed since receipt, so that no server value near the integer limits overflows.
    bool isExpired(long long now) const;

    // From the reply's `time`, received at that second. Every object member is an
    // activity (a missing or mistyped `sum` reads 0); a missing or mistyped `week`
    // or `openTime` reads 0.
    static ActivityLimitInfo fromJson(const engine::Json& time, long long receivedAt);
};
