import json
TEXT = [0.957, 0.941, 0.918, 1]
PLATE = [0, 0, 0, 0.55]
DIM = [0.04, 0.03, 0.09, 0.5]
BUTTON = [0.3, 0.25, 0.44, 0.96]
PRIMARY = [0.247, 0.749, 0.373, 1]
GOLD = [1, 0.8, 0.2, 1]
objs = []
def o(id, name, parent=None, comps=(), active=True):
    d = {"id": id, "name": name}
    if parent: d["parent"] = parent
    if not active: d["active"] = False
    d["components"] = list(comps)
    objs.append(d)
def rect(pos=(0,0), size=(100,100), anchor=(0.5,0.5), pivot=None, stretch=False):
    if stretch:
        return {"type": "UIRect", "anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}
    r = {"type": "UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor)}
    if pivot: r["pivot"] = list(pivot)
    r["anchoredPosition"] = list(pos); r["sizeDelta"] = list(size)
    return r
def text(t, size, bold=False, color=TEXT):
    d = {"type": "UIText", "text": t, "fontSize": size}
    if bold: d["bold"] = True
    d["color"] = color
    return d
def localized(key):
    return {"type": "LocalizedText", "key": key}
def call(method, obj="canvas", comp="GameUI"):
    return {"object": obj, "component": comp, "method": method}
def button(id, name, parent, pos, size, caption_key, caption, method, anchor=(0.5,0.5), primary=False, font=32):
    o(id, name, parent, [rect(pos, size, anchor), {"type": "UIImage", "shape": 1, "cornerRadius": 22, "color": PRIMARY if primary else BUTTON},
                          {"type": "UIButton", "pressedColor": [0.8, 0.8, 0.85, 1], "onClick": [call(method)]}])
    o(id + "_caption", "Caption", id, [rect(stretch=True), text(caption, font, True), localized(caption_key)])
def panel(id, name, plate_size):
    o(id, name, "canvas", [rect(stretch=True), {"type": "UIImage", "color": DIM}])
    o(id + "_plate", name.replace("Panel", "Plate"), id, [rect((0, 0), plate_size), {"type": "UIImage", "shape": 1, "cornerRadius": 28, "color": PLATE, "raycastTarget": False}])
    return id + "_plate"
def title(id, parent, key, t, y=-62, size=48):
    o(id, "Title", parent, [rect((0, y), (600, 72), (0.5, 1)), text(t, size, True), localized(key)])

o("canvas", "Panels", None, [{"type": "UIRect"}, {"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 10},
    {"type": "GameUI", "pausePanel": "pause", "winPanel": "win", "losePanel": "lose", "nextLevelButton": "next", "watchRewardedButton": "watch"}])
o("pausebutton", "Pause", "canvas", [rect((248, -20), (72, 72), (0, 1), (0, 1)), {"type": "UIImage", "sprite": "ui_pause_button", "preserveAspect": True, "spriteUnitSize": 72},
    {"type": "UIButton", "pressedColor": [0.75, 0.75, 0.8, 1], "onClick": [call("OpenPauseMenu")]}])

p = panel("pause", "Pause Panel", (520, 560))
objs[-1]["components"] += [{"type": "AudioMixerController"},
    {"type": "AudioUI", "audioController": "pause_plate", "musicEnabledIndicator": "music_on", "musicDisabledIndicator": "music_off",
     "sfxEnabledIndicator": "sfx_on", "sfxDisabledIndicator": "sfx_off"}]
title("pause_title", p, "pause.title", "Paused")
button("resume", "Resume", p, (0, 82), (340, 80), "button.resume", "Resume", "ResumeGame", primary=True)
button("pause_restart", "Restart", p, (0, -14), (340, 80), "button.restart", "Restart", "RestartLevel")
button("pause_menu", "Menu", p, (0, -110), (340, 80), "button.menu", "Menu", "LoadMenu")
# The settings row: music and sound switches with their state, and the language.
def switch(id, name, x, key, caption, method, on_id, off_id):
    o(id, name, p, [rect((x, -214), (140, 76)), {"type": "UIImage", "shape": 1, "cornerRadius": 20, "color": BUTTON},
        {"type": "UIButton", "pressedColor": [0.8, 0.8, 0.85, 1], "onClick": [call(method, "pause_plate", "AudioMixerController")]}])
    o(id + "_caption", "Caption", id, [rect((0, 10), (136, 40)), text(caption, 24, True), localized(key)])
    o(on_id, "On", id, [rect((0, -20), (40, 24)), {"type": "UIImage", "shape": 1, "cornerRadius": 6, "color": PRIMARY, "raycastTarget": False}])
    o(off_id, "Off", id, [rect((0, -20), (40, 24)), {"type": "UIImage", "shape": 1, "cornerRadius": 6, "color": [0.55, 0.52, 0.6, 0.9], "raycastTarget": False}], active=False)
switch("music", "Music", -156, "settings.music", "Music", "OnMuteMusicPressed", "music_on", "music_off")
switch("sfx", "Sound", 0, "settings.sound", "Sound", "OnMuteSFXPressed", "sfx_on", "sfx_off")
o("language", "Language", p, [rect((156, -214), (140, 76)), {"type": "UIImage", "shape": 1, "cornerRadius": 20, "color": BUTTON},
    {"type": "UIButton", "pressedColor": [0.8, 0.8, 0.85, 1], "onClick": [call("OnChangeLangPressed", "language", "LanguageUI")]},
    {"type": "LanguageUI", "langText": "language_code"}])
o("language_caption", "Caption", "language", [rect((0, 10), (136, 40)), text("Language", 20, True), localized("settings.language")])
o("language_code", "Code", "language", [rect((0, -20), (80, 28)), text("EN", 24, True, GOLD)])

p = panel("win", "Win Panel", (680, 560))
objs[-1]["components"].append({"type": "Animator", "controller": "star_rating", "unscaledTime": True})
title("win_title", p, "win.title", "Level complete!")
o("stars", "Stars", p, [rect((0, -176), (440, 130), (0.5, 1))])
for i, x in enumerate((-146, 0, 146), 1):
    s = f"star{i}"
    o(s, f"Star{i}", "stars", [rect((x, 0), (124, 124))])
    o(s + "_glow", "Glow", s, [rect((0, 0), (170, 170)), {"type": "UIImage", "sprite": "ui_star_glow", "preserveAspect": True, "spriteUnitSize": 170, "raycastTarget": False}], active=False)
    o(s + "_empty", "Empty", s, [rect((0, 0), (124, 124)), {"type": "UIImage", "sprite": "ui_star_empty", "preserveAspect": True, "spriteUnitSize": 124, "raycastTarget": False}])
    o(s + "_gold", "Gold", s, [rect((0, 0), (124, 124)), {"type": "UIImage", "sprite": "ui_star_gold", "preserveAspect": True, "spriteUnitSize": 124, "raycastTarget": False}], active=False)
o("rating", "Rating", p, [rect((0, -256), (620, 112), (0.5, 1), (0.5, 1)), {"type": "RatingUI", "animatorUI": {"object": "win_plate", "component": "Animator"}}])
button("win_menu", "Menu", p, (-212, 74), (190, 80), "button.menu", "Menu", "LoadMenu", anchor=(0.5, 0))
button("win_restart", "Restart", p, (0, 74), (190, 80), "button.restart", "Restart", "RestartLevel", anchor=(0.5, 0))
button("next", "Next", p, (212, 74), (190, 80), "button.next", "Next", "StartNextLevel", anchor=(0.5, 0), primary=True)

p = panel("lose", "Lose Panel", (680, 500))
title("lose_title", p, "lose.title", "Out of lives")
o("lose_hint", "Hint", p, [rect((0, -126), (620, 44), (0.5, 1)), text("The wind was stronger this time.", 26), localized("lose.hint")])
o("watch", "Continue", p, [rect((0, 6), (420, 96)), {"type": "UIImage", "shape": 1, "cornerRadius": 26, "color": PRIMARY},
    {"type": "UIButton", "pressedColor": [0.8, 0.8, 0.85, 1], "onClick": [call("WatchVideoAd")]}])
o("watch_icon", "Icon", "watch", [rect((52, 0), (64, 64), (0, 0.5)), {"type": "UIImage", "sprite": "ui_video_icon", "preserveAspect": True, "spriteUnitSize": 64, "raycastTarget": False}])
o("watch_caption", "Caption", "watch", [rect((10, 0), (260, 80)), text("Continue", 32, True), localized("button.continue")])
o("watch_timer", "Timer", "watch", [rect((-50, 0), (60, 60), (1, 0.5)), {"type": "UIImage", "shape": 1, "cornerRadius": 30, "color": [0.957, 0.941, 0.918, 0.85],
    "imageType": 2, "fillMethod": 1, "fillAmount": 1, "raycastTarget": False}])
button("lose_menu", "Menu", p, (-120, 74), (210, 80), "button.menu", "Menu", "LoadMenu", anchor=(0.5, 0))
button("lose_restart", "Restart", p, (120, 74), (210, 80), "button.restart", "Restart", "RestartLevel", anchor=(0.5, 0))

doc = {"comment": "The panels over a level, on a canvas of their own above the HUD: the pause button (right of the life row), the pause panel with the music and sound switches (its own mixer controller) and the language button, the win panel with the three star slots that the star animation fills and the row where the life row and the snowflake counter come to rest, and the lose panel with the rewarded 'Continue' offer and its countdown ring. GameUI on the canvas opens them; every button is named after its English caption. The panels are active in the file so that the rating is ready before the finish; GameUI hides them when it starts.",
       "objects": objs}
lines = ['{', ' "comment": ' + json.dumps(doc["comment"]) + ',', ' "objects": [']
for i, ob in enumerate(objs):
    lines.append('  ' + json.dumps(ob) + (',' if i < len(objs) - 1 else ''))
lines += [' ]', '}']
open('assets/templates/GamePanels.json', 'w').write('\n'.join(lines) + '\n')
