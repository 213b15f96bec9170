#!/usr/bin/env python3
"""Writes the weapon content of the four elements: templates/weapons/*.json (one per element level),
the shots and effect objects they create under templates/projectiles/, and the element assets'
template lists. Each element uses its own kinds of weapon, and each level of it is bigger, brighter
and hits harder than the one before. Run again after changing a table here."""
import json
import os

from content_files import ROOT, asset, write


def template(rel):
    return {"template": rel}


def material(element, level):
    return asset(f"assets/player/materials/{element}_{level}.json")


def fade():
    return {"keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]}


def particles(color, mat, **settings):
    fx = {"type": "ParticleEffect", "playOnCreation": False, "looping": False, "duration": 0.05, "rateOverTime": 0,
          "startLifetime": 0.6, "startSpeed": 4, "startSize": 0.2, "startColor": color, "colorOverLifetime": fade(),
          "gravityModifier": 0, "maxParticles": 64, "simulationSpace": "World",
          "shape": {"type": "Sphere", "radius": 0.2}, "material": mat}
    fx.update(settings)
    return fx


def burst(count, time=0):
    return [{"time": time, "count": count}]


# Colours per element and level: each level brighter and hotter than the one before.
COLORS = {
    "fire": ["#ff8c3a", "#ffb13d", "#fff08a"],
    "ice": ["#bfe8ff", "#d6f3ff", "#ffffff"],
    "lightning": ["#fff08a", "#fff6b8", "#ffffff"],
    "earth": ["#9c7b52", "#b58c5a", "#d8b07a"],
}
FX = {"fire": "assets/fx/fire.json", "ice": "assets/fx/ice.json", "lightning": "assets/fx/lightning.json",
      "earth": "assets/fx/earth.json", "ember": "assets/fx/ember.json", "smoke": "assets/fx/smoke.json",
      "shard": "assets/fx/ice_shard.json"}


def remote(name, effect, damage, cooldown, trigger, rotate, sound):
    return {"objects": [{"name": name, "components": [
        {"type": "SharedObject"},
        {"type": "RemoteWeapon", "_projectile": template(effect), "_damage": damage, "_cooldownDuration": cooldown,
         "_rayMask": ["Default"], "_rotateSetMethod": rotate, "_fireTrigger": trigger, "_shotSound": sound}]}]}


# ---- guns: a ball with a trail, its impact played by the effects service under its own name

def gun(element, level, damage, clip, cooldown, rate, radius, trail_rate, trail_size):
    shot = f"templates/projectiles/{element}_{level}.json"
    write(f"templates/weapons/{element}_gun_{level}.json", {"objects": [{
        "id": "gun", "name": f"{element.capitalize()}Gun{level}",
        "components": [{"type": "SharedObject"},
                       {"type": "GunWeapon", "_projectileTemplate": template(shot), "_point": {"ref": "muzzle"},
                        "_damage": damage, "_forceMultiplier": 0.5,
                        "_weaponData": {"clipCooldown": cooldown, "clipCapacity": clip, "rateOfFire": rate},
                        "_shotSound": f"shot-{element}-gun"}],
        "children": [{"id": "muzzle", "name": "Muzzle", "position": [0, -0.15, 0.6]}]}]})
    color = COLORS[element][level - 1]
    write(shot, {"objects": [{"name": f"{element.capitalize()}Projectile{level}", "components": [
        {"type": "SharedObject"},
        {"type": "Projectile", "_layerMask": ["Default"], "_needRotationUpdate": True,
         "_impactFxName": f"{element}-impact", "_lifetime": 6, "_needDestroyOnCollision": True,
         "_raycastMethod": "Linecast", "_damage": damage, "_impactSound": f"impact-{element}-gun"},
        {"type": "MeshRenderer", "mesh": {"shape": "Sphere", "radius": radius, "segments": 12},
         "material": material(element, level)}],
        "children": [{"name": "Trail", "components": [particles(
            color, asset(FX[element]), playOnCreation=True, looping=True, duration=1, rateOverTime=trail_rate,
            startLifetime=0.3, startSpeed=0.2, startSize=trail_size, shape={"type": "Sphere", "radius": radius / 2})]}]}]})


# ---- meteor: the root sits on the target point; the rock falls in from its start offset

def meteor(element, level, damage, cooldown, radius, rock, height, impact_count, extra_rings):
    path = f"templates/projectiles/{element}_meteor_{level}.json"
    color = COLORS[element][level - 1]
    trail_fx = FX["ember"] if element == "fire" else FX["smoke"]
    impact = particles(color, asset(FX[element]), duration=0.1, bursts=burst(impact_count), startLifetime=0.9,
                       startSpeed=3 + 2 * radius, startSize=0.25 + 0.1 * level, gravityModifier=0.6 if element == "earth" else -0.1,
                       maxParticles=impact_count, shape={"type": "Sphere", "radius": radius * 0.3})
    children = [
        {"id": "rock", "name": "Meteor", "position": [0, height, -0.4 * height], "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "Sphere", "radius": rock, "segments": 14},
             "material": material(element, level)}],
         "children": [{"name": "Trail", "components": [particles(
             color, asset(trail_fx), playOnCreation=True, looping=True, duration=1, rateOverTime=40 + 30 * level,
             startLifetime=0.5 + 0.15 * level, startSpeed=0.5, startSize=rock * 1.2, maxParticles=160,
             shape={"type": "Sphere", "radius": rock * 0.7})]}]},
        {"id": "impact", "name": "Impact", "components": [impact]},
        # A marker on the ground shows where it will land while it falls.
        {"name": "Marker", "rotation": [-90, 0, 0], "components": [particles(
            color, asset(FX[element]), playOnCreation=True, duration=1.0, rateOverTime=150, startLifetime=0.35,
            startSpeed=0.3, startSize=0.3, maxParticles=80, simulationSpace="Local",
            shape={"type": "Cone", "radius": radius, "angle": 80, "emitFrom": "Surface"})]}]
    # Stronger levels add rings that burst at the moment of the impact (one second into their cycle).
    for i in range(extra_rings):
        children.append({"name": f"Ring{i + 1}", "rotation": [-90, 0, 0], "components": [particles(
            COLORS[element][min(2, level - 1 + i)], asset(FX["smoke" if element == "earth" else element]),
            playOnCreation=True, duration=1.5, bursts=burst(40 + 20 * i, 1.0), startLifetime=0.7,
            startSpeed=4 + 3 * i + radius, startSize=0.3, maxParticles=80 + 40 * i,
            shape={"type": "Cone", "radius": 0.3, "angle": 88, "emitFrom": "Surface"})]})
    write(path, {"objects": [{"name": f"{element.capitalize()}Meteor{level}", "components": [
        {"type": "MeteorProjectile", "_meteor": {"ref": "rock"}, "_impactFx": {"ref": "impact", "component": "ParticleEffect"},
         "_layerMask": ["Default"], "_radius": radius, "_damage": damage, "_impactSound": f"impact-{element}-meteor"}],
        "children": children}]})
    write(f"templates/weapons/{element}_meteor_{level}.json",
          remote(f"{element.capitalize()}Meteor{level}", path, damage, cooldown, "MouseUp", "Identity",
                 f"shot-{element}-meteor"))


