/*
 * Collects platform input in a session held in memory and, once writeAsItGoes has opened a file,
 * also appends it there line by line. The static note functions reach the recorder through one
 * global pointer that start sets. A timer scheduled by start counts steps into the session and
 * periodically writes a reached mark. finish adds the end line and closes the file; without it the
 * file stays open until the destructor, and has no end line.
 */
#include "platform/record/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {
namespace {

constexpr const char* kCounterKey = "inputRecorder";

InputRecorder*& activeRecorder() {
    static InputRecorder* active = nullptr;  // main thread only, like the input it records
    return active;
}

}  // namespace

InputRecorder::InputRecorder(long seed) { session_.seed = seed; }

// The timer's callback captures this, so it must be unscheduled before the object goes. The
// release pairs with the retain in start.
InputRecorder::~InputRecorder() {
    if (activeRecorder() == this) activeRecorder() = nullptr;
    if (out_) std::fclose(out_);
    if (frameCounter_) {
        Director::getInstance().getScheduler().unscheduleAllForTarget(frameCounter_);
        frameCounter_->release();
    }
}

void InputRecorder::start() {
    activeRecorder() = this;
    if (!frameCounter_) {
        frameCounter_ = Node::create();
        frameCounter_->retain();
    }
    // Runs inside every step, while the director's count still excludes it.
    Director::getInstance().getScheduler().schedule(
        [this](float) {
            // In the first step the director's count is still 0, so this gives 1.
            const uint64_t steps = Director::getInstance().getTotalFrames() + 1;
            // A session past the longest a recording holds is kept to its first kMaxFrames steps.
            if (steps > InputSession::kMaxFrames) return;
            session_.endFrame = steps;
            // With kFlushFrames at 120, marks are written at steps 120, 240 and so on.
            if (out_ && steps % kFlushFrames == 0) {
                append(InputSession::reachedLine(session_.endFrame));
                flushFile();
            }
        },
        frameCounter_, 0, false, kCounterKey, false);
}

bool InputRecorder::writeAsItGoes(const std::string& file, const std::string& assets, const std::string& profile,
                                  const std::string& profileData) {
    session_.assets = assets;
    session_.profile = profile;
    session_.profileData = profileData;
    file_ = file;
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) {
        logError("InputRecorder: cannot write \"%s\" (%s)", file.c_str(), std::strerror(errno));
        return false;
    }
    append(InputSession::headerText(session_.seed, assets, profile, profileData));
    // Inputs noted before the file was opened are in the session only, so they are written here,
    // ahead of later ones.
    for (const InputRecord& r : session_.inputs) append(InputSession::inputLine(r));
    flushFile();
    return !writeFailed_;
}

bool InputRecorder::finish() {
    if (!out_) return false;
    append(InputSession::endLine(session_.endFrame));
    flushFile();
    const bool closed = std::fclose(out_) == 0;
    // Cleared so that neither the timer, note nor the destructor uses the closed file.
    out_ = nullptr;
    if (!closed && !writeFailed_) logError("InputRecorder: cannot write \"%s\" (%s)", file_.c_str(), std::strerror(errno));
    return closed && !writeFailed_;
}

// The first failure sets writeFailed_, which silences later writes and flushes, so a full disk
// logs one line and not one per input. out_ must be open.
void InputRecorder::append(const std::string& text) {
    if (writeFailed_) return;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
        writeFailed_ = true;
        logError("InputRecorder: cannot write \"%s\" (%s)", file_.c_str(), std::strerror(errno));
    }
}

void InputRecorder::flushFile() {
    if (writeFailed_ || std::fflush(out_) == 0) return;
    writeFailed_ = true;
    logError("InputRecorder: cannot write \"%s\" (%s)", file_.c_str(), std::strerror(errno));
}


void InputRecorder::note(const InputRecord& input) {
    InputRecorder* recorder = activeRecorder();
    if (!recorder) return;
    InputRecord stamped = input;
    // The number of steps done before the one that handles it.
    const Director& director = Director::getInstance();
    // With 10 steps done, input arriving between steps is stamped 10 and handled by the 11th.
    // Input queued during the 11th step is stamped 11, as that step is not yet counted, and waits
    // for the 12th.
    stamped.frame = director.getTotalFrames() + (director.isStepping() ? 1 : 0);
    // A stamp of kMaxFrames would belong to a step past the last one recorded.
    if (stamped.frame >= InputSession::kMaxFrames) return;
    recorder->session_.inputs.push_back(stamped);
    if (!recorder->out_) return;
    recorder->append(InputSession::inputLine(stamped));
    // A phone may end a game it has sent away without a word: what was played must be on disk.
    if (stamped.kind == InputRecord::Kind::Background) recorder->flushFile();
}

void InputRecorder::noteTouch(InputRecord::Kind kind, int id, Vec2 location) {
    InputRecord r;
    r.kind = kind;
    r.id = id;
    r.location = location;
    note(r);
}

void InputRecorder::noteKey(InputRecord::Kind kind, KeyCode key) {
    InputRecord r;
    r.kind = kind;
    r.key = key;
    note(r);
}

void InputRecorder::noteWindow(InputRecord::Kind kind) {
    InputRecord r;
    r.kind = kind;
    note(r);
}

}  // namespace eng
