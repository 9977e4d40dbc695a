// CarToOnCutscene: inside a cutscene, shows the model of the car the player chose and seats the
// driver and the car's effect in it. Every list is indexed by the car number (entry 0 unused).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/script.h"

namespace vk {

class CarToOnCutscene : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<AudioClipPtr> Vocals;  // never played
    Ref<SceneNode> Driver;
    Ref<SceneNode> CarParticle;
    std::vector<Ref<SceneNode>> CarParticleParent;  // by car number
    std::vector<Ref<SceneNode>> DriverParent;       // by car number
    std::vector<Ref<SceneNode>> CutsceneCar;        // the car models, by car number

    bool has_copy(int car) const;  // a model of car `car` to show
    void on_activate() override;
    void PlayDoorOpen();
    void PlayVocal() {}

private:
    SceneNode* shown_car() const;
};

}  // namespace vk