# ---- splash: one damage pass on its first frame, shards thrown up over its radius

def splash(element, level, damage, cooldown, radius, count, extra):
    path = f"templates/projectiles/{element}_splash_{level}.json"
    color = COLORS[element][level - 1]
    children = [{"id": "fx", "name": "Burst", "rotation": [-90, 0, 0], "components": [particles(
        color, asset(FX["shard"]), duration=0.1, bursts=burst(count), startLifetime=1.0, startSpeed=5 + radius,
        startSize=0.22 + 0.08 * level, gravityModifier=1.2, maxParticles=count,
        shape={"type": "Cone", "radius": radius * 0.6, "angle": 35})]}]
    children.append({"name": "Frost", "rotation": [-90, 0, 0], "components": [particles(
        COLORS[element][2], asset(FX[element]), playOnCreation=True, duration=0.1, bursts=burst(30 + 30 * level),
        startLifetime=1.4, startSpeed=1.5, startSize=0.5 + 0.2 * level, maxParticles=120, gravityModifier=0,
        shape={"type": "Cone", "radius": radius, "angle": 85, "emitFrom": "Surface"})]})
    for i in range(extra):
        children.append({"name": f"Spike{i + 1}", "rotation": [-90, 0, 0], "components": [particles(
            "#ffffff", asset(FX["shard"]), playOnCreation=True, duration=0.1, bursts=burst(40), startLifetime=0.6,
            startSpeed=10, startSize=0.35, maxParticles=40, gravityModifier=2,
            shape={"type": "Cone", "radius": 0.4, "angle": 12})]})
    write(path, {"objects": [{"name": f"{element.capitalize()}Splash{level}", "components": [
        {"type": "SplashDamageArea", "_fx": {"ref": "fx", "component": "ParticleEffect"}, "_layerMask": ["Default"],
         "_lifetime": 2, "_radius": radius, "_damage": damage, "_impactSound": f"impact-{element}-splash"}],
        "children": children}]})
    write(f"templates/weapons/{element}_splash_{level}.json",
          remote(f"{element.capitalize()}Splash{level}", path, damage, cooldown, "MouseUp", "Identity",
                 f"shot-{element}-splash"))


# ---- spray: a stream of particles from the hand while a damage ray works along the spray

