// interactive_sound_player: the race's one sound-effect player. The race scripts reach it with
// named messages on the node tagged "interactive_sound" (it tags itself when created): the
// checkpoint chime, the air-time bonus, the landing after a scored flight, a booster's rush, an
// explosion, hits and shots, and the win and fail jingles.
//
// Every effect is skipped while the run-wide sound volume is 0 or below, except the three marked
// ungated (pick-up, boss caught, objective complete). Voice lines go through a queue that holds at
// most one waiting line: it plays when the current line's length has passed, and a third line
// arriving meanwhile plays at once over the current one.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/script.h"

namespace vk {

class AudioSource;

class interactive_sound_player : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr const char* kTag = "interactive_sound";

    AudioSource* audio_player = nullptr;  // the node's own source, taken when created

    // --- the race's events ---
    AudioClipPtr updateSound;                        // air-time bonus
    AudioClipPtr explodesound;                       // a computer car destroyed
    AudioClipPtr checkPointSound;                    // a checkpoint passed
    AudioClipPtr hitSound;                           // a projectile hits
    AudioClipPtr fireSound;                          // the car's gun fires
    AudioClipPtr landingSound;                       // the car comes down after a scored flight
    AudioClipPtr boosterSound;                       // a booster takes the car
    AudioClipPtr healSound;                          // a medic kit mends the car
    std::vector<AudioClipPtr> mission_accom;         // win jingles, one is picked
    std::vector<AudioClipPtr> generic_mission_fail;  // fail jingles, one is picked

    // --- effects the scenes may call ---
    AudioClipPtr looser, random_military_sound, request_air_support, under_heavy_fire, head_shot;
    AudioClipPtr barrel_blast, building_blast, wood_hit, enemy_dead_sound, player_blast_hit;
    AudioClipPtr enemy_hit_sound, pickupItem, Bossaught, ObjectiveComplete;
    AudioClipPtr fire_sound, player_bullet_hit;
    // voice lines
    AudioClipPtr open_fire, you_not_forjob, you_are_notgood, shoot_for_head, try_again;
    AudioClipPtr try_some_time;
    std::vector<AudioClipPtr> wave_sounds, you_are_spotted, golden_bullet, keyboard_sound;
    std::vector<AudioClipPtr> mans_left;  // the enemy-count loop's lines

    float generic_vol = 0.8f;  // voice lines play at this scale

    // The voice queue.
    bool is_queued = false;
    AudioClipPtr queued_clip;
    AudioClipPtr current_clip;

    Ref<SceneNode> main_menu_music;  // the node tagged "ingame_music", taken before the first frame
    int temp = 0;                    // play_fire_sound's alternation
    bool Iamstarted = false;         // the enemy-count loop has been started
    bool agin = false;               // player_hit has played in this round of six
    int counter = 0;                 // player_hit's calls in this round

    void on_create() override;
    void before_first_frame() override;

    // --- the race's events ---
    void play_update();
    void play_explode();
    void play_CheckPoint();
    void play_hit();
    void play_fire();
    void play_landing();
    void play_booster();
    void play_heal();
    void play_mission_accomplished();
    void play_generic_mission_fail();

    // --- gated effects ---
    void play_looser();
    void play_random_military_sound();
    void play_request_air_support();
    void play_under_heavyfire();
    void play_head_shot();
    void barrel_shot_sound();
    void building_blast_sound();
    void wood_hit_sound();
    void enemy_death_sound();
    void play_blast_shot();
    void play_enemy_hit_sound();
    // --- ungated ---
    void play_PickUpItem_Sound();
    void OnBossCaught();
    void ObjectiveCompleteSound();
    // --- voice lines ---
    void play_open_fire();
    void play_youare_notforjob();
    void play_youare_notgood();
    void play_shoot_for_head();
    void play_try_again();
    void try_some_othertime();
    void play_wave_sound();
    void play_you_spotted();
    void play_golden_shot();
    // --- counted ---
    void keyboard_sound_play();
    void play_fire_sound();
    void player_hit();
    void start_random_sounds();
    // Kept for scene events; they have no sound.
    void play_spotted_sound() {}
    void play_kill_em_all() {}
    void play_kill_them_all() {}

    // Plays `clip` through the voice queue at generic_vol.
    void generic_player(AudioClipPtr clip);
    // Waits for `audio` to end, then puts the music's volume back to full.
    TimedRoutine play_music_again(AudioClipPtr audio);

private:
    static bool sound_on();
    void play(const AudioClipPtr& clip, float volume = 1.0f);
    void play_gated(const AudioClipPtr& clip);
    // A random clip of the list; none when it is empty.
    AudioClipPtr pick(const std::vector<AudioClipPtr>& clips);
    TimedRoutine play_queued_after(float seconds);
    TimedRoutine enemy_count_loop();
};

}  // namespace vk
