#pragma once
// DailyReward: the cash one card of the daily-reward calendar grants. Plain data.

struct DailyReward {
    int amount = 0;
};
