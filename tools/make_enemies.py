#!/usr/bin/env python3
"""Writes the enemy content: templates/enemies/*.json, their meshes, materials, animation clips and
controllers under assets/enemies/. Each body is one skinned mesh of primitive shapes on the bones of
its own skeleton, coloured per part; the clips are keyed by hand below and move those bones; run
again after changing a table here."""
from content_files import asset, write


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


# ---- clips shared by every one-character enemy: the bones have the same names in every skeleton
# ("Body/ArmL" is the bone ArmL of the skinned mesh on the object Body)
CLIPS = {
    "idle": {"type": "AnimationClip", "length": 1.2, "loop": True, "tracks": [
        track("Body/Torso", "LocalScale", [(0, [1, 1, 1]), (0.6, [1.03, 0.97, 1.03]), (1.2, [1, 1, 1])])]},
    "walk": {"type": "AnimationClip", "length": 0.6, "loop": True, "tracks": [
        track("Body/LegL", "LocalRotation", [(0, [30, 0, 0]), (0.3, [-30, 0, 0]), (0.6, [30, 0, 0])]),
        track("Body/LegR", "LocalRotation", [(0, [-30, 0, 0]), (0.3, [30, 0, 0]), (0.6, [-30, 0, 0])]),
        track("Body/ArmL", "LocalRotation", [(0, [-25, 0, 0]), (0.3, [25, 0, 0]), (0.6, [-25, 0, 0])]),
        track("Body/ArmR", "LocalRotation", [(0, [25, 0, 0]), (0.3, [-25, 0, 0]), (0.6, [25, 0, 0])])]},
    # The weapon arm is raised, then brought down on the door; the blow lands at 0.45 s.
    "attack": {"type": "AnimationClip", "length": 1.0, "loop": True, "tracks": [
        track("Body/ArmR", "LocalRotation", [(0, [0, 0, 0]), (0.3, [-150, 0, 0]), (0.45, [20, 0, 0]), (1.0, [0, 0, 0])]),
        track("Body/Torso", "LocalRotation", [(0, [0, 0, 0]), (0.3, [-10, 0, 0]), (0.45, [15, 0, 0]), (1.0, [0, 0, 0])])],
        "events": [{"time": 0.45, "method": "OnAnimAttack"}]},
    "die": {"type": "AnimationClip", "length": 0.6, "loop": False, "tracks": [
        track("", "LocalRotation", [(0, [0, 0, 0]), (0.6, [-85, 0, 0])])]},
}


def controller(attack_speed=1.0, walk_speed=1.0):
    c = "assets/enemies/clips/"
    return {
        "type": "AnimatorController",
        "parameters": [{"name": n, "type": "Bool"} for n in ("walk", "attack", "die")],
        "states": [
            {"name": "Idle", "clip": asset(c + "idle.json")},
            {"name": "Walk", "clip": asset(c + "walk.json"), "speed": walk_speed},
            {"name": "Attack", "clip": asset(c + "attack.json"), "speed": attack_speed},
            {"name": "Die", "clip": asset(c + "die.json"), "loop": False},
        ],
        "defaultState": "Idle",
        "transitions": [
            {"from": "", "to": "Die", "conditions": [{"parameter": "die"}]},
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "attack"}]},
            {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "attack"}]},
            {"from": "Attack", "to": "Idle", "conditions": [{"parameter": "attack", "value": False}]},
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "value": False}]},
        ],
    }


CROWN_CONTROLLER = {
    "type": "AnimatorController",
    "parameters": [{"name": n, "type": "Bool"} for n in ("walk", "attack", "die")],
    "states": [
        {"name": "Stomp", "clip": asset("assets/enemies/clips/stomp.json")},
        {"name": "Walk", "clip": asset("assets/enemies/clips/crown_walk.json")},
        {"name": "Die", "clip": asset("assets/enemies/clips/crown_die.json"), "loop": False},
    ],
    "defaultState": "Stomp",
    "transitions": [
        {"from": "", "to": "Die", "conditions": [{"parameter": "die"}]},
        {"from": "Stomp", "to": "Walk", "conditions": [{"parameter": "walk"}]},
        {"from": "Walk", "to": "Stomp", "conditions": [{"parameter": "walk", "value": False}]},
    ],
}


