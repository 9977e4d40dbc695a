/*
 * Turns named messages into one-shot sounds on the node's own source, which on_create must have
 * taken first. Plain effects pass play_gated for the run-wide volume and then play, which drops an
 * unset clip; sounds with several variants draw one with pick. Lines given to generic_player share
 * current_clip, queued_clip and is_queued with the timed routine that plays the waiting line. The
 * counted sounds keep their state between calls, and the enemy-count loop runs until the sound is
 * off or no enemy is left.
 */
#include "race/interactive_sound_player.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "state/run_state.h"

namespace vk {

using P = interactive_sound_player;

// Built on the first call and shared by all instances. The strings are the names the messages use,
// so renaming a method must leave its string alone.
const HandlerTable& interactive_sound_player::handler_table() {
    static const HandlerTable table(
        "interactive_sound_player",
        {handler<&P::play_update>("play_update"),
         handler<&P::play_explode>("play_explode"),
         handler<&P::play_CheckPoint>("play_CheckPoint"),
         handler<&P::play_hit>("play_hit"),
         handler<&P::play_fire>("play_fire"),
         handler<&P::play_landing>("play_landing"),
         handler<&P::play_booster>("play_booster"),
         handler<&P::play_heal>("play_heal"),
         handler<&P::play_mission_accomplished>("play_mission_accomplished"),
         handler<&P::play_generic_mission_fail>("play_generic_mission_fail"),
         handler<&P::play_looser>("play_looser"),
         handler<&P::play_random_military_sound>("play_random_military_sound"),
         handler<&P::play_request_air_support>("play_request_air_support"),
         handler<&P::play_under_heavyfire>("play_under_heavyfire"),
         handler<&P::play_head_shot>("play_head_shot"),
         handler<&P::barrel_shot_sound>("barrel_shot_sound"),
         handler<&P::building_blast_sound>("building_blast_sound"),
         handler<&P::wood_hit_sound>("wood_hit_sound"),
         handler<&P::enemy_death_sound>("enemy_death_sound"),
         handler<&P::play_blast_shot>("play_blast_shot"),
         handler<&P::play_enemy_hit_sound>("play_enemy_hit_sound"),
         handler<&P::play_PickUpItem_Sound>("play_PickUpItem_Sound"),
         handler<&P::OnBossCaught>("OnBossCaught"),
         handler<&P::ObjectiveCompleteSound>("ObjectiveCompleteSound"),
         handler<&P::play_open_fire>("play_open_fire"),
         handler<&P::play_youare_notforjob>("play_youare_notforjob"),
         handler<&P::play_youare_notgood>("play_youare_notgood"),
         handler<&P::play_shoot_for_head>("play_shoot_for_head"),
         handler<&P::play_try_again>("play_try_again"),
         handler<&P::try_some_othertime>("try_some_othertime"),
         handler<&P::play_wave_sound>("play_wave_sound"),
         handler<&P::play_you_spotted>("play_you_spotted"),
         handler<&P::play_golden_shot>("play_golden_shot"),
         handler<&P::keyboard_sound_play>("keyboard_sound_play"),
         handler<&P::play_fire_sound>("play_fire_sound"),
         handler<&P::player_hit>("player_hit"),
         handler<&P::start_random_sounds>("start_random_sounds"),
         handler<&P::play_spotted_sound>("play_spotted_sound"),
         handler<&P::play_kill_em_all>("play_kill_em_all"),
         handler<&P::play_kill_them_all>("play_kill_them_all")});
    return table;
}

void interactive_sound_player::on_create() {
    node().set_tag(kTag);
    audio_player = node().get_script<AudioSource>();
}

void interactive_sound_player::before_first_frame() {
    // The music node sets its tag in its own on_create, so a search made as early as this script's
    // on_create could miss it.
    main_menu_music = find_with_tag("ingame_music");
}

bool interactive_sound_player::sound_on() {
    return run_state().sound_volume > 0.0f;
}

// An unset clip plays nothing, without a word: many clips are left empty on purpose.
void interactive_sound_player::play(const AudioClipPtr& clip, float volume) {
    if (audio_player && clip) audio_player->play_one_shot(clip, volume);
}

void interactive_sound_player::play_gated(const AudioClipPtr& clip) {
    if (sound_on()) play(clip);
}

AudioClipPtr interactive_sound_player::pick(const std::vector<AudioClipPtr>& clips) {
    // Without this check an empty list would be indexed at 0. The upper bound of range is
    // exclusive: three clips give 0, 1 or 2.
    if (clips.empty()) return nullptr;
    return clips[engine().random().range(0, static_cast<int>(clips.size()))];
}

// --- the race's events ---

void interactive_sound_player::play_update() {
    play_gated(updateSound);
}
void interactive_sound_player::play_explode() {
    play_gated(explodesound);
}
void interactive_sound_player::play_heal() {
    play_gated(healSound);
}
void interactive_sound_player::play_CheckPoint() {
    play_gated(checkPointSound);
}
void interactive_sound_player::play_hit() {
    play_gated(hitSound);
}
void interactive_sound_player::play_fire() {
    play_gated(fireSound);
}
void interactive_sound_player::play_landing() {
    play_gated(landingSound);
}
void interactive_sound_player::play_booster() {
    play_gated(boosterSound);
}

void interactive_sound_player::play_mission_accomplished() {
    // The volume is tested here because play has no gate of its own; a muted run also draws no
    // random number.
    if (sound_on()) play(pick(mission_accom));
}

void interactive_sound_player::play_generic_mission_fail() {
    if (sound_on()) play(pick(generic_mission_fail));
}

// --- effects ---

void interactive_sound_player::play_looser() {
    play_gated(looser);
}
void interactive_sound_player::play_random_military_sound() {
    play_gated(random_military_sound);
}
void interactive_sound_player::play_request_air_support() {
    play_gated(request_air_support);
}
void interactive_sound_player::play_under_heavyfire() {
    play_gated(under_heavy_fire);
}
void interactive_sound_player::play_head_shot() {
    play_gated(head_shot);
}
void interactive_sound_player::barrel_shot_sound() {
    play_gated(barrel_blast);
}
void interactive_sound_player::building_blast_sound() {
    play_gated(building_blast);
}
void interactive_sound_player::wood_hit_sound() {
    play_gated(wood_hit);
}
void interactive_sound_player::enemy_death_sound() {
    play_gated(enemy_dead_sound);
}
void interactive_sound_player::play_blast_shot() {
    play_gated(player_blast_hit);
}
void interactive_sound_player::play_enemy_hit_sound() {
    play_gated(enemy_hit_sound);
}
void interactive_sound_player::play_PickUpItem_Sound() {
    play(pickupItem);
}
void interactive_sound_player::OnBossCaught() {
    play(Bossaught);
}
void interactive_sound_player::ObjectiveCompleteSound() {
    play(ObjectiveComplete);
}

// --- voice lines ---

void interactive_sound_player::generic_player(AudioClipPtr clip) {
    if (!sound_on()) return;
    // A line waits only when another is sounding and the one waiting place is free. The wait is
    // the current line's full length, counted from now: with a 4 s line, one arriving after 1 s
    // plays at 5 s. A further line arriving before then finds is_queued set, skips this branch and
    // becomes current_clip, while the queued one still plays at its time. Testing current_clip
    // first also guards the read of its length.
    if (current_clip && audio_player && audio_player->is_playing() && !is_queued) {
        queued_clip = std::move(clip);
        is_queued = true;
        start_routine(play_queued_after(current_clip->length));
        return;
    }
    current_clip = std::move(clip);
    play(current_clip, generic_vol);
}

TimedRoutine interactive_sound_player::play_queued_after(float seconds) {
    co_await wait_seconds(seconds);
    // The waiting line becomes the current one, so the next wait is measured by its length, and
    // clearing is_queued frees the place for another line.
    current_clip = queued_clip;
    is_queued = false;
    play(current_clip, generic_vol);
}

void interactive_sound_player::play_open_fire() {
    generic_player(open_fire);
}
void interactive_sound_player::play_youare_notforjob() {
    generic_player(you_not_forjob);
}
void interactive_sound_player::play_youare_notgood() {
    generic_player(you_are_notgood);
}
void interactive_sound_player::play_shoot_for_head() {
    generic_player(shoot_for_head);
}
void interactive_sound_player::play_try_again() {
    generic_player(try_again);
}
void interactive_sound_player::try_some_othertime() {
    generic_player(try_some_time);
}

void interactive_sound_player::play_wave_sound() {
    // Bypasses the queue: the line plays at once and current_clip stays as it was.
    if (sound_on()) play(pick(wave_sounds), generic_vol);
}

void interactive_sound_player::play_you_spotted() {
    if (sound_on()) play(pick(you_are_spotted), generic_vol);
}

void interactive_sound_player::play_golden_shot() {
    // Dropped, not queued, while the source is busy. A missing source passes this test and is
    // caught in play.
    if (!sound_on() || (audio_player && audio_player->is_playing())) return;
    play(pick(golden_bullet), generic_vol);
}

// --- counted ---

void interactive_sound_player::keyboard_sound_play() {
    if (!sound_on() || keyboard_sound.empty()) return;
    // Any but the last; with a single clip that one.
    const int count = static_cast<int>(keyboard_sound.size());
    // With three clips this draws 0 or 1. With one clip the range is 0 to 0 and yields 0, which is
    // why the empty list has to be turned away above.
    play(keyboard_sound[engine().random().range(0, count - 1)]);
}

void interactive_sound_player::play_fire_sound() {
    if (!sound_on()) return;
    const float volume = engine().random().range(0.01f, 0.5f);
    // Every second call sounds: temp starts at 0, so calls 1 and 3 only arm it and calls 2 and 4
    // play. Muted calls return earlier and leave the alternation where it was.
    if (temp == 0) {
        temp = 1;
        return;
    }
    play(fire_sound, volume);
    temp = 0;
}

void interactive_sound_player::player_hit() {
    if (!sound_on()) return;
    // Thins out rapid hits to one sound in six: call 1 plays and sets agin, calls 2 to 6 are
    // silent, and the sixth resets both fields so that call 7 plays again. Calls made while muted
    // are not counted.
    counter += 1;
    if (!agin) {
        play(player_bullet_hit);
        agin = true;
    }
    if (counter == 6) {
        counter = 0;
        agin = false;
    }
}

void interactive_sound_player::start_random_sounds() {
    // Keeps a repeated message from starting a second loop beside the first. The flag stays set
    // when the loop ends, so a later message does not restart it.
    if (Iamstarted) return;
    Iamstarted = true;
    start_routine(enemy_count_loop());
}

TimedRoutine interactive_sound_player::enemy_count_loop() {
    for (;;) {
        // The wait comes first, so the first line is heard three seconds after the start, and both
        // end conditions are checked again before every line.
        co_await wait_seconds(3.0);
        if (!sound_on()) co_return;
        if (!find_with_tag("enemy_soldier")) {
            stop_all_routines();
            co_return;
        }
        play(pick(mans_left));
    }
}

TimedRoutine interactive_sound_player::play_music_again(AudioClipPtr audio) {
    // A null clip means no wait, so the volume is restored straight away. The parameter is taken
    // by value so that the routine holds its own copy while suspended.
    co_await wait_seconds(audio ? audio->length : 0.0f);
    if (main_menu_music)
        if (auto* music = main_menu_music->get_script<AudioSource>()) music->set_volume(1.0f);
}

}  // namespace vk
