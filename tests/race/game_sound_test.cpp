// The game's sound scripts on their own: the sound-effect player's gate, voice queue and counted
// sounds, the button sounds, the race music's one swap, and the volume keepers with the pause.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/memory_pref_store.h"
#include "race/audio_sources_collector.h"
#include "race/ingame_music.h"
#include "race/interactive_sound_player.h"
#include "race/play_btn_sound.h"
#include "race/volume_keeper.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/engine/audio/recording_output.h"

namespace vk {
namespace {

// The name is what the recording output reports, so it identifies the clip in the checks. The
// length decides how long a source counts as playing.
AudioClipPtr clip(const char* name, float length = 0.5f) {
    return make_audio_clip(name, length);
}

// Runs the sound scripts in a bare engine with no race around them, with preferences in memory and
// an output that records calls instead of making sound.
struct GameSoundTest : ::testing::Test {
    GameSoundTest() {
        engine.services().prefs = &prefs;
        set_audio_output(&output);
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        // run_state() is shared by the tests of one process, so every value the scripts read is
        // put back before each test. 0.5 is deliberately not the 0.4 a first launch saves, so that
        // test sees a real change.
        run_state().sound_volume = 0.5f;
        run_state().music_volume = 0.5f;
        run_state().isSoundMute = false;
        run_state().isMusicMute = false;
        run_state().is_alarm = false;
        Log::clear();
    }
    ~GameSoundTest() override {
        // The output is detached first because the members go in reverse order: `output` is
        // destroyed before `engine`, whose sources must not be left pointing at it.
        set_audio_output(nullptr);
        run_state().sound_volume = 0.5f;
        run_state().music_volume = 0.5f;
        run_state().isSoundMute = false;
        run_state().isMusicMute = false;
    }

    // The race's sound node as the race builds it: a source, an effects keeper and the player with
    // a clip of its own name for every sound.
    interactive_sound_player* sound_player() {
        SceneNode* node = engine.create_node("sound");
        node->add_script<AudioSource>();
        node->add_script<audiopausecsharp>();
        auto* p = node->add_script<interactive_sound_player>();
        // Pairs each clip field with its own name, so a played name tells which field the player
        // took the clip from.
        for (auto [field, name] : std::initializer_list<std::pair<AudioClipPtr*, const char*>>{
                 {&p->updateSound, "updateSound"},
                 {&p->explodesound, "explodesound"},
                 {&p->checkPointSound, "checkPointSound"},
                 {&p->hitSound, "hitSound"},
                 {&p->fireSound, "fireSound"},
                 {&p->landingSound, "landingSound"},
                 {&p->boosterSound, "boosterSound"},
                 {&p->healSound, "healSound"},
                 {&p->looser, "looser"},
                 {&p->random_military_sound, "random_military_sound"},
                 {&p->request_air_support, "request_air_support"},
                 {&p->under_heavy_fire, "under_heavy_fire"},
                 {&p->head_shot, "head_shot"},
                 {&p->barrel_blast, "barrel_blast"},
                 {&p->building_blast, "building_blast"},
                 {&p->wood_hit, "wood_hit"},
                 {&p->enemy_dead_sound, "enemy_dead_sound"},
                 {&p->player_blast_hit, "player_blast_hit"},
                 {&p->enemy_hit_sound, "enemy_hit_sound"},
                 {&p->pickupItem, "pickupItem"},
                 {&p->Bossaught, "Bossaught"},
                 {&p->ObjectiveComplete, "ObjectiveComplete"},
                 {&p->fire_sound, "fire_sound"},
                 {&p->player_bullet_hit, "player_bullet_hit"},
                 {&p->open_fire, "open_fire"},
                 {&p->you_not_forjob, "you_not_forjob"},
                 {&p->you_are_notgood, "you_are_notgood"},
                 {&p->shoot_for_head, "shoot_for_head"},
                 {&p->try_again, "try_again"},
                 {&p->try_some_time, "try_some_time"},
             })
            *field = clip(name);
        // A list of one leaves the player no choice of clip, so a test can name the one it
        // expects.
        p->mission_accom = {clip("mission_accom")};
        p->generic_mission_fail = {clip("generic_mission_fail")};
        p->wave_sounds = {clip("wave_sounds")};
        p->you_are_spotted = {clip("you_are_spotted")};
        p->golden_bullet = {clip("golden_bullet")};
        p->keyboard_sound = {clip("keyboard_sound_1"), clip("keyboard_sound_2")};
        p->mans_left = {clip("mans_left")};
        return p;
    }

