#!/usr/bin/env python3
"""Writes tests/app/scripts/novice_sweep.json: a new player's level 1 as an input script. After the
start button it holds fire and sweeps the view from side to side (30 degrees either way of the start
heading) over the road (20 degrees down) and, every other pair of sweeps, over the door (45 degrees
down), turning 90 degrees a second: it aims at nothing. Each sweep is one drag from the middle of a
1080x1920 screen, so the finger lifts for a frame between sweeps. The view turns 120 degrees per
screen width (the player's sensitivity over the screen's short side)."""
import json
import math
import pathlib

DEGREES_PER_PIXEL = 120 / 1080
TURN_SPEED = 90  # degrees a second
START_PITCH = 10  # degrees down at the battle's start
GRIP = [540, 1056]

entries = [{"at": 0.5, "click": "lobby-screen/StartButton"}]
t, yaw, pitch, leg = 2.0, 0.0, START_PITCH, 0
while t < 150:
    want_yaw = 30 if leg % 2 else -30
    want_pitch = 20 if leg % 4 < 2 else 45
    turn = max(abs(want_yaw - yaw), abs(want_pitch - pitch))
    frames = max(2, math.ceil(turn / TURN_SPEED * 60))
    # Screen y runs up: a drag down the screen turns the view down.
    drag = [round((want_yaw - yaw) / DEGREES_PER_PIXEL), round(-(want_pitch - pitch) / DEGREES_PER_PIXEL)]
    entries.append({"at": round(t, 3), "drag": drag, "from": GRIP, "frames": frames})
    t += (frames + 2) / 60
    yaw, pitch, leg = want_yaw, want_pitch, leg + 1
entries.append({"at": 150, "quit": True})
out = pathlib.Path(__file__).resolve().parent.parent / "tests/app/scripts/novice_sweep.json"
out.write_text("[\n" + ",\n".join(json.dumps(e) for e in entries) + "\n]\n")