def mat(name):
    return asset("assets/enemies/materials/%s.json" % name)


# Part colours; the body's material is white, so these are the colours seen.
COLORS = {"goblin": "#5fae3a", "goblin_cloth": "#7a4f2a", "iron": "#8d939b", "ogre": "#a08262",
          "ogre_cloth": "#4a3b2c", "bomb": "#2b2b2b", "fuse": "#ff6a00", "imp": "#9b4fd1", "imp_dark": "#5b2a80",
          "gold": "#ffc83d", "knight": "#3f6fc6", "knight_skin": "#e0b48a",
          "warlord": "#7a1c1c", "warlord_skin": "#6b7f4e", "iron_dark": "#3a3d42", "horn": "#efe6cf", "cape": "#2a0f14",
          "harpy": "#3b8fa3", "harpy_wing": "#1f566b", "beak": "#f0b030",
          "robe": "#2e7d5b", "hood": "#1c4f3a", "shaman_skin": "#c9a27e", "staff": "#7a4f2a", "orb": "#7dff9a"}


def part(name, shape, pos, color, rot=None, parent=None):
    """A bone of the body's skeleton at pos (relative to its parent bone, else to the model) and the
    shape on it."""
    return {"name": name, "shape": shape, "position": pos, "color": color, "rotation": rot, "parent": parent}


def limb(name, pivot, length, width, color):
    # The bone sits at the joint, so the clips turn the limb about its shoulder or hip; the box hangs
    # below it.
    return part(name, {"shape": "Box", "size": [width, length, width], "center": [0, -length / 2, 0]}, pivot, color)


def write_mesh(name, parts):
    """One skinned mesh: a bone per part, in the order given (a parent before its children)."""
    names = [p["name"] for p in parts]
    bones, shapes = [], []
    for p in parts:
        bone = {"name": p["name"], "position": p["position"]}
        if p["parent"]:
            bone["parent"] = names.index(p["parent"])
        if p["rotation"]:
            bone["rotation"] = p["rotation"]
        bones.append(bone)
        shapes.append(dict(p["shape"], bone=p["name"], color=COLORS[p["color"]]))
    write("assets/enemies/meshes/%s.json" % name, {"type": "Mesh", "bones": bones, "parts": shapes})
    return asset("assets/enemies/meshes/%s.json" % name)


def health_bar(y, width=100):
    # One object that draws its dark back and red fill itself and turns to the camera. `width` is the
    # fill's width in centimetres; the back shows 2 cm around it.
    return {"id": "bar", "name": "HealthBar", "position": [0, y, 0],
            "components": [{"type": "FilledBar", "size": [(width + 4) / 100, 0.18], "border": 0.02,
                            "color": "#e53935", "backgroundColor": "#000000b0"},
                           {"type": "HealthBar_InstanceCanvas", "barImage": {"ref": "bar", "component": "FilledBar"}}]}


def part_positions(s):
    """Where each part of a body scaled by s sits in its character."""
    h, w = s["height"], s["width"]
    leg, body_h = h * 0.4, h * 0.42
    return {"Torso": [0, leg + body_h / 2, 0], "Head": [0, leg + body_h + s["head"] * 0.9, 0],
            "ArmL": [-w / 2 - s["arm"] / 2, leg + body_h * 0.95, 0], "ArmR": [w / 2 + s["arm"] / 2, leg + body_h * 0.95, 0],
            "LegL": [-w / 4, leg, 0], "LegR": [w / 4, leg, 0]}