    // Frames of a tenth of a second until `seconds` have passed.
    void run(double seconds) {
        // The small margin absorbs the rounding of repeated 0.1 steps. Ten of them add up to just
        // under 1.0, so run(1.0) would otherwise take an eleventh frame. A length between steps
        // rounds up: run(0.85) takes nine frames, 0.9 seconds.
        for (double t = 0.0; t < seconds - 1e-6; t += 0.1)
            engine.step_frame(0.1);
    }

    // Declared before the engine so that it outlives it; the engine's services hold a pointer to
    // this store.
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true, .seed = 3}};
    RecordingOutput output;
};

// Each message and the clip it plays; `gated` ones are silent while the sound volume is 0.
struct Effect {
    const char* message;
    const char* clip;
    bool gated;
};
// The last three are the ungated ones. The test with unset clips sends the same messages, so a new
// row here is covered by both.
const Effect kEffects[] = {
    {"play_update", "updateSound", true},
    {"play_explode", "explodesound", true},
    {"play_CheckPoint", "checkPointSound", true},
    {"play_hit", "hitSound", true},
    {"play_fire", "fireSound", true},
    {"play_landing", "landingSound", true},
    {"play_booster", "boosterSound", true},
    {"play_heal", "healSound", true},
    {"play_mission_accomplished", "mission_accom", true},
    {"play_generic_mission_fail", "generic_mission_fail", true},
    {"play_looser", "looser", true},
    {"play_random_military_sound", "random_military_sound", true},
    {"play_request_air_support", "request_air_support", true},
    {"play_under_heavyfire", "under_heavy_fire", true},
    {"play_head_shot", "head_shot", true},
    {"barrel_shot_sound", "barrel_blast", true},
    {"building_blast_sound", "building_blast", true},
    {"wood_hit_sound", "wood_hit", true},
    {"enemy_death_sound", "enemy_dead_sound", true},
    {"play_blast_shot", "player_blast_hit", true},
    {"play_enemy_hit_sound", "enemy_hit_sound", true},
    {"play_open_fire", "open_fire", true},
    {"play_wave_sound", "wave_sounds", true},
    {"play_you_spotted", "you_are_spotted", true},
    {"play_golden_shot", "golden_bullet", true},
    {"player_hit", "player_bullet_hit", true},
    {"play_PickUpItem_Sound", "pickupItem", false},
    {"OnBossCaught", "Bossaught", false},
    {"ObjectiveCompleteSound", "ObjectiveComplete", false},
};

TEST_F(GameSoundTest, EachEffectPlaysItsClipAndOnlyTheUngatedOnesPlayWithTheSoundOff) {
    // Each round saves its volume first and then builds a new player, so the player starts out
    // with that volume rather than changing to it.
    for (const float saved : {1.0f, 0.0f}) {
        prefs.set_float(keys::sound_value, saved);
        // The music volume stays at 1 in both rounds, so the silence in the second can only come
        // from the sound volume.
        prefs.set_float(keys::music_value, 1.0f);
        interactive_sound_player* player = sound_player();
        // The scripts need a frame to start and take over the saved volumes before the first
        // message arrives.
        engine.step_frame(0.1);
        EXPECT_EQ(player->audio_player->mute(), saved <= 0.0f) << saved;
        for (const Effect& effect : kEffects) {
            output.calls.clear();
            send_message(&player->node(), effect.message);
            const bool heard = saved > 0.0f || !effect.gated;
            EXPECT_EQ(output.plays_of(effect.clip), heard ? 1 : 0)
                << effect.message << " at sound volume " << saved;
            // The line above proves that the right clip played; this total proves that no other
            // clip played along with it.
            EXPECT_EQ(output.count("play"), heard ? 1 : 0) << effect.message;
            // A voice line that arrives while another plays is queued. Without the stop, one row's
            // clip would still be playing and could hold back the next row's.
            player->audio_player->stop();
        }
        // The node goes before the next round adds another one, so two players never exist side by
        // side.
        player->node().destroy();
        engine.step_frame(0.1);
    }
}

