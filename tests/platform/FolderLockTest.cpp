/*
 * Checks that a profile folder has one lock holder at a time, first between lock objects in one
 * process, then between a parent and a forked child that is killed while holding the lock.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/posix/FolderLock.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

TEST(FolderLock, OneHolderAtATimeAndTheNextOneAfterItLetsGo) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("profile");  // made by the lock when missing
    std::string message;
    {
        // The inner scope ends the first lock's life, which releases the folder for `after`; no
        // explicit release is called.
        eng::FolderLock first;
        ASSERT_TRUE(first.acquire(folder, message));
        eng::FolderLock second;
        EXPECT_FALSE(second.acquire(folder, message));
        EXPECT_NE(message.find("another game"), std::string::npos) << message;
        EXPECT_NE(message.find(folder), std::string::npos) << message;
        // Another folder is another profile.
        eng::FolderLock elsewhere;
        EXPECT_TRUE(elsewhere.acquire(dir.file("other"), message));
    }
    eng::FolderLock after;
    EXPECT_TRUE(after.acquire(folder, message));
}

// A game that crashes holds nothing: the system lets go of the lock with the process.
TEST(FolderLock, AKilledHolderLetsGo) {
    testsupport::TempDir dir;
    const std::string folder = dir.path.string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::FolderLock lock;
        std::string message;
        const char held = lock.acquire(folder, message) ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Keeps the process, and with it the lock, alive until the kill.
        pause();
        // Leaves without running destructors or the test runner's exit code in the forked copy.
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    std::string message;
    {
        eng::FolderLock meanwhile;
        EXPECT_FALSE(meanwhile.acquire(folder, message));
    }
    kill(child, SIGKILL);
    // The kill only sends the signal; waiting until the child has ended ensures its lock is gone
    // before the next attempt.
    waitpid(child, nullptr, 0);
    eng::FolderLock after;
    EXPECT_TRUE(after.acquire(folder, message));
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