def crown_clips(s):
    """A crown character moves its bones, not itself: the model places each character, and a track on
    the character's own transform would pull them all to one spot. At the door it stamps, and each
    stamp lands as a blow."""
    parts = part_positions(s)

    def moved(dy):
        return lambda p: [p[0], p[1] + dy, p[2]]

    up, down = moved(0.35), moved(-0.25)
    stomp = {"type": "AnimationClip", "length": 0.8, "loop": True,
             "tracks": [track("Body/" + n, "LocalPosition", [(0, p), (0.3, up(p)), (0.4, p), (0.8, p)])
                        for n, p in parts.items()],
             "events": [{"time": 0.4, "method": "OnAnimAttack"}]}
    walk = {"type": "AnimationClip", "length": 0.4, "loop": True, "tracks": [
        track("Body/Torso", "LocalRotation", [(0, [0, 0, 12]), (0.2, [0, 0, -12]), (0.4, [0, 0, 12])]),
        track("Body/Head", "LocalPosition", [(0, parts["Head"]), (0.2, up(parts["Head"])), (0.4, parts["Head"])])]}
    die = {"type": "AnimationClip", "length": 0.5, "loop": False,
           "tracks": [track("Body/" + n, "LocalPosition", [(0, p), (0.5, down(p))]) for n, p in parts.items()] +
                     [track("Body/Torso", "LocalRotation", [(0, [0, 0, 0]), (0.5, [0, 0, 80])])]}
    return {"stomp": stomp, "crown_walk": walk, "crown_die": die}


def character(s, mesh, model_id="model", name="Model", with_animator=True, root_ref="enemy"):
    """One body scaled by s, written as the mesh named `mesh`: the bones Torso, Head, two arms, two legs
    and the extras, all in one skinned mesh on the object Body (also the shatter surface)."""
    h = s["height"]
    w = s["width"]
    leg = h * 0.4
    body_h = h * 0.42
    parts = [
        part("Torso", {"shape": "Capsule", "radius": w / 2, "height": body_h + w, "segments": 10}, [0, leg + body_h / 2, 0],
             s["body"]),
        part("Head", {"shape": s.get("headShape", "Sphere"), "radius": s["head"], "size": [s["head"] * 2] * 3},
             [0, leg + body_h + s["head"] * 0.9, 0], s["skin"]),
        limb("ArmL", [-w / 2 - s["arm"] / 2, leg + body_h * 0.95, 0], body_h * 0.95, s["arm"], s["skin"]),
        limb("ArmR", [w / 2 + s["arm"] / 2, leg + body_h * 0.95, 0], body_h * 0.95, s["arm"], s["skin"]),
        limb("LegL", [-w / 4, leg, 0], leg, s["arm"] * 1.2, s["legs"]),
        limb("LegR", [w / 4, leg, 0], leg, s["arm"] * 1.2, s["legs"]),
    ]
    parts += s.get("hat", []) + s.get("extras", [])
    kids = [{"id": model_id + "-body", "name": "Body",
             "components": [{"type": "SkinnedMeshRenderer", "mesh": {"mesh": write_mesh(mesh, parts)}, "material": mat("body")}]}]
    comps = []
    if with_animator:
        comps = [{"type": "Animator", "controller": asset("assets/enemies/%s.controller.json" % s["controller"])},
                 {"type": "CharacterAnimEventRouter", "_rootObject": {"ref": root_ref}}]
    return {"id": model_id, "name": name, "components": comps, "children": kids}


def enemy(name, s, model, extra_components=(), extra_children=(), flyer=None):
    """An enemy template. A flyer has no navigation agent: its AI (the dict `flyer`) moves it."""
    h = s["height"]
    radius = max(s["width"] * 0.75, 0.35)
    components = [
        {"type": "SharedObject"},
        {"type": "Enemy",
         "_characterIconsListTemplate": {"template": "templates/battlefield/icons_list.json"},
         "_characterIconsListY": h + 0.75 + s.get("barLift", 0),
         "_useHealthBarBehaviour": True,
         "_healthBarBehaviour": {"_healthBar": {"ref": "bar", "component": "HealthBar_InstanceCanvas"}},
         "_aiBehaviour": {"type": "CastleAttackerAiBehaviour"},
         "_navAgent": {"ref": "enemy", "component": "NavAgent"},
         "_health": {"_max": s["health"], "_current": s["health"]},
         "_damage": s["damage"],
         "_attackDistance": s["attackDistance"],
         "_needDieNearCastle": s.get("dieAtDoor", False),
         "_labelTemplate": {"template": "templates/battlefield/hit_label.json"},
         "_useHitLabel": True},
        {"type": "NavAgent", "speed": s["speed"], "acceleration": 12, "angularSpeed": 360, "radius": radius,
         "height": h},
        {"type": "CapsuleCollider", "radius": radius, "height": h, "center": [0, h / 2, 0]},
    ]
    if flyer is not None:
        enemy_component = components[1]
        enemy_component["_aiBehaviour"] = dict({"type": "FlyerAiBehaviour"}, **flyer)
        del enemy_component["_navAgent"]
        components = [c for c in components if c["type"] != "NavAgent"]
    components += list(extra_components)
    doc = {"objects": [{"id": "enemy", "name": name, "components": components,
                        "children": [model, health_bar(h + 0.35 + s.get("barLift", 0), s.get("barWidth", 100))] + list(extra_children)}]}
    write("templates/enemies/%s.json" % name.lower(), doc)


