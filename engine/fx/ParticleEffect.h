#pragma once
// A particle emitter and its live particles: emission over time and in bursts from a shape,
// simulated in the animation step. Positions, sizes and colours of the live particles are kept
// ready for drawing.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/EmissionShape.h"
#include "engine/fx/Gradient.h"
#include "engine/fx/Material.h"

namespace Engine {

class FxWorld;

class ParticleEffect : public Component {
public:
    struct Burst {
        float time = 0;  // seconds into each cycle, below the duration
        int count = 0;
        void Reflect(Reflector& r);
    };

    ~ParticleEffect() override;

    // Starts a new emission cycle from time 0, unless the effect is emitting already (then nothing
    // changes). Live particles are kept. On an inactive object it starts once the object is active.
    void Play();
    // No more emission; live particles live out their lifetime.
    void Stop();
    // Removes the live particles at once (emission, if on, goes on).
    void Clear();
    // Emitting, or particles still alive.
    bool isPlaying() const { return _emitting || _count > 0; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return _count; }
    // Seconds into the current cycle.
    float time() const { return _time; }

    // ---- settings (content fields of the same names)
    // Plays each time the object becomes active, the first time included.
    bool playOnCreation() const { return _playOnCreation; }
    void playOnCreation(bool v) { _playOnCreation = v; }
    // A looping effect repeats its cycle of `duration` seconds (bursts again each cycle); otherwise
    // emission stops at the end of the first cycle.
    bool looping() const { return _looping; }
    void looping(bool v) { _looping = v; }
    float duration() const { return _duration; }
    void duration(float seconds) { _duration = seconds; }
    float rateOverTime() const { return _rateOverTime; }  // particles per second
    void rateOverTime(float v) { _rateOverTime = v; }
    const std::vector<Burst>& bursts() const { return _bursts; }
    void bursts(std::vector<Burst> b) { _bursts = std::move(b); }
    float startLifetime() const { return _startLifetime; }
    void startLifetime(float seconds) { _startLifetime = seconds; }
    float startSpeed() const { return _startSpeed; }
    void startSpeed(float v) { _startSpeed = v; }
    float startSize() const { return _startSize; }
    void startSize(float v) { _startSize = v; }
    Color startColor() const { return _startColor; }
    void startColor(Color c) { _startColor = c; }
    // Multiplies the start colour, along each particle's age over its lifetime.
    const Gradient& colorOverLifetime() const { return _colorOverLifetime; }
    void colorOverLifetime(Gradient g) { _colorOverLifetime = std::move(g); }
    // Scales world gravity (9.81 m/s² down); 0 floats.
    float gravityModifier() const { return _gravityModifier; }
    void gravityModifier(float v) { _gravityModifier = v; }
    int maxParticles() const { return _maxParticles; }
    // Reserves room for that many particles and removes the live ones.
    void maxParticles(int n);
    ParticleSimulationSpace simulationSpace() const { return _simulationSpace; }
    void simulationSpace(ParticleSimulationSpace s) { _simulationSpace = s; }
    EmissionShape& shape() { return _shape; }
    const EmissionShape& shape() const { return _shape; }
    Material* material() const { return _material.get(); }
    void material(Material* m) { _material.reset(m); }

    // ---- live particles, for drawing; positions in simulation space
    std::span<const Vec3> positions() const { return {_positions.data(), static_cast<std::size_t>(_count)}; }
    std::span<const Vec3> velocities() const { return {_velocities.data(), static_cast<std::size_t>(_count)}; }
    std::span<const float> sizes() const { return {_sizes.data(), static_cast<std::size_t>(_count)}; }
    std::span<const Color> colors() const { return {_colors.data(), static_cast<std::size_t>(_count)}; }
    std::span<const float> ages() const { return {_ages.data(), static_cast<std::size_t>(_count)}; }
    // Simulation space to world space: the effect's transform when simulating locally, else identity.
    Mat4 simulationToWorld() const;

    // One step: ages, moves and retires live particles, then emits. The effects system calls it in
    // the animation step for active effects; allocates nothing.
    void Simulate(float dt);

    void Reflect(Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    int CountEmissions(float dt);
    void Emit(int count);
    void Reserve();

    bool _playOnCreation = true;
    bool _looping = true;
    float _duration = 5.0f;
    float _rateOverTime = 10.0f;
    std::vector<Burst> _bursts;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _startSize = 1.0f;
    Color _startColor;
    Gradient _colorOverLifetime;
    float _gravityModifier = 0.0f;
    int _maxParticles = 1000;
    ParticleSimulationSpace _simulationSpace = ParticleSimulationSpace::Local;
    EmissionShape _shape;
    Ref<Material> _material;

    bool _emitting = false;
    float _time = 0;
    double _rateDebt = 0;  // fractional particles owed by the rate
    FxWorld* _fx = nullptr;

    // Live particles are the first _count entries; a dead one is swapped with the last.
    int _count = 0;
    std::vector<Vec3> _positions, _velocities;
    std::vector<float> _ages, _lifetimes, _sizes;
    std::vector<Color> _colors;
};

}  // namespace Engine
