// Small scripts on the race panels: a countdown ring that hides itself when it runs out, an element
// hidden while the remote ad switch is off, and a plain button type.
#pragma once

#include "engine/script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vk {

// Counts real time down on its image's fill and a seconds text.
class timer_counter : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float total_time = 5.0f;  // seconds left
    double end_time = 0;      // real-time clock value at zero
    double init_time = 0;
    Ref<Image> filling_image;
    Ref<Text> counter_text;
    float max_time = 5.0f;

    void on_activate() override;
    void every_frame() override;
    void on_deactivate() override { total_time = max_time; }
    void on_destroy() override { total_time = max_time; }
    void fill_the_bar(float value);
};

class can_enable : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void on_activate() override;
};

class continous_clicked : public Button {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void before_first_frame() override;
};

}  // namespace vk
