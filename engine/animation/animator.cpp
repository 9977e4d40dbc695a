/*
 * Runs a state machine whose states each play a clip. Each update first tries the transitions
 * without an exit time, then advances the clip and fires the events it passes, and finally applies
 * the current state's tracks. Links with an exit time are tried when a pass ends, or later once
 * the clip has finished. States are referred to by index in the links, the default and current_,
 * so their order must not change. enter() is the one way into a state, and its entry count tells
 * the running code that a handler has switched state beneath it.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& Animator::handler_table() {
    static const HandlerTable table("Animator");
    return table;
}

std::string Animator::describe() const {
    return "Animator on '" + node().name() + "'";
}

// --- set-up
// ---------------------------------------------------------------------------------------

bool Animator::add_state(std::string name, AnimationClip clip, float speed) {
    if (name.empty() || find_state(name) >= 0) {
        Log::error(describe() + ": state name '" + name + "' refused (empty or taken)");
        return false;
    }
    // Written as a negated test so that NaN is refused too; a speed of 0 is allowed and freezes
    // the clip.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        Log::error(describe() + ": state '" + name + "' speed " + std::to_string(speed) +
                   " refused");
        return false;
    }
    // Clips built by hand may have pushed events out of order; firing relies on the order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    states_.push_back(AnimatorState{std::move(name), std::move(clip), speed});
    return true;
}

bool Animator::set_default_state(std::string_view name) {
    const int index = find_state(name);
    if (index < 0) {
        Log::error(describe() + ": no state named '" + std::string(name) + "' for the default");
        return false;
    }
    default_state_ = index;
    return true;
}

bool Animator::add_transition(AnimatorTransition transition) {
    Link link;
    // -1 stands for any state here, but find_state() also returns -1 for an unknown name, so
    // from_known has to tell the two apart.
    link.from = transition.from == kAnyState ? -1 : find_state(transition.from);
    link.to = find_state(transition.to);
    const bool from_known = transition.from == kAnyState || link.from >= 0;
    if (!from_known || link.to < 0) {
        Log::error(describe() + ": transition '" + transition.from + "' -> '" + transition.to +
                   "' refused: unknown state");
        return false;
    }
    // With neither, can_take() would have nothing to wait for and the link would be taken on the
    // first update in its source state.
    if (transition.conditions.empty() && !transition.has_exit_time) {
        Log::error(describe() + ": transition '" + transition.from + "' -> '" + transition.to +
                   "' refused: it needs a condition or an exit time");
        return false;
    }
    link.transition = std::move(transition);
    links_.push_back(std::move(link));
    return true;
}

int Animator::find_state(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// --- parameters
// -----------------------------------------------------------------------------------

void Animator::set_trigger(std::string_view name) {
    // A trigger stays set until a transition that uses it is taken or it is reset, so one set
    // early waits for its link.
    triggers_.emplace(name);
}

void Animator::reset_trigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::is_trigger_set(std::string_view name) const {
    return triggers_.contains(name);
}

void Animator::set_bool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(name), value);
}

// A bool that was never set reads false, so a condition asking for false holds from the start.
bool Animator::get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// --- playback
// -------------------------------------------------------------------------------------

bool Animator::play(std::string_view state_name) {
    const int index = find_state(state_name);
    if (index < 0) {
        Log::warning(describe() + ": no state named '" + std::string(state_name) + "' to play");
        return false;
    }
    // Playing the state that is already current restarts it from time 0.
    enter(index);
    return true;
}

const std::string& Animator::current_state_name() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

float Animator::normalized_time() const {
    if (current_ < 0) return 0.0f;
    const float length = states_[current_].clip.safe_length();
    // The whole part counts passes and the fraction is the place in the current one: half way
    // through the third pass reads 2.5. A zero-length clip cannot be divided by, so it reads 1
    // once finished.
    if (length <= 0.0f) return finished_ ? 1.0f : static_cast<float>(passes_);
    return static_cast<float>(passes_) + time_ / length;
}

void Animator::set_speed(float speed) {
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        Log::error(describe() + ": speed " + std::to_string(speed) + " refused");
        return;
    }
    speed_ = speed;
}

void Animator::on_activate() {
    // A state chosen by play() before the first activation is kept; later activations go back to
    // the default only with restart_on_activate.
    if (current_ < 0 || (restart_on_activate && !first_activation())) enter_default_state();
}

void Animator::every_frame() {
    const Time& time = engine().time();
    update(update_mode == AnimatorUpdateMode::RealTime ? time.unscaled_delta : time.delta);
}

void Animator::update(float seconds) {
    // A frame of zero seconds does nothing at all: no transition is taken and no track is applied.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    if (current_ < 0 && !enter_default_state()) return;
    // Transitions come before the advance, so a state entered now already plays for this frame's
    // time, at its own speed.
    take_transition(false);
    const float clip_seconds = seconds * speed_ * states_[current_].speed;
    if (clip_seconds > 0.0f) advance(clip_seconds);
    // An event may have switched states; the tracks show whichever state is current now.
    apply_tracks(states_[current_].clip, node(), time_);
}

bool Animator::enter_default_state() {
    if (states_.empty()) return false;
    enter(default_state_ >= 0 ? default_state_ : 0);
    return true;
}

void Animator::enter(int state) {
    current_ = state;
    time_ = 0.0f;
    passes_ = 0;
    next_event_ = 0;
    finished_ = false;
    // Counts entries rather than comparing state numbers, so that restarting the same state is
    // noticed as well.
    ++entries_;
}

// --- transitions
// ----------------------------------------------------------------------------------

bool Animator::can_take(const Link& link, bool pass_just_ended) const {
    const AnimatorTransition& transition = link.transition;
    if (link.from >= 0 && link.from != current_) return false;
    // A finished clip keeps its exit-time links open, so a trigger set long after the end can
    // still take one.
    if (transition.has_exit_time && !pass_just_ended && !finished_) return false;
    if (!transition.has_exit_time && pass_just_ended) return false;  // looked at before advancing

    bool uses_trigger = false;
    for (const AnimatorCondition& condition : transition.conditions) {
        if (condition.kind == AnimatorCondition::Kind::Trigger) {
            if (!is_trigger_set(condition.parameter)) return false;
            uses_trigger = true;
        } else if (get_bool(condition.parameter) != condition.value) {
            return false;
        }
    }
    // From any state into the state already playing: a trigger restarts it, but a bool that stays
    // true would restart it every frame.
    if (link.from < 0 && link.to == current_ && !uses_trigger) return false;
    return true;
}

bool Animator::take_transition(bool pass_just_ended) {
    // Links from any state are tried before the current state's own, each group in the order
    // added; the first that can be taken wins.
    for (int any_state_pass = 1; any_state_pass >= 0; --any_state_pass) {
        for (const Link& link : links_) {
            if ((link.from < 0) != (any_state_pass == 1)) continue;
            if (!can_take(link, pass_just_ended)) continue;
            // Only the link taken uses up its triggers; a link that was refused leaves them set
            // for another.
            for (const AnimatorCondition& condition : link.transition.conditions)
                if (condition.kind == AnimatorCondition::Kind::Trigger)
                    reset_trigger(condition.parameter);
            enter(link.to);
            return true;
        }
    }
    return false;
}

// --- clip time and events
// -------------------------------------------------------------------------

void Animator::advance(float clip_seconds) {
    const uint64_t entry = entries_;
    float remaining = clip_seconds;
    while (true) {
        const AnimationClip& clip = states_[current_].clip;
        const float length = clip.safe_length();
        if (finished_) return;
        const float to_end = length - time_;
        // Landing exactly on the end counts as reaching it, so a pass ends in the same frame.
        if (remaining < to_end) {
            time_ += remaining;
            fire_events_up_to(time_, entry);
            return;
        }
        // This pass reaches the clip's end.
        time_ = length;
        if (!fire_events_up_to(length, entry)) return;
        // The rest of the frame's time is dropped here; the new state starts at 0 and moves on
        // with the next update.
        if (take_transition(true)) return;
        // The state is looked up again because a handler may have added states and moved the
        // clips, leaving the reference above invalid; length is a copy for the same reason.
        if (!states_[current_].clip.loop) {
            finished_ = true;
            return;
        }
        ++passes_;
        time_ = 0.0f;
        next_event_ = 0;
        if (length <= 0.0f) return;  // a zero-length loop makes one pass per frame
        // Whole loops a long frame skips over are dropped: only the pass it lands in plays.
        remaining = std::fmod(remaining - to_end, length);
    }
}

// False when an event cut this pass short: it entered a state, or turned the animator off.
bool Animator::fire_events_up_to(float time, uint64_t entry) {
    while (next_event_ < states_[current_].clip.events.size()) {
        const AnimationClip& clip = states_[current_].clip;
        // A copy: the handler may add states, which moves the clips.
        const ClipEvent event = clip.events[next_event_];
        // An event set at 1.4 in a clip of length 1 is treated as being at 1, so it fires at the
        // end of the pass.
        if (std::min(event.time, clip.safe_length()) > time) break;
        // Stepped before firing: a handler that enters a state resets next_event_ to 0, and
        // stepping afterwards would skip that state's first event.
        ++next_event_;
        fire(event);
        if (entries_ != entry || !is_active_and_enabled()) return false;
    }
    return true;
}

void Animator::fire(const ClipEvent& event) {
    if (send_message(&node(), event.handler, event.arg) == 0)
        Log::warning(describe() + ": event '" + event.handler + "' of state '" +
                     states_[current_].name + "' reached no script");
}

}  // namespace vk
