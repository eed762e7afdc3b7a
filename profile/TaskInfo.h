#pragma once
#include <string>
#include <utility>

/// One task counter: follows one kind of count, either within one run (the last run's count)
/// or over all runs of the process (the sum). Not saved.
class TaskInfo final {
public:
    /// `kind` is one of "sprint", "xiangjiao", "bocai", "kill_monster", "jump", "jingbi",
    /// "props", "shuitong".
    TaskInfo(std::string kind, bool singleRun, int progress = 0)
        : kind(std::move(kind)), singleRun(singleRun), progress(progress) {}

    const std::string& getKind() const { return kind; }
    bool isSingleRun() const { return singleRun; }
    int getProgress() const { return progress; }

    // Each takes a run's count n and changes the record only when its kind matches:
    // single-run tasks take n, accumulating tasks add n.
    void setSprint(int n) { count("sprint", n); }
    void setXiangjiao(int n) { count("xiangjiao", n); }
    void setBoCai(int n) { count("bocai", n); }
    void setKill_monster(int n) { count("kill_monster", n); }
    void setJump(int n) { count("jump", n); }
    void setJinBi(int n) { count("jingbi", n); }
    void setShuiTong(int n) { count("shuitong", n); }
    /// A "props" task always adds n, single-run or not: it collects several kinds of count.
    void setPropNumber(int n);
    /// Resets a single-run task to 0; an accumulating task keeps its progress.
    void clearSingleTask();

private:
    void count(const char* answersTo, int n);

    std::string kind;
    bool singleRun;
    int progress;
};
