#!/usr/bin/env python3
"""Writes the action demo's objects and rooms (examples/actions) as project
JSON: every event is made of actions, none of code. Run from the
repository's root: python3 examples/tools/make_action_demo.py
"""
import json, os
D = 'examples/actions'
def A(fn, *args, **kw):
    a = {"function": fn, "arguments": [str(x) for x in args]}
    for k, v in kw.items():
        a[k] = v
    return a
def Q(fn, *args, **kw):
    return A(fn, *args, is_question=True, **kw)
def R(fn, *args, **kw):
    return A(fn, *args, may_be_relative=True, relative=True, **kw)
BEGIN, END, ELSE, EXIT = {"kind": 1}, {"kind": 2}, {"kind": 3}, {"kind": 4}
def SETVAR(name, value, relative=False):
    a = {"kind": 6, "execution_type": 2, "arguments": [name, str(value)], "argument_count": 2, "argument_kinds": [1, 0]}
    if relative:
        a.update(may_be_relative=True, relative=True)
    return a
def ev(type_, actions, number=None):
    e = {"type": type_}
    if number is not None:
        e["number"] = number
    e["actions"] = actions
    return e
def obj(i, name, events, **kw):
    o = dict(kw)
    o["events"] = events
    with open(os.path.join(D, 'objects', f'{i}_{name}.json'), 'w') as f:
        json.dump(o, f, indent=1)

# The title: the caption, the rules, and after a few seconds (or space) the play room.
obj(0, 'obj_title', [
    ev('create', [A('action_set_score', 0), A('action_set_life', 3), A('action_set_health', 100),
                  A('action_set_caption', 0, "''", 0, "''", 0, "''"), A('action_set_alarm', 0, 90)]),
    ev('alarm', [A('action_another_room', 'rm_play', 0)], 0),
    ev('keypress', [A('action_another_room', 'rm_play', 0)], 32),
    ev('draw', [A('action_draw_gradient_vert', 0, 0, 640, 480, 8388608, 0),
                A('action_font', 'fnt_hud', 1), A('action_color', 'c_yellow'),
                A('action_draw_text_transformed', "'ACTION DEMO'", 320, 150, 3, 3, 0),
                A('action_color', 'c_white'),
                A('action_draw_text', "'Gems score, enemies hurt. Arrows move, F5 saves, F6 loads.'", 320, 260),
                A('action_draw_text', "'Press space'", 320, 300),
                A('action_draw_sprite', 'spr_gem', 320, 360, -1)]),
])

# The player: arrows, or wandering on its own until a key is used.
def key(number, h, v):
    return ev('keyboard', [SETVAR('manual', 1), A('action_set_hspeed', h), A('action_set_vspeed', v)], number)
obj(1, 'obj_player', [
    ev('create', [SETVAR('manual', 0), A('action_set_alarm', 0, 1), A('action_set_caption', 1, "'Score: '", 1, "'Lives: '", 1, "'Health: '")]),
    ev('alarm', [Q('action_if_variable', 'manual', 0, 0), BEGIN,
                 A('action_move', "'111101111'", 3), A('action_set_alarm', 0, 30), END], 0),
    key(37, -4, 0), key(39, 4, 0), key(38, 0, -4), key(40, 0, 4),
    ev('keyboard', [Q('action_if_variable', 'manual', 1, 0), A('action_set_motion', 0, 0)], 0),
    ev('step', [A('action_wrap', 2), Q('action_if_aligned', 2, 2, **{"not": True}), A('action_sprite_set', 'spr_player', -1, 0.2)]),
    ev('collision', [A('action_kill_object', apply_to='other'), R('action_set_score', 10),
                     A('action_sound', 'snd_gem', 0),
                     A('action_create_object_random', 'obj_gem', 'obj_gem', 'obj_enemy', 'obj_gem', 'random(600) + 20', 'random(440) + 20')], 'obj_gem'),
    ev('collision', [R('action_set_health', -2), Q('action_if_sound', 'snd_hit', **{"not": True}), A('action_sound', 'snd_hit', 0),
                     A('action_bounce', 0, 1)], 'obj_enemy'),
    ev('other', [R('action_set_life', -1), A('action_set_health', 100), A('action_move_start')], 9),
    ev('other', [A('action_another_room', 'rm_title', 0)], 6),
])

obj(2, 'obj_gem', [
    ev('create', [A('action_sprite_set', 'spr_gem', 0, 0.25)]),
], sprite='spr_gem')

obj(3, 'obj_enemy', [
    ev('create', [A('action_move', "'101000101'", 2)]),
    ev('step', [Q('action_if_collision', 'hspeed', 0, 1, may_be_relative=True, relative=True), A('action_reverse_xdir'),
                Q('action_if_empty', 0, 'vspeed', 1, **{"not": True}, may_be_relative=True, relative=True), A('action_reverse_ydir')]),
    ev('other', [A('action_wrap', 2)], 0),
], sprite='spr_enemy', depth=-5)

# The heads-up display over everything.
obj(4, 'obj_hud', [
    ev('draw', [A('action_font', 'fnt_hud', 0), A('action_color', 'c_white'),
                A('action_draw_score', 10, 8, "'Score: '"),
                A('action_draw_life_images', 10, 34, 'spr_player'),
                A('action_draw_health', 10, 54, 110, 62, 'c_black', 'c_lime'),
                A('action_color', 'c_yellow'), A('action_draw_rectangle', 4, 4, 120, 68, 1)]),
], depth=-100)

rooms = {
  0: ('rm_title', {"width": 640, "height": 480, "speed": 30, "background_color": 0,
                   "instances": [{"x": 0, "y": 0, "object": "obj_title"}]}),
  1: ('rm_play', {"width": 640, "height": 480, "speed": 30, "background_color": 2105376,
                  "instances": [{"x": 320, "y": 240, "object": "obj_player"}, {"x": 0, "y": 0, "object": "obj_hud"}]
                  + [{"x": 60 + 90 * i, "y": 80 + 60 * (i % 5), "object": "obj_gem"} for i in range(7)]
                  + [{"x": 100 + 150 * i, "y": 400 - 50 * i, "object": "obj_enemy"} for i in range(4)]}),
}
for i, (name, r) in rooms.items():
    with open(os.path.join(D, 'rooms', f'{i}_{name}.json'), 'w') as f:
        json.dump(r, f, indent=1)