IMP = {"height": 0.9, "width": 0.34, "head": 0.17, "arm": 0.09, "body": "imp_dark", "skin": "imp", "legs": "imp_dark",
       "controller": "crown", "health": 70, "damage": 3, "speed": 3.2, "attackDistance": 3.5, "barWidth": 140}


def one_character_model(m):
    """The model of an enemy that is one animated character: its body hands the shatters their mesh."""
    m["components"].insert(0, {"type": "DefaultEnemyModel", "_animator": {"ref": "model", "component": "Animator"},
                               "_dieMaterial": mat("dead"),
                               "_meshRenderer": {"ref": "model-body", "component": "SkinnedMeshRenderer"}})
    return m


def burst(name, color, count, speed, size, lifetime, radius, material, gravity=0.0, position=(0, 1, 0)):
    """A particle burst played by its owner's code (not on creation)."""
    return {"id": name.lower(), "name": name, "position": list(position), "components": [{
        "type": "ParticleEffect", "playOnCreation": False, "looping": False, "duration": 0.4, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": count}], "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
        "startColor": color, "colorOverLifetime": {"keys": [{"time": 0, "color": [1, 1, 1, 1]},
                                                            {"time": 1, "color": [1, 1, 1, 0]}]},
        "gravityModifier": gravity, "maxParticles": count * 2, "simulationSpace": "World",
        "shape": {"type": "Sphere", "radius": radius, "emitFrom": "Surface"},
        "material": asset(material)}]}


# The harpy's wings beat on every clip; it dives at the wall to strike, the blow landing at 0.35 s.
HARPY_CLIPS = {
    "harpy_flap": {"type": "AnimationClip", "length": 0.5, "loop": True, "tracks": [
        track("Body/WingL", "LocalRotation", [(0, [0, 0, 35]), (0.25, [0, 0, -30]), (0.5, [0, 0, 35])]),
        track("Body/WingR", "LocalRotation", [(0, [0, 0, -35]), (0.25, [0, 0, 30]), (0.5, [0, 0, -35])]),
        track("Body/Torso", "LocalPosition", [(0, [0, 0.55, 0]), (0.25, [0, 0.65, 0]), (0.5, [0, 0.55, 0])])]},
    "harpy_dive": {"type": "AnimationClip", "length": 0.8, "loop": True, "tracks": [
        track("Body/WingL", "LocalRotation", [(0, [0, 0, 50]), (0.35, [0, 0, -40]), (0.8, [0, 0, 50])]),
        track("Body/WingR", "LocalRotation", [(0, [0, 0, -50]), (0.35, [0, 0, 40]), (0.8, [0, 0, -50])]),
        track("Body/Torso", "LocalRotation", [(0, [-20, 0, 0]), (0.35, [40, 0, 0]), (0.8, [-20, 0, 0])])],
        "events": [{"time": 0.35, "method": "OnAnimAttack"}]},
    "harpy_die": {"type": "AnimationClip", "length": 0.6, "loop": False, "tracks": [
        track("", "LocalRotation", [(0, [0, 0, 0]), (0.6, [0, 0, 120])])]},
}


