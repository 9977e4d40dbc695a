/*
 * Builds an engine and steps it once, with no further expectations.
 */
#include <gtest/gtest.h>
#include "engine/engine.h"
TEST(Smoke, Builds) { vk::Engine e; e.step_frame(0.016); }
