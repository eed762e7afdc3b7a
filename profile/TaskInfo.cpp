/*
 * Folds a reported count into one task's progress, leaving tasks of other kinds untouched.
 */
#include "profile/TaskInfo.h"

void TaskInfo::count(const char* answersTo, int n) {
    if (kind != answersTo) return;
    progress = singleRun ? n : progress + n;
}

void TaskInfo::setPropNumber(int n) {
    if (kind == "props") progress += n;
}

void TaskInfo::clearSingleTask() {
    if (singleRun) progress = 0;
}