def harpy_controller():
    c = "assets/enemies/clips/"
    return {
        "type": "AnimatorController",
        "parameters": [{"name": n, "type": "Bool"} for n in ("walk", "attack", "die")],
        "states": [
            {"name": "Flap", "clip": asset(c + "harpy_flap.json")},
            {"name": "Dive", "clip": asset(c + "harpy_dive.json")},
            {"name": "Die", "clip": asset(c + "harpy_die.json"), "loop": False},
        ],
        "defaultState": "Flap",
        "transitions": [
            {"from": "", "to": "Die", "conditions": [{"parameter": "die"}]},
            {"from": "Flap", "to": "Dive", "conditions": [{"parameter": "attack"}]},
            {"from": "Dive", "to": "Flap", "conditions": [{"parameter": "attack", "value": False}]},
        ],
    }


def harpy_model():
    """Wide wings on a small body, no legs to speak of: a silhouette nothing on the road has."""
    parts = [
        part("Torso", {"shape": "Capsule", "radius": 0.26, "height": 0.8, "segments": 10}, [0, 0.55, 0], "harpy",
             rot=[70, 0, 0]),
        part("Head", {"shape": "Sphere", "radius": 0.2}, [0, 0.85, 0.35], "harpy"),
        part("Beak", {"shape": "Cone", "radius": 0.08, "height": 0.28}, [0, 0.82, 0.6], "beak", rot=[90, 0, 0]),
        part("WingL", {"shape": "Box", "size": [1.3, 0.06, 0.55], "center": [-0.65, 0, 0]}, [-0.2, 0.65, 0], "harpy_wing"),
        part("WingR", {"shape": "Box", "size": [1.3, 0.06, 0.55], "center": [0.65, 0, 0]}, [0.2, 0.65, 0], "harpy_wing"),
        part("Tail", {"shape": "Cone", "radius": 0.2, "height": 0.5}, [0, 0.5, -0.45], "harpy_wing", rot=[-100, 0, 0]),
        part("TalonL", {"shape": "Cone", "radius": 0.05, "height": 0.25}, [-0.1, 0.25, 0], "beak", rot=[180, 0, 0]),
        part("TalonR", {"shape": "Cone", "radius": 0.05, "height": 0.25}, [0.1, 0.25, 0], "beak", rot=[180, 0, 0]),
    ]
    kids = [{"id": "model-body", "name": "Body",
             "components": [{"type": "SkinnedMeshRenderer", "mesh": {"mesh": write_mesh("harpy", parts)}, "material": mat("body")}]}]
    comps = [{"type": "Animator", "controller": asset("assets/enemies/harpy.controller.json")},
             {"type": "CharacterAnimEventRouter", "_rootObject": {"ref": "enemy"}}]
    return one_character_model({"id": "model", "name": "Model", "components": comps, "children": kids})