TEST_F(GameSoundTest, UnsetClipsAndTheSilentHandlersPlayNothing) {
    // With the sound fully on, the gate cannot be the reason for the silence below.
    prefs.set_float(keys::sound_value, 1.0f);
    SceneNode* node = engine.create_node("sound");
    node->add_script<AudioSource>();
    auto* player = node->add_script<interactive_sound_player>();
    engine.step_frame(0.1);
    // The test never sets this tag; the player script puts it on its own node.
    EXPECT_EQ(node->tag(), "interactive_sound");
    for (const Effect& effect : kEffects)
        send_message(node, effect.message);
    for (const char* silent :
         {"play_spotted_sound", "play_kill_em_all", "play_kill_them_all", "keyboard_sound_play"})
        send_message(node, silent);
    // Called twice because the fire sound is heard only on every second call. A single call would
    // be silent even with a clip set.
    player->play_fire_sound();
    player->play_fire_sound();
    EXPECT_EQ(output.count("play"), 0);
    EXPECT_EQ(Log::lines().size(), 0u);  // an empty clip is not a fault worth a line
}

TEST_F(GameSoundTest, AVoiceLineArrivingWhileOnePlaysWaitsAndAThirdPlaysAtOnce) {
    prefs.set_float(keys::sound_value, 1.0f);
    interactive_sound_player* player = sound_player();
    // Replaces the half-second clip with one of a full second, long enough for two more lines to
    // arrive while it plays.
    player->open_fire = clip("open_fire", 1.0f);
    engine.step_frame(0.1);

    player->play_open_fire();  // plays at once
    engine.step_frame(0.1);
    player->play_try_again();       // waits for open_fire's second
    player->play_shoot_for_head();  // one is waiting already: over the top now
    // try_again came second but is missing here because it is held in the queue, while the third
    // line went straight to the output.
    EXPECT_EQ(output.played(), (std::vector<std::string>{"open_fire", "shoot_for_head"}));
    EXPECT_FLOAT_EQ(output.calls.back().settings.volume, player->generic_vol);
    EXPECT_TRUE(player->is_queued);
    // Nine frames bring the time since open_fire began to 1.0 seconds, and the waiting line is
    // still not heard. Two more frames, to 1.2 seconds, are enough for it.
    run(0.85);
    EXPECT_EQ(output.plays_of("try_again"), 0);
    run(0.2);
    EXPECT_EQ(output.played().back(), "try_again");
    // The queue holds one line, and playing it frees the place for the next.
    EXPECT_FALSE(player->is_queued);
    EXPECT_EQ(player->current_clip->name, "try_again");
}

