/*
 * Runs pools of particles. burst() only queues a number; simulate() ages and moves the living,
 * removes the expired, then has emit() fill free slots from the rate and the queue, so newborn
 * particles first move on the next step. The first step with positive time fixes the pool's size,
 * and later changes to settings.capacity have no effect.
 */
#include "engine/effects/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene_node.h"

namespace vk {

namespace {

std::vector<ParticleEmitter*>& active_list() {
    static std::vector<ParticleEmitter*> list;
    return list;
}

float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Any vector at right angles to `axis` (unit length).
glm::vec3 perpendicular(glm::vec3 axis) {
    // The cross product with a nearly parallel vector is almost zero and cannot be normalized, so
    // a nearly vertical axis is crossed with x.
    const glm::vec3 other = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, other));
}

// A direction inside the cone round `axis` of `half_angle` radians, even over the cap.
glm::vec3 in_cone(Random& random, glm::vec3 axis, float half_angle) {
    const float cos_max = std::cos(std::clamp(half_angle, 0.0f, glm::pi<float>()));
    // The cosine is drawn evenly, not the angle, because equal cosine steps cover equal areas of a
    // sphere; a half angle of 60 degrees draws from 0.5 to 1.
    const float cos_theta = random.range(cos_max, 1.0f);
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = random.range(0.0f, glm::two_pi<float>());
    const glm::vec3 u = perpendicular(axis);
    const glm::vec3 v = glm::cross(axis, u);
    return axis * cos_theta + (u * std::cos(phi) + v * std::sin(phi)) * sin_theta;
}

}  // namespace

const HandlerTable& ParticleEmitter::handler_table() {
    static const HandlerTable table("ParticleEmitter", {handler<&ParticleEmitter::burst>("burst"),
                                                        handler<&ParticleEmitter::clear>("clear")});
    return table;
}

ParticleEmitter::~ParticleEmitter() {
    unlist();
}

const std::vector<ParticleEmitter*>& ParticleEmitter::active() {
    return active_list();
}

void ParticleEmitter::on_activate() {
    if (!listed_) active_list().push_back(this);
    listed_ = true;
    if (burst_on_activate) burst(settings.burst_count);
}

void ParticleEmitter::on_deactivate() {
    unlist();
    clear();
}

void ParticleEmitter::on_destroy() {
    unlist();
}

void ParticleEmitter::unlist() {
    if (!listed_) return;
    auto& list = active_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

int ParticleEmitter::capacity() const {
    return capacity_ > 0 ? capacity_ : std::clamp(settings.capacity, 1, kMaxCapacity);
}

void ParticleEmitter::make_pool() {
    if (capacity_ > 0) return;
    capacity_ = capacity();
    particles_.reserve(static_cast<size_t>(capacity_));
}

void ParticleEmitter::burst(int count) {
    if (count <= 0) return;
    ++bursts_asked_;
    queued_ = std::min(capacity(), queued_ + count);
}

void ParticleEmitter::clear() {
    particles_.clear();
    queued_ = 0;
    rate_carry_ = 0.0f;
}

void ParticleEmitter::simulate(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    make_pool();

    // Age, move, and drop the dead (the last one takes a dead one's slot: order does not matter,
    // the renderer sorts).
    const float keep = std::clamp(1.0f - finite_or(settings.drag, 0.0f) * seconds, 0.0f, 1.0f);
    const glm::vec3 pull = settings.gravity * seconds;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            // The index stays put so that the particle moved into this slot is aged in this step
            // too.
            continue;
        }
        // Gravity is added before drag, and the position uses the new velocity. With drag 2, a
        // step of 0.1 s keeps 0.8 of the velocity; a very long step stops the particle at 0
        // instead of reversing it.
        p.velocity = (p.velocity + pull) * keep;
        p.position += p.velocity * seconds;
        ++i;
    }

    if (emitting) {
        rate_carry_ += std::max(0.0f, finite_or(settings.rate, 0.0f)) * seconds;
        // Fractions carry over: rate 10 over 0.25 s gives 2.5, so 2 are born now and 0.5 waits;
        // the next such step makes 3.
        const int due = static_cast<int>(rate_carry_);
        rate_carry_ -= static_cast<float>(due);
        emit(std::min(due, capacity_));
        if (settings.burst_interval > 0.0f && settings.burst_count > 0) {
            burst_timer_ -= seconds;
            // A long step catches up on missed bursts: from timer 0, with interval 0.5, a step of
            // 1.2 s queues three and leaves 0.3 on the timer.
            while (burst_timer_ <= 0.0f) {
                burst(settings.burst_count);
                burst_timer_ += settings.burst_interval;
            }
        }
    } else {
        rate_carry_ = 0.0f;
        burst_timer_ = 0.0f;  // the next switch-on bursts at once
    }
    // Runs even when emitting is off, so a burst asked for by hand still appears; what finds no
    // free slot is dropped, not kept.
    emit(queued_);
    queued_ = 0;
}

void ParticleEmitter::emit(int count) {
    if (count <= 0) return;
    const SceneNode& at = node();
    const bool world = settings.space == ParticleSpace::World;
    // World particles take the node's rotation and position at birth and do not follow it
    // afterwards; the others stay in node space until world_position() transforms them.
    const glm::quat turn = world ? at.rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 origin = world ? at.position() : glm::vec3(0.0f);
    glm::vec3 axis = settings.direction;
    axis = glm::length(axis) > 1e-5f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const float spread = glm::radians(finite_or(settings.spread_degrees, 0.0f));
    // The floor of 0.01 keeps the later age / lifetime divisions away from zero, and life_max is
    // raised to life_min if the two are swapped.
    const float life_min = std::max(0.01f, finite_or(settings.lifetime_min, 1.0f));
    const float life_max = std::max(life_min, finite_or(settings.lifetime_max, life_min));
    const float radius = std::max(0.0f, finite_or(settings.emit_radius, 0.0f));
    for (int n = 0; n < count && live_count() < capacity_; ++n) {
        Particle p;
        glm::vec3 offset{0.0f};
        // The cube root spreads births evenly through the ball's volume, where a plain draw would
        // crowd the centre; a draw of 0.125 lands at half the radius.
        if (radius > 0.0f)
            offset = in_cone(random_, glm::vec3(0, 1, 0), glm::pi<float>()) * radius *
                     std::cbrt(random_.value());
        const float speed = random_.range(settings.speed_min, settings.speed_max);
        p.position = origin + turn * offset;
        p.velocity = turn * (in_cone(random_, axis, spread) * speed);
        p.lifetime = random_.range(life_min, life_max);
        p.shade = random_.range(0.8f, 1.0f);
        particles_.push_back(p);
        ++born_;
    }
}

float ParticleEmitter::size_of(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return settings.size_start + (settings.size_end - settings.size_start) * t;
}

Color ParticleEmitter::color_of(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    Color c = settings.color_start + (settings.color_end - settings.color_start) * t;
    // The shade drawn at birth varies brightness between particles; alpha is left out, so fading
    // follows the settings alone.
    c.r *= particle.shade;
    c.g *= particle.shade;
    c.b *= particle.shade;
    return c;
}

glm::vec3 ParticleEmitter::world_position(const Particle& particle) const {
    if (settings.space == ParticleSpace::World) return particle.position;
    return node().transform_point(particle.position);
}

}  // namespace vk