def main():
    for n, c in CLIPS.items():
        write("assets/enemies/clips/%s.json" % n, c)
    for n, c in crown_clips(IMP).items():
        write("assets/enemies/clips/%s.json" % n, c)
    write("assets/enemies/default.controller.json", controller())
    write("assets/enemies/brute.controller.json", controller(attack_speed=0.55, walk_speed=0.6))
    write("assets/enemies/runner.controller.json", controller(attack_speed=1.0, walk_speed=1.7))
    write("assets/enemies/crown.controller.json", CROWN_CONTROLLER)
    write("assets/enemies/warlord.controller.json", controller(attack_speed=0.5, walk_speed=0.5))
    for n, c in HARPY_CLIPS.items():
        write("assets/enemies/clips/%s.json" % n, c)
    write("assets/enemies/harpy.controller.json", harpy_controller())
    write("assets/enemies/materials/body.json", {"type": "Material", "color": "#ffffff"})
    # A dying body turns grey all over, whatever the colours of its parts.
    write("assets/enemies/materials/dead.json", {"type": "Material", "color": "#3b3b3b", "ignoreVertexColors": True})

    # Fast and weak: small, green, quick feet, light blows.
    runner = {"height": 1.2, "width": 0.42, "head": 0.2, "arm": 0.12, "body": "goblin_cloth", "skin": "goblin",
              "legs": "goblin_cloth", "controller": "runner", "health": 20, "damage": 1, "speed": 4.8,
              "attackDistance": 3.5, "barWidth": 80,
              "extras": [part("EarL", {"shape": "Cone", "radius": 0.07, "height": 0.3}, [-0.2, 1.0, 0], "goblin",
                              rot=[0, 0, 70]),
                         part("EarR", {"shape": "Cone", "radius": 0.07, "height": 0.3}, [0.2, 1.0, 0], "goblin",
                              rot=[0, 0, -70])]}
    m = one_character_model(character(runner, "runner"))
    enemy("Runner", runner, m)

    # Slow and armoured: big, iron helmet and shoulder plates, a heavy blow.
    brute = {"height": 2.6, "width": 1.0, "head": 0.32, "arm": 0.34, "body": "ogre_cloth", "skin": "ogre",
             "legs": "ogre_cloth", "controller": "brute", "health": 160, "damage": 12, "speed": 1.6,
             "attackDistance": 4.0, "barWidth": 160, "headShape": "Box",
             "extras": [part("Helmet", {"shape": "Cone", "radius": 0.42, "height": 0.5}, [0, 2.55, 0], "iron"),
                        part("PlateL", {"shape": "Box", "size": [0.5, 0.2, 0.6]}, [-0.62, 2.05, 0], "iron"),
                        part("PlateR", {"shape": "Box", "size": [0.5, 0.2, 0.6]}, [0.62, 2.05, 0], "iron")]}
    m = one_character_model(character(brute, "brute"))
    enemy("Brute", brute, m)

    # Dies at the door dealing its damage once: a round black bomb body with a burning fuse.
    bomber = {"height": 1.3, "width": 0.8, "head": 0.16, "arm": 0.1, "body": "bomb", "skin": "goblin",
              "legs": "goblin_cloth", "controller": "default", "health": 30, "damage": 15, "speed": 2.8,
              "attackDistance": 3.5, "dieAtDoor": True,
              "extras": [part("Fuse", {"shape": "Cylinder", "radius": 0.05, "height": 0.35}, [0.2, 1.45, 0],
                              "fuse", rot=[0, 0, -30])]}
    m = one_character_model(character(bomber, "bomber"))
    enemy("Bomber", bomber, m)

    # A medium all-rounder in blue with a shield.
    knight = {"height": 1.8, "width": 0.55, "head": 0.22, "arm": 0.16, "body": "knight", "skin": "knight_skin",
              "legs": "iron", "controller": "default", "health": 60, "damage": 3, "speed": 2.6,
              "attackDistance": 3.5,
              "extras": [part("Shield", {"shape": "Box", "size": [0.6, 0.8, 0.1]}, [-0.45, 1.0, 0.25], "iron")]}
    m = one_character_model(character(knight, "knight"))
    enemy("Knight", knight, m)

    # A crown group: three purple imps, the middle one crowned, under one model; they stamp at the door.
    imp = IMP
    imps = []
    for i, x in enumerate([-0.55, 0, 0.55]):
        s = dict(imp)
        if i == 1:  # a bone below the head, so that it moves with it
            s["hat"] = [part("Crown", {"shape": "Cylinder", "radius": 0.14, "height": 0.14}, [0, 0.17, 0], "gold",
                             parent="Head")]
        c = character(s, "imp_crowned" if i == 1 else "imp", model_id="imp%d" % i, name="Imp%d" % i)
        c["position"] = [x, 0, -0.25 if i != 1 else 0.2]
        imps.append(c)
    model = {"id": "model", "name": "Model",
             "components": [{"type": "CrownEnemyModel", "_dieMaterial": mat("dead")}], "children": imps}
    crown = dict(imp, width=1.3, height=1.1)
    enemy("ImpCrown", crown, model)

    # The boss: twice a brute's height, horned, caped, a great axe in its right hand. At half health
    # it rages (faster, a red burst) and calls three runners around itself, and three more every 15 s.
    warlord = {"height": 3.6, "width": 1.1, "head": 0.4, "arm": 0.44, "barLift": 0.7, "body": "warlord", "skin": "warlord_skin",
               "legs": "iron_dark", "controller": "warlord", "health": 700, "damage": 6, "speed": 1.4,
               "attackDistance": 4.5, "barWidth": 240, "headShape": "Box",
               "extras": [part("HornL", {"shape": "Cone", "radius": 0.2, "height": 1.0}, [-0.55, 0.35, 0], "horn",
                               rot=[0, 0, 55], parent="Head"),
                          part("HornR", {"shape": "Cone", "radius": 0.2, "height": 1.0}, [0.55, 0.35, 0], "horn",
                               rot=[0, 0, -55], parent="Head"),
                          part("PauldronL", {"shape": "Sphere", "radius": 0.42}, [-0.78, 2.9, 0], "iron_dark"),
                          part("PauldronR", {"shape": "Sphere", "radius": 0.42}, [0.78, 2.9, 0], "iron_dark"),
                          part("Cape", {"shape": "Box", "size": [1.5, 2.0, 0.08]}, [0, 2.1, -0.62], "cape"),
                          part("Haft", {"shape": "Cylinder", "radius": 0.07, "height": 2.2}, [0, -1.3, 0.35], "staff",
                               rot=[90, 0, 0], parent="ArmR"),
                          part("Blade", {"shape": "Box", "size": [0.12, 0.9, 0.8]}, [0, -1.3, 1.35], "iron",
                               parent="ArmR")]}
    m = one_character_model(character(warlord, "warlord"))
    rage = burst("Rage", [1, 0.25, 0.1, 1], 80, 6, 0.35, 0.9, 1.2, "assets/fx/fire.json", gravity=-0.2, position=(0, 2, 0))
    enemy("Warlord", warlord, m, extra_children=[rage], extra_components=[
        {"type": "BossEnemy", "_title": "WARLORD", "_phaseTwoAt": 0.5, "_phaseTwoSpeed": 1.5,
         "_summonTemplate": {"template": "templates/enemies/runner.json"}, "_summonCount": 3, "_summonInterval": 15,
         "_rageFx": {"ref": "rage", "component": "ParticleEffect"}}])

    # Flies over the field to the wall: wide wings, hovers low enough at the wall for ground blasts.
    harpy = {"height": 1.1, "width": 0.8, "health": 36, "damage": 2, "speed": 0, "attackDistance": 3.0,
             "barWidth": 90}
    enemy("Harpy", harpy, harpy_model(), flyer={"_speed": 4.2, "_cruiseHeight": 2.0, "_hoverHeight": 1.2, "_weave": 2.5})

    # Heals the enemies around it: a hooded green robe and a tall staff with a glowing orb.
    shaman = {"height": 1.7, "width": 0.5, "head": 0.2, "arm": 0.13, "body": "robe", "skin": "shaman_skin",
              "legs": "robe", "controller": "default", "health": 55, "damage": 2, "speed": 2.3,
              "attackDistance": 3.5, "barLift": 0.45,  # above the staff's orb
              "extras": [part("Hood", {"shape": "Cone", "radius": 0.26, "height": 0.45}, [0, 0.2, 0], "hood",
                              parent="Head"),
                         part("Robe", {"shape": "Cone", "radius": 0.5, "height": 1.0}, [0, 0.5, 0], "robe"),
                         part("Staff", {"shape": "Cylinder", "radius": 0.05, "height": 2.0}, [0, -0.2, 0.2], "staff",
                              parent="ArmL"),
                         part("Orb", {"shape": "Sphere", "radius": 0.16}, [0, 0.85, 0.2], "orb", parent="ArmL")]}
    m = one_character_model(character(shaman, "shaman"))
    pulse = burst("Pulse", [0.45, 1, 0.55, 1], 40, 5, 0.25, 0.7, 0.6, "assets/fx/heal.json", gravity=-0.1,
                  position=(0, 0.8, 0))
    enemy("Shaman", shaman, m, extra_children=[pulse], extra_components=[
        {"type": "HealAura", "_radius": 6, "_amount": 12, "_period": 2.5,
         "_pulseFx": {"ref": "pulse", "component": "ParticleEffect"}}])


if __name__ == "__main__":
    main()
