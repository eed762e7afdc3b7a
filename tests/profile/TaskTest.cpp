#include <iterator>

#include <gtest/gtest.h>

#include "profile/User.h"

namespace {

int progressOf(const User& user, size_t i) {
    return user.taskList[i].getProgress();
}

// The run's end-of-run report, in the run's order.
void reportRun(User& user, float jumps, float buckets, float coins, float props, float kills, float peels,
               float dashItems, float dashDistance) {
    user.setJumpTask(jumps);
    user.setShuiTongTask(buckets);
    user.setJinBiTask(coins);
    user.setPropsTask(props);
    user.setKill_monsterTask(kills);
    user.setXiangjiaoTask(peels);
    user.setBocaiTask(dashItems);
    user.setSprintTask(dashDistance);
}

TEST(ProfileTasks, EmptyListTakesReports) {
    User user;
    user.clearSingleTask();
    reportRun(user, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_TRUE(user.taskList.empty());
}

TEST(ProfileTasks, SingleRunShowsLastRunAccumulatingSums) {
    User user;
    const char* kinds[] = {"jump", "shuitong", "jingbi", "kill_monster", "xiangjiao", "bocai", "sprint"};
    for (const char* kind : kinds) {
        user.taskList.emplace_back(kind, true);
        user.taskList.emplace_back(kind, false);
    }
    user.clearSingleTask();
    reportRun(user, 2.9f, 1, 10, 0, 4, 2, 1, 30.99f);
    user.clearSingleTask();
    reportRun(user, 1, 3, 20, 0, 1, 5, 2, 12);
    // Per kind: {single-run, accumulating}; counts are truncated, 2.9 counts as 2.
    const int expected[][2] = {{1, 3}, {3, 4}, {20, 30}, {1, 5}, {5, 7}, {2, 3}, {12, 42}};
    for (size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kinds[k]);
        EXPECT_EQ(progressOf(user, 2 * k), expected[k][0]);
        EXPECT_EQ(progressOf(user, 2 * k + 1), expected[k][1]);
    }
}

TEST(ProfileTasks, PropsCollectTheOtherItemCounts) {
    User user;
    user.taskList.emplace_back("props", true);
    user.taskList.emplace_back("props", false);
    // Jumps, coins and kills do not count as props; buckets, peels, dash items and dash
    // distance do, and a single-run props task adds them up too.
    reportRun(user, 100, 2, 100, 1, 100, 3, 4, 5.9f);
    EXPECT_EQ(progressOf(user, 0), 15);
    EXPECT_EQ(progressOf(user, 1), 15);
    user.clearSingleTask();
    reportRun(user, 0, 0, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(progressOf(user, 0), 1);
    EXPECT_EQ(progressOf(user, 1), 16);
}

}  // namespace