TEST_F(GameSoundTest, CountedSoundsPlayOnTheirTurns) {
    prefs.set_float(keys::sound_value, 1.0f);
    interactive_sound_player* player = sound_player();
    engine.step_frame(0.1);
    struct Case {
        const char* message;
        const char* clip;
        int calls;
        std::vector<int> heard_on;  // 1-based call numbers
    };
    // player_hit is heard on the first call and then on every sixth after it: 1, 7, 13. The fire
    // sound skips the first call and is heard on every second one: 2, 4.
    const Case cases[] = {
        {"player_hit", "player_bullet_hit", 14, {1, 7, 13}},
        {"play_fire_sound", "fire_sound", 4, {2, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> heard;
        for (int call = 1; call <= c.calls; ++call) {
            // Counts are compared around each call instead of clearing the record, because the
            // loudness check at the end still needs the recorded fire sounds.
            const int before = output.plays_of(c.clip);
            send_message(&player->node(), c.message);
            if (output.plays_of(c.clip) > before) heard.push_back(call);
        }
        EXPECT_EQ(heard, c.heard_on) << c.message;
    }
    // The fire sound's loudness is drawn for each shot, from a hundredth to a half.
    for (const RecordingOutput::Call& call : output.calls)
        if (call.kind == "play" && call.clip == "fire_sound") {
            // The margin allows for float rounding at the two ends of the range. Two shots are
            // checked, those heard on calls 2 and 4.
            EXPECT_GE(call.settings.volume, 0.01f - 1e-6f);
            EXPECT_LE(call.settings.volume, 0.5f + 1e-6f);
        }
}

TEST_F(GameSoundTest, TheEnemyCountLoopCallsOutWhileEnemiesAreLeftAndStopsWithoutThem) {
    prefs.set_float(keys::sound_value, 1.0f);
    interactive_sound_player* player = sound_player();
    SceneNode* enemy = engine.create_node("enemy");
    // The loop finds enemies by this tag, so a plain node is enough to stand for one.
    enemy->set_tag("enemy_soldier");
    engine.step_frame(0.1);
    player->start_random_sounds();
    player->start_random_sounds();  // once only
    // Takes 61 frames, or 6.1 seconds, just past the six-second mark so that rounding cannot leave
    // the second call a frame short. A second loop started by the repeated call above would add
    // its own calls to the two expected.
    run(6.05);
    EXPECT_EQ(output.plays_of("mans_left"), 2);
    // Switching the node off is enough: an inactive enemy no longer counts as one that is left.
    enemy->set_active(false);
    run(6.0);
    EXPECT_EQ(output.plays_of("mans_left"), 2);
    // The enemy is back, but the loop ended when it found none and does not watch for new ones.
    enemy->set_active(true);
    run(6.0);
    EXPECT_EQ(output.plays_of("mans_left"), 2);  // the loop has ended for good
}

TEST_F(GameSoundTest, ButtonSoundsPlayTheirClipsAndStaySilentWithoutOne) {
    SceneNode* camera = engine.create_node("main_camera");
    camera->add_script<AudioSource>();
    auto* buttons = camera->add_script<play_btn_Sound>();
    buttons->btn_click = clip("btn_click");
    buttons->start_Sound = clip("start_Sound");
    buttons->career_Sound = clip("career_Sound");
    buttons->back_Sound = clip("back_Sound");
    buttons->whoosh_Sound = clip("whoosh_Sound");
    buttons->pause_Btn = clip("pause_Btn");
    buttons->exit_btn = clip("exit_btn");
    buttons->level_click = clip("level_click");
    engine.step_frame(0.1);
    // "buy" has a handler but no clip, so it must be accepted and still play nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Click", "btn_click"}, {"Start_Game", "start_Sound"}, {"Career", "career_Sound"},
        {"Back", "back_Sound"}, {"Whoosh", "whoosh_Sound"},    {"Pause", "pause_Btn"},
        {"Exit", "exit_btn"},   {"LevelClick", "level_click"}, {"buy", nullptr},
    };
    for (const auto& [message, played] : cases) {
        output.calls.clear();
        // The return value counts the handlers that took the message. Checking it separates a
        // silent handler from a misspelled name, which would be silent as well.
        EXPECT_EQ(send_message(camera, message), 1) << message;
        // Compares the whole list, so a second clip played by the same button would fail too.
        EXPECT_EQ(output.played(),
                  played ? std::vector<std::string>{played} : std::vector<std::string>{})
            << message;
    }

    // Without a source: nothing, and no complaint.
    SceneNode* bare = engine.create_node("bare_camera");
    bare->add_script<play_btn_Sound>()->btn_click = clip("btn_click");
    engine.step_frame(0.1);
    output.calls.clear();
    // Both records are cleared after the frame, so only what the click itself causes is counted.
    Log::clear();
    send_message(bare, "Click");
    EXPECT_EQ(output.count("play"), 0);
    EXPECT_EQ(Log::lines().size(), 0u);
}

TEST_F(GameSoundTest, RaceMusicStartsAndSwapsToItsSecondTrackOnce) {
    SceneNode* node = engine.create_node("race_music");
    node->add_script<AudioSource>()->set_loop(true);
    auto* music = node->add_script<ingame_music>();
    // Ten seconds is far longer than the test runs, so neither track can end by itself and the
    // swap comes from change_music alone.
    music->clip1 = clip("clip1", 10.0f);
    music->clip2 = clip("clip2", 10.0f);
    engine.step_frame(0.1);
    EXPECT_EQ(node->tag(), "ingame_music");
    // The first track starts without being asked, within the script's first frame.
    EXPECT_EQ(output.played(), std::vector<std::string>{"clip1"});
    music->change_music();
    music->change_music();
    // The second call must not start clip2 again from its beginning.
    EXPECT_EQ(output.played(), (std::vector<std::string>{"clip1", "clip2"}));
    // The fixture set this flag to false, so it was the swap that raised it.
    EXPECT_TRUE(run_state().is_alarm);
    EXPECT_TRUE(node->get_script<AudioSource>()->is_clip_playing());
}

// --- the volume keepers ---

TEST_F(GameSoundTest, AFirstLaunchSavesBothVolumesAndBothKindsOfSoundAreHeard) {
    SceneNode* effects = engine.create_node("effects");
    effects->add_script<AudioSource>();
    effects->add_script<audiopausecsharp>();
    SceneNode* music = engine.create_node("music");
    music->add_script<AudioSource>();
    // isMusic makes this keeper follow the music volume and switch; the one on the effects node
    // follows those of the sound.
    music->add_script<music_sound_on_off>()->isMusic = true;
    // The store is still empty here. One frame is enough for the keepers to write the default of
    // 0.4 under both keys and to copy it into the run state.
    engine.step_frame(0.1);
    EXPECT_FLOAT_EQ(prefs.get_float(keys::sound_value), 0.4f);
    EXPECT_FLOAT_EQ(prefs.get_float(keys::music_value), 0.4f);
    EXPECT_FLOAT_EQ(run_state().sound_volume, 0.4f);
    EXPECT_FLOAT_EQ(run_state().music_volume, 0.4f);
    for (SceneNode* node : {effects, music}) {
        EXPECT_FALSE(node->get_script<AudioSource>()->mute()) << node->name();
        // Neither keeper has its loudness set, so the saved volume reaches the source unscaled.
        EXPECT_FLOAT_EQ(node->get_script<AudioSource>()->volume(), 0.4f) << node->name();
    }
}

TEST_F(GameSoundTest, KeepersFollowTheSavedVolumesAndSwitchesFromFrameToFrame) {
    prefs.set_float(keys::sound_value, 1.0f);
    prefs.set_float(keys::music_value, 1.0f);
    SceneNode* music = engine.create_node("music");
    auto* music_source = music->add_script<AudioSource>();
    auto* keeper = music->add_script<music_sound_on_off>();
    keeper->isMusic = true;
    // The source gets the saved volume times this: a saved 0.25 gives 0.2, and a saved 0.5 gives
    // 0.4.
    keeper->loudness = 0.8f;
    SceneNode* effects = engine.create_node("effects");
    auto* effects_source = effects->add_script<AudioSource>();
    effects->add_script<audiopausecsharp>();
    engine.step_frame(0.1);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool music_heard;
        float music_volume;  // the source's
        bool effects_heard;
    };
    // The rows build on each other, since nothing is reset between them, so their order matters. A
    // volume of 0 also mutes the source, while a switch mutes it and leaves the volume at 0.4.
    // "yes" under the music switch key means that music is off.
    const Case cases[] = {
        {"the music slider down", [&] { prefs.set_float(keys::music_value, 0.25f); }, true, 0.2f,
         true},
        {"the music slider at 0", [&] { prefs.set_float(keys::music_value, 0.0f); }, false, 0.0f,
         true},
        {"back up", [&] { prefs.set_float(keys::music_value, 0.5f); }, true, 0.4f, true},
        {"the saved music switch off", [&] { prefs.set_string(keys::music_switch, "yes"); }, false,
         0.4f, true},
        {"and on", [&] { prefs.set_string(keys::music_switch, "no"); }, true, 0.4f, true},
        {"this run's sound switch off", [&] { run_state().isSoundMute = true; }, true, 0.4f, false},
        {"and on", [&] { run_state().isSoundMute = false; }, true, 0.4f, true},
        {"a broken music volume keeps the last", [&] { prefs.set_string(keys::music_value, "x"); },
         true, 0.4f, true},
    };
    for (const Case& c : cases) {
        c.change();
        // A single frame must be enough for a change to be heard, whichever of the two stores it
        // was made in.
        engine.step_frame(0.1);
        EXPECT_EQ(!music_source->mute(), c.music_heard) << c.what;
        EXPECT_FLOAT_EQ(music_source->volume(), c.music_volume) << c.what;
        EXPECT_EQ(!effects_source->mute(), c.effects_heard) << c.what;
    }
    // The unreadable value did not replace the last good one, 0.5, in the run state either.
    EXPECT_FLOAT_EQ(run_state().music_volume, 0.5f);
}