def spray(element, level, damage, period, fire, cooldown, speed):
    color = COLORS[element][level - 1]
    write(f"templates/weapons/{element}_spray_{level}.json", {"objects": [{
        "name": f"{element.capitalize()}Spray{level}",
        "components": [{"type": "SharedObject"},
                       {"type": "SprayWeapon", "_fx": {"ref": "stream", "component": "ParticleEffect"}, "_damage": damage,
                        "_cooldownDuration": cooldown, "_fireDuration": fire, "_shotPeroid": period,
                        "_raycastMask": ["Default"], "_alingSprayDirectionSpeed": speed,
                        "_shotSound": f"shot-{element}-spray", "_impactSound": f"impact-{element}-spray"}],
        "children": [{"id": "stream", "name": "Stream", "position": [0.2, -0.25, 1.2], "components": [particles(
            color, asset(FX["shard"]), looping=True, duration=1, rateOverTime=70 + 30 * level, startLifetime=0.9,
            startSpeed=22, startSize=0.05 + 0.02 * level, gravityModifier=0.3, maxParticles=200,
            shape={"type": "Cone", "radius": 0.05, "angle": 5 + level})]}]}]})


# ---- wave: a box sweeps away from the player; bolts along its lane light up as it passes

def wave(element, level, damage, cooldown, offset, length, bolts):
    path = f"templates/projectiles/{element}_wave_{level}.json"
    color = COLORS[element][level - 1]
    holders = []
    for i in range(bolts):
        z = offset + (i + 0.5) * length / bolts
        at = max(0.0, (z - offset) / 15.0)  # the sweep moves 1.5 units per 0.1 s
        holders.append({"name": f"Bolt{i + 1}", "position": [0, 0, round(z, 3)], "children": [
            {"name": "Flash", "rotation": [-90, 0, 0], "components": [particles(
                color, asset(FX[element]), duration=at + 0.2, bursts=burst(30 + 12 * level, round(at, 3)),
                startLifetime=0.3, startSpeed=10 + 3 * level, startSize=0.3 + 0.1 * level, maxParticles=80,
                shape={"type": "Cone", "radius": 0.6, "angle": 6})]}]})
    write(path, {"objects": [{"id": "wave", "name": f"{element.capitalize()}Wave{level}", "components": [
        {"type": "SharedObject"},
        {"type": "WaveDamageArea", "_fxBehaviour": {"type": "LightingFxBehaviour", "_fxParent": {"ref": "bolts"}},
         "_damage": damage, "_blowMask": ["Default"], "_blowLength": length, "_blowOffset": offset, "_lifetime": 1.5,
         "_collisionStepDuration": 0.1, "_playInStart": True, "_impactSound": f"impact-{element}-wave"}],
        "children": [{"id": "bolts", "name": "Bolts", "children": holders}]}]})
    write(f"templates/weapons/{element}_wave_{level}.json",
          remote(f"{element.capitalize()}Wave{level}", path, damage, cooldown, "MousePress", "DirectionFromCamera",
                 f"shot-{element}-wave"))


# Level 1 of every element clears the first level; each further level hits harder and wider.
gun("fire", 1, damage=24, clip=12, cooldown=0.8, rate=0.25, radius=0.18, trail_rate=30, trail_size=0.22)
meteor("fire", 2, damage=30, cooldown=1.1, radius=2.6, rock=0.55, height=9, impact_count=70, extra_rings=1)
meteor("fire", 3, damage=48, cooldown=0.9, radius=3.4, rock=0.85, height=10, impact_count=110, extra_rings=2)

spray("ice", 1, damage=14, period=0.2, fire=3, cooldown=1, speed=120)
splash("ice", 2, damage=26, cooldown=1.0, radius=2.6, count=60, extra=0)
splash("ice", 3, damage=42, cooldown=0.8, radius=3.4, count=100, extra=2)

wave("lightning", 1, damage=14, cooldown=0.9, offset=-4, length=9, bolts=4)
wave("lightning", 2, damage=22, cooldown=0.8, offset=-5, length=12, bolts=6)
wave("lightning", 3, damage=32, cooldown=0.7, offset=-6, length=15, bolts=8)

gun("earth", 1, damage=30, clip=6, cooldown=1.2, rate=0.45, radius=0.3, trail_rate=24, trail_size=0.3)
meteor("earth", 2, damage=34, cooldown=1.3, radius=2.4, rock=0.7, height=8, impact_count=60, extra_rings=1)
meteor("earth", 3, damage=54, cooldown=1.1, radius=3.2, rock=1.0, height=9, impact_count=100, extra_rings=2)

WEAPONS = {
    "fire": ["fire_gun_1", "fire_meteor_2", "fire_meteor_3"],
    "ice": ["ice_spray_1", "ice_splash_2", "ice_splash_3"],
    "lightning": ["lightning_wave_1", "lightning_wave_2", "lightning_wave_3"],
    "earth": ["earth_gun_1", "earth_meteor_2", "earth_meteor_3"],
}
for element, names in WEAPONS.items():
    rel = f"assets/skills/{element}.json"
    with open(os.path.join(ROOT, rel)) as f:
        skill = json.load(f)
    skill["playerWeaponTemplates"] = [template(f"templates/weapons/{n}.json") for n in names]
    write(rel, skill)
