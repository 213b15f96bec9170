/*
 * Emits and simulates particles kept in parallel arrays, whose first _count slots are live.
 * Activation registers the effect with the world's FxWorld and may start it. Simulate then ages
 * and moves the live particles, drops the expired ones and appends those that fell due in the
 * step. Stopping, or reaching the end of a duration that does not loop, ends emission only:
 * particles already out live on until they expire, unless the effect is cleared or deactivated.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/FxWorld.h"

namespace Engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxParticlesLimit = 100000;
// A frame spanning more cycles than this (a tiny duration) emits as if it spanned this many.
constexpr int kMaxCyclesPerStep = 100;
}  // namespace

void ParticleEffect::Burst::Reflect(Reflector& r) {
    Field(r, "time", time, [](float v) { return v >= 0; }, "a time of 0 or more");
    Field(r, "count", count, [](int v) { return v >= 0 && v <= kMaxParticlesLimit; }, "a count from 0 to 100000");
}

ParticleEffect::~ParticleEffect() {
    // OnDeactivate resets _fx to null, so this acts only when the effect is destroyed while still
    // registered.
    if (_fx) _fx->Remove(this);
}

void ParticleEffect::Play() {
    if (_emitting) return;
    // Reflect can change _maxParticles without resizing the arrays, so they are matched here
    // before anything is emitted. Reserve also drops the live particles.
    if (_positions.size() != static_cast<std::size_t>(_maxParticles)) Reserve();
    _emitting = true;
    _time = 0;
    _rateDebt = 0;
}

void ParticleEffect::Stop() { _emitting = false; }

void ParticleEffect::Clear() { _count = 0; }

void ParticleEffect::maxParticles(int n) {
    _maxParticles = std::clamp(n, 0, kMaxParticlesLimit);
    Reserve();
}

void ParticleEffect::Reserve() {
    auto n = static_cast<std::size_t>(_maxParticles);
    _count = 0;
    _positions.assign(n, Vec3{});
    _velocities.assign(n, Vec3{});
    _ages.assign(n, 0.0f);
    _lifetimes.assign(n, 0.0f);
    _sizes.assign(n, 0.0f);
    _colors.assign(n, Color{});
}

Mat4 ParticleEffect::simulationToWorld() const {
    if (_simulationSpace == ParticleSimulationSpace::World || !transform()) return Mat4{};
    return transform()->localToWorldMatrix();
}

void ParticleEffect::OnCreate() { Reserve(); }

void ParticleEffect::OnActivate() {
    if (World* w = sceneObject()->world()) {
        _fx = &w->System<FxWorld>();
        _fx->Add(this);
    }
    if (_playOnCreation) Play();
}

void ParticleEffect::OnDeactivate() {
    if (_fx) _fx->Remove(this);
    _fx = nullptr;
    Stop();
    Clear();
}

void ParticleEffect::Simulate(float dt) {
    if (_count > 0) {
        Vec3 gravity{0, -kGravity * _gravityModifier, 0};
        // Local particles move in the object's space, so world-down gravity is turned into it.
        if (_simulationSpace == ParticleSimulationSpace::Local && transform())
            gravity = transform()->InverseTransformDirection(gravity);
        const Vec3 dv = gravity * dt;
        const Color tint = _startColor;
        const Gradient& gradient = _colorOverLifetime;
        // Locals, so that the compiler need not reload members after every store.
        Vec3* pos = _positions.data();
        Vec3* vel = _velocities.data();
        float* ages = _ages.data();
        float* life = _lifetimes.data();
        float* sizes = _sizes.data();
        Color* colors = _colors.data();
        int n = _count;
        for (int i = 0; i < n;) {
            float age = ages[i] + dt;
            if (age >= life[i]) {
                // The last live particle fills the gap, and i stays put because that one has not
                // been aged yet. With n = 5 and particle 1 expired, slot 4 is copied to slot 1, n
                // becomes 4 and slot 1 is visited next. Particle order is not kept.
                --n;
                pos[i] = pos[n];
                vel[i] = vel[n];
                ages[i] = ages[n];
                life[i] = life[n];
                sizes[i] = sizes[n];
                colors[i] = colors[n];
                continue;
            }
            ages[i] = age;
            Vec3 v = vel[i] + dv;
            vel[i] = v;
            // Uses the velocity already changed by this step's gravity.
            pos[i] += v * dt;
            colors[i] = tint * gradient.Evaluate(age / life[i]);
            ++i;
        }
        _count = n;
    }
    // Emission follows movement, so new particles are first aged and moved in the next step.
    if (_emitting) Emit(CountEmissions(dt));
}

int ParticleEffect::CountEmissions(float dt) {
    long long due = 0;
    float remaining = dt;
    // Splits the step where cycles end. With duration 1, _time 0.9 and dt 0.3, a looping effect
    // covers 0.9 to 1 and then 0 to 0.2, so a burst at 0 fires in the second part.
    for (int cycles = 0; remaining > 0 && _emitting;) {
        float end = _time + remaining;
        float segmentEnd = std::min(end, _duration);
        // The start is included and the end is not, so a burst on the border between two steps
        // fires once. One at or past the duration does not fire.
        for (const Burst& b : _bursts)
            if (b.time >= _time && b.time < segmentEnd) due += b.count;
        // Carries fractions between steps: at rate 10 and dt 0.016 each step adds 0.16, the
        // seventh reaches 1.12, one particle is due and 0.12 stays.
        _rateDebt += static_cast<double>(_rateOverTime) * (segmentEnd - _time);
        remaining = end - segmentEnd;
        _time = segmentEnd;
        if (_time < _duration) break;
        if (!_looping) {
            // Ends the loop, but what fell due up to here is still returned and emitted.
            _emitting = false;
        } else {
            _time = 0;
            if (++cycles >= kMaxCyclesPerStep) break;
        }
    }
    // The small allowance absorbs rounding, so that rate x time particles come out on time.
    double whole = std::floor(_rateDebt + 1e-4);
    // With the allowance, a debt of 0.99995 counts as 1 and would leave -0.00005, hence the floor
    // at 0.
    _rateDebt = std::max(0.0, _rateDebt - whole);
    // Capped before the cast, since a double too large for long long has no defined conversion.
    due += static_cast<long long>(std::min(whole, static_cast<double>(kMaxParticlesLimit)));
    return static_cast<int>(std::min<long long>(due, kMaxParticlesLimit));
}

void ParticleEffect::Emit(int count) {
    // Limited to the free slots; particles that do not fit are dropped, not emitted later.
    count = std::min(count, static_cast<int>(_positions.size()) - _count);
    if (count <= 0) return;
    bool local = _simulationSpace == ParticleSimulationSpace::Local;
    Mat4 toWorld = transform() ? transform()->localToWorldMatrix() : Mat4{};
    Mat4 toLocal;
    bool toLocalReady = false;
    Color color = _startColor * _colorOverLifetime.Evaluate(0);
    for (int k = 0; k < count; ++k) {
        EmissionShape::Sample s = _shape.Next();
        // A sample is converted only when its space differs from the simulation's. The inverse is
        // computed at most once per call, when a sample first needs it.
        if (s.world && local) {
            if (!toLocalReady) {
                toLocal = toWorld.inverse();
                toLocalReady = true;
            }
            s.position = toLocal.MultiplyPoint3x4(s.position);
            // Normalised so that the object's scale does not change the start speed.
            s.direction = toLocal.MultiplyVector(s.direction).normalized();
        } else if (!s.world && !local) {
            s.position = toWorld.MultiplyPoint3x4(s.position);
            s.direction = toWorld.MultiplyVector(s.direction).normalized();
        }
        int i = _count++;
        _positions[i] = s.position;
        _velocities[i] = s.direction * _startSpeed;
        _ages[i] = 0;
        _lifetimes[i] = _startLifetime;
        _sizes[i] = _startSize;
        _colors[i] = color;
    }
}

void ParticleEffect::Reflect(Reflector& r) {
    auto nonNegative = [](float v) { return v >= 0; };
    Field(r, "playOnCreation", _playOnCreation);
    Field(r, "looping", _looping);
    Field(r, "duration", _duration, [](float v) { return v > 0; }, "a duration of more than 0");
    Field(r, "rateOverTime", _rateOverTime, nonNegative, "a rate of 0 or more");
    Field(r, "bursts", _bursts);
    Field(r, "startLifetime", _startLifetime, nonNegative, "a lifetime of 0 or more");
    Field(r, "startSpeed", _startSpeed);
    Field(r, "startSize", _startSize, nonNegative, "a size of 0 or more");
    Field(r, "startColor", _startColor, IsUnitColor, kUnitColorExpected);
    Field(r, "colorOverLifetime", _colorOverLifetime);
    Field(r, "gravityModifier", _gravityModifier);
    Field(r, "maxParticles", _maxParticles, [](int v) { return v >= 0 && v <= kMaxParticlesLimit; },
          "a particle count from 0 to 100000");
    Field(r, "simulationSpace", _simulationSpace);
    Field(r, "shape", _shape);
    Field(r, "material", _material);
}

}  // namespace Engine