TEST_F(GameSoundTest, APauseHoldsAgainstTheKeepersAndTheResumeBringsEachSourceItsOwnMute) {
    prefs.set_float(keys::sound_value, 1.0f);
    prefs.set_float(keys::music_value, 1.0f);
    SceneNode* gui = engine.create_node("ingamegui");
    auto* collector = gui->add_script<AudioSourcesCollector>();
    // `music_keeper` only chooses the kind of keeper; with `keeper` false the source gets none and
    // nothing but the collector changes its mute.
    auto add_sound = [&](const char* name, bool music_keeper, bool keeper) {
        SceneNode* node = engine.create_node(name);
        node->add_script<AudioSource>();
        if (keeper && music_keeper) node->add_script<music_sound_on_off>()->isMusic = true;
        if (keeper && !music_keeper) node->add_script<audiopausecsharp>();
        collector->Add_Object(node);
        return node->get_script<AudioSource>();
    };
    AudioSource* music = add_sound("music", true, true);
    AudioSource* effects = add_sound("effects", false, true);
    AudioSource* own = add_sound("muted_on_its_own", false, false);
    // Muted before any pause. No keeper would restore this, so the collector has to remember it.
    own->set_mute(true);
    engine.step_frame(0.1);

    struct Case {
        const char* what;
        std::function<void()> while_paused;
        bool music_after;  // muted after the resume
    };
    // The switch carries over from row to row: the third pause begins with the music already
    // switched off and turns it on again.
    const Case cases[] = {
        {"nothing changes", [] {}, false},
        {"music switched off in the pause", [&] { run_state().isMusicMute = true; }, true},
        {"and on again in the next", [&] { run_state().isMusicMute = false; }, false},
    };
    for (const Case& c : cases) {
        collector->mute_em_all();
        c.while_paused();
        // The keepers set the mute from the switches frame after frame, so several frames pass to
        // show that they do not undo the pause.
        for (int frame = 0; frame < 3; ++frame)
            engine.step_frame(0.1);
        EXPECT_TRUE(music->mute()) << c.what;
        EXPECT_TRUE(effects->mute()) << c.what;
        collector->UnMute_em_all();
        // Checked before another frame runs: the resume itself must already follow the switch as
        // it stands now, not as it stood when the pause began.
        EXPECT_EQ(music->mute(), c.music_after) << c.what;
        EXPECT_FALSE(effects->mute()) << c.what;
        EXPECT_TRUE(own->mute()) << c.what;
        // One more frame lets the keepers act again, and they must agree with what the resume did.
        engine.step_frame(0.1);
        EXPECT_EQ(music->mute(), c.music_after) << c.what;
    }
}

TEST_F(GameSoundTest, TheResumeBringsBackTheSilencedNodesOnlyEvenIfOthersGainedTheTag) {
    SceneNode* gui = engine.create_node("ingamegui");
    auto* collector = gui->add_script<AudioSourcesCollector>();
    SceneNode* tagged = engine.create_node("tagged");
    // This node is never handed to Add_Object; the tag alone is enough for the collector to
    // silence it.
    tagged->set_tag(AudioSourcesCollector::kTag);
    auto* first = tagged->add_script<AudioSource>();
    SceneNode* later = engine.create_node("later");
    auto* second = later->add_script<AudioSource>();
    engine.step_frame(0.1);

    collector->mute_em_all();
    EXPECT_TRUE(first->mute());
    EXPECT_FALSE(second->mute());
    // From here on, a fresh search by tag would find both nodes, though the pause silenced only
    // the first.
    later->set_tag(AudioSourcesCollector::kTag);
    second->set_mute(true);  // muted in the meantime, not by the pause
    collector->UnMute_em_all();
    EXPECT_FALSE(first->mute());
    // Holds only if the collector keeps the nodes it silenced. Searching by tag again on the
    // resume would unmute this source, whose mute is not the collector's to lift.
    EXPECT_TRUE(second->mute());
}

}  // namespace
}  // namespace vk
