#!/usr/bin/env python3
"""Shows the art as a player would meet it: a contact sheet of every image and
mock screens at 480 x 320 laid out as the screens lay them out (menu, options,
set-up carousels, score sheet, pop-ups, the intro's logo, splash and loading
screen, the hunt's controls), texts set in the pack's own fonts.

    preview.py OUTDIR [ART_DIR] [--backdrop PNG]

ART_DIR (default: this folder) holds the images; OUTDIR gets sheet.png and
mock_*.png. The screens stand over the splash, or over a 480 x 320 picture of
the main menu's 3D scene given with --backdrop (such as a frame m3gview writes
of content/menu/menu.m3g). A look at the art, not a part of the pack.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

from artlib import Canvas, canvas_from_rgba, decode_png, encode_png, rgb, rrect  # noqa: E402
import make_art  # noqa: E402

FONTS = os.path.join(HERE, "..", "fonts")


class Font:
    def __init__(self, index):
        with open(os.path.join(FONTS, "font%d.fnt" % index), "rb") as f:
            m = f.read()
        with open(os.path.join(FONTS, "font%d.png" % index), "rb") as f:
            w, h, px = decode_png(f.read())
        self.image = canvas_from_rgba(w, h, px)
        self.height = struct.unpack("b", m[5:6])[0] + struct.unpack("b", m[7:8])[0]
        self.spacing = struct.unpack("b", m[6:7])[0]
        glyphs, controls = struct.unpack("<hh", m[8:12])
        pos = 12
        n = struct.unpack(">H", m[pos:pos + 2])[0]
        codes = m[pos + 2:pos + 2 + n].decode("utf-8")
        pos += 2 + n
        self.glyphs = {}
        for i in range(glyphs):
            ix, iy, gw, gh, xo, yo, adv, _ = struct.unpack("<hhbbbbbB", m[pos:pos + 10])
            self.glyphs[codes[i]] = (ix, iy, gw, gh, xo, yo, adv)
            pos += 10
        n = struct.unpack(">H", m[pos:pos + 2])[0]
        ccodes = m[pos + 2:pos + 2 + n].decode("utf-8")
        pos += 2 + n
        self.controls = {}
        for i in range(controls):
            _, adv = struct.unpack("<Bb", m[pos:pos + 2])
            self.controls[ccodes[i]] = adv
            pos += 2

    def width(self, text):
        total = 0
        for ch in text:
            total += self.controls.get(ch, self.glyphs.get(ch, (0, 0, 0, 0, 0, 0, 0))[6]) + self.spacing
        return total - self.spacing if text else 0

    def draw(self, canvas, text, x, y, colour=(1.0, 1.0, 1.0)):
        pen = 0
        for ch in text:
            if ch in self.controls:
                pen += self.controls[ch] + self.spacing
                continue
            g = self.glyphs.get(ch)
            if not g:
                continue
            ix, iy, gw, gh, xo, yo, adv = g
            glyph = self.image.crop(ix, iy, gw, gh)
            for k in range(0, len(glyph.p), 4):
                a = glyph.p[k + 3]
                glyph.p[k:k + 3] = [colour[0] * a, colour[1] * a, colour[2] * a]
            canvas.blit(glyph, int(x + xo + pen), int(y + yo))
            pen += adv + self.spacing


def load_art(folder):
    art = {}
    for ident, name, group, what, draw in make_art.IMAGES:
        with open(os.path.join(folder, name + ".png"), "rb") as f:
            w, h, px = decode_png(f.read())
        art[ident] = canvas_from_rgba(w, h, px)
    return art


def save(canvas, path):
    with open(path, "wb") as f:
        f.write(encode_png(canvas.w, canvas.h, canvas.rgba_bytes(), False))


def scaled(canvas, k):
    out = Canvas(canvas.w * k, canvas.h * k)
    for y in range(out.h):
        for x in range(out.w):
            s = ((y // k) * canvas.w + x // k) * 4
            t = (y * out.w + x) * 4
            out.p[t:t + 4] = canvas.p[s:s + 4]
    return out


def contact_sheet(art, font, path):
    width = 1000
    x = y = 8
    row_h = 0
    placed = []
    for ident, name, group, what, draw in make_art.IMAGES:
        img = art[ident]
        k = 2 if img.w <= 40 and img.h <= 40 else 1
        w, h = img.w * k, img.h * k + 14
        if x + max(w, 60) > width:
            x = 8
            y += row_h + 8
            row_h = 0
        placed.append((ident, img, k, x, y))
        x += max(w, 60) + 10
        row_h = max(row_h, h)
    sheet = Canvas(width, y + row_h + 8, rgb("#3c4a44"))
    for ident, img, k, x, y in placed:
        # A checker shows what is transparent.
        for yy in range(img.h * k):
            for xx in range(img.w * k):
                if ((xx // 6) + (yy // 6)) % 2:
                    t = ((y + yy) * sheet.w + x + xx) * 4
                    sheet.p[t:t + 4] = [0.36, 0.42, 0.4, 1.0]
        sheet.blit(scaled(img, k) if k > 1 else img, x, y)
        font.draw(sheet, str(ident), x, y + img.h * k, (1.0, 1.0, 0.8))
    save(sheet, path)


# --- Drawing as the screens draw -------------------------------------------------------------

def tiled(canvas, img, x1, y1, x2, y2):
    y = y1
    while y < y2:
        x = x1
        h = min(img.h, y2 - y)
        while x < x2:
            w = min(img.w, x2 - x)
            canvas.blit(img.crop(0, 0, w, h), x, y)
            x += img.w
        y += img.h


def render_frame(c, art, x, y, w, h):
    cw, ch = art[1317].w, art[1317].h
    tiled(c, art[461], x - cw, y, x, y + h)
    tiled(c, art[779], x + w, y, x + w + cw, y + h)
    tiled(c, art[712], x, y - ch, x + w, y)
    tiled(c, art[365], x, y + h, x + w, y + h + ch)
    c.blit(art[1317], x - cw, y - ch)
    c.blit(art[531], x + w, y - ch)
    c.blit(art[792], x - cw, y + h)
    c.blit(art[1029], x + w, y + h)
    tiled(c, art[1204], x, y, x + w, y + h)


def render_border(c, art, x, y, w, h):
    bw, bh = art[769].w, art[769].h
    tiled(c, art[785], x, y + bh, x + bw, y + h - bh)
    tiled(c, art[412], x + w - bw, y + bh, x + w, y + h - bh)
    tiled(c, art[1359], x + bw, y, x + w - bw, y + bh)
    tiled(c, art[1063], x + bw, y + h - bh, x + w - bw, y + h)
    c.blit(art[769], x, y)
    c.blit(art[1344], x + w - bw, y)
    c.blit(art[1150], x, y + h - bh)
    c.blit(art[1340], x + w - bw, y + h - bh)
    c.fill(rgb("#000000"), (x + bw, y + bh, x + w - bw, y + h - bh))


def button(c, art, font, text, x, y, width=None, align="left"):
    """A back-image button at (x, y) of its widget rectangle; returns its size."""
    fh = font.height
    mv = (33 - fh) // 2 if fh + 4 < 33 else 2
    mh = 2
    tw = font.width(text)
    bw = tw + 2 * mh + art[440].w
    if width is None:
        width = bw
    if align == "right":
        tx = x + width - 2 * mh - tw
    elif align == "centre":
        tx = x + mh + (width - 3 * mh - tw) // 2
    else:
        tx = x + mh
    ty = y + mv
    cap = art[440]
    c.blit(cap, tx - mh - 1, ty + 2)
    tiled(c, art[580], tx - mh - 1 + cap.w, ty + 2, tx + tw - cap.w, ty + 2 + art[580].h)
    c.blit(art[436], tx + tw - cap.w, ty + 2)
    font.draw(c, text, tx, ty)
    return width, fh + 2 * mv


def ribbon(c, art, font, text, x, y, width):
    lw = art[909].w
    c.blit(art[909], x, y)
    tiled(c, art[1180], x + lw, y, x + width - lw, y + art[1180].h)
    c.blit(art[1111], x + width - lw, y)
    lh = art[909].h
    font.draw(c, text, x + (width - font.width(text)) // 2, y + (lh - font.height) // 2 + 2)
    return lh


def caption(c, art, font, text, ax, ay, aw, close=True):
    """The caption row and its line: returns its height."""
    cl = art[992]
    row = max(font.height, cl.h + 4 if close else 0)
    font.draw(c, text, ax + 2, ay + (row - font.height) // 2)
    if close:
        c.blit(cl, ax + aw - cl.w - 2, ay + 2)
    line = art[1023]
    c.blit(line, ax + (aw - line.w) // 2, ay + row + 2)
    return row + line.h + 4


def centre_img(c, img, x, y, w, h):
    c.blit(img, x + (w - img.w) // 2, y + (h - img.h) // 2)


def screen_rect(w, h, flags=1, H=320, W=480):
    if flags == 1:
        return (W - w) // 2, (H - h) // 2
    return W - w, (H - h) // 2 - 30


BACKDROP = []


def backdrop(art):
    # The main menu draws its 3D landscape under the screens; the splash stands
    # in unless a picture of the scene was given.
    c = Canvas(480, 320, rgb("#000000"))
    if BACKDROP:
        c.blit(BACKDROP[0], 0, 0)
        return c
    c.blit(art[469], 0, 0)
    c.paint(rrect(0, 0, 480, 320), rgb("#000000", 0.35))
    return c


def mock_main_menu(art, fonts, path):
    c = backdrop(art)
    items = ["Quick Hunt", "Hunting Trip", "Hunter Profile", "More Games"]
    f2 = fonts[2]
    # Items: font 2, margins 2 and 1, lines between.
    rows = []
    for i, t in enumerate(items):
        if i:
            rows.append(("line", art[838].h + 4))
        rows.append(("item", f2.height + 2))
    h = sum(r[1] for r in rows) - 8
    w = 200
    x, y = screen_rect(w, h, 2)
    render_frame(c, art, x, y, w, h)
    ax, ay = x - 4, y - 4
    i = 0
    for kind, rh in rows:
        if kind == "line":
            c.blit(art[838], ax + (208 - art[838].w) // 2, ay + 2)
        else:
            t = items[i]
            f2.draw(c, t, ax + 208 - 2 - f2.width(t) - 6, ay + 1, (1.0, 0.86, 0.6) if i == 0 else (1, 1, 1))
            i += 1
        ay += rh
    top = art[1197]
    xi = x + (w - top.w) // 2
    yc = y - top.h // 2
    c.blit(top, xi, yc - 20)
    c.blit(art[925], xi, yc + h + 20)
    c.blit(art[699], 349, 269)
    save(c, path)


def mock_options(art, fonts, path):
    c = backdrop(art)
    w, h = 390, 240
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    ay += caption(c, art, fonts[0], "Options", ax, ay, aw)
    f0, f2 = fonts[0], fonts[2]
    for label, on in (("Fire button", True), ("Sound effects", True), ("Music", False)):
        ay += 6
        lt = label + ":  "
        f2.draw(c, lt, ax + 10, ay)
        cx = ax + 10 + f2.width(lt)
        ay2 = ay + f2.height
        for text, sel in (("On: ", on), ("Off: ", not on)):
            f0.draw(c, text, cx, ay2)
            cx += f0.width(text)
            c.blit(art[684 if sel else 1056], cx, ay2)
            cx += 16 + 14
        ay = ay2 + 18
    button(c, art, fonts[3], "OK", ax + aw - 60, y + h + 4 - 33, 60, "right")
    save(c, path)


def mock_setup(art, fonts, path):
    c = backdrop(art)
    w = 290
    h = 35 + 64 + 40 + 48 + 33 - 8
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    ay += caption(c, art, fonts[0], "Hunting Trip", ax, ay, aw)
    prev, nxt = art[1224], art[521]
    area = prev.w + 40
    for ident, locked, first in ((1088, False, False), (1073, True, False), (1213, False, True)):
        img = art[ident]
        ew = aw - 2 * area
        centre_img(c, img, ax + area, ay, ew, img.h)
        if not first:
            c.blit(prev, ax + 20, ay + (img.h - prev.h) // 2)
        c.blit(nxt, ax + aw - area + 20, ay + (img.h - nxt.h) // 2)
        if locked:
            centre_img(c, art[369], ax + area, ay, ew, img.h)
        ay += img.h
    button(c, art, fonts[3], "Start", ax + aw - 80, ay, 80, "right")
    save(c, path)


def mock_summary(art, fonts, path):
    c = backdrop(art)
    w, h = 260, 250
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    ay += caption(c, art, fonts[0], "Hunt Results", ax, ay, aw)
    f2 = fonts[2]
    for i, (name, score) in enumerate((("Buck", "1260"), ("Doe", "0"), ("Wild Turkey", "340"))):
        if i:
            c.blit(art[838], ax + (aw - 10 - art[838].w) // 2, ay + 2)
            ay += 7
        f2.draw(c, name, ax + 2, ay)
        f2.draw(c, score, ax + aw - 14 - f2.width(score), ay)
        ay += f2.height + 4
    # The page's scroll bar.
    c.fill(rgb("#808080"), (ax + aw - 10 + 4, y + 40, ax + aw - 10 + 6, ay))
    c.fill(rgb("#b0b0b0"), (ax + aw - 10 + 2, y + 40, ax + aw - 10 + 8, y + 80))
    ay += 8
    ay += ribbon(c, art, f2, "Total: 1600", ax, ay, aw)
    button(c, art, fonts[3], "OK", ax + aw - 60, ay, 60, "right")
    save(c, path)


def mock_popups(art, fonts, path):
    c = backdrop(art)
    # The new-level pop-up: the badge with its two pictures, a highlight line.
    w, h = 320, 250
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    badge = art[1345]
    bx = ax + (aw - badge.w) // 2 + 5
    c.blit(badge, bx, ay)
    c.blit(art[1210], bx + 41, ay + 35)
    c.blit(art[1074], bx + 41, ay + 107)
    ay += badge.h
    ay += ribbon(c, art, fonts[2], "New level unlocked!", ax, ay, aw)
    button(c, art, fonts[3], "OK", ax + aw - 60, ay, 60, "right")
    save(c, path)


def mock_achievements(art, fonts, path):
    c = backdrop(art)
    w, h = 240, 260
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    ay += caption(c, art, fonts[0], "Achievements 2/13", ax, ay, aw)
    f1 = fonts[1]
    for ident, name, desc in ((936, "Bullseye", "Hit the special kill zone."), (936, "Early Bird", "End a day early."),
                              (1305, "Big Three", "A deer, a moose, a bear."),
                              (1305, "Deadeye", "Hit 20 shots in a row.")):
        c.blit(art[ident], ax + 2, ay + 2)
        f1.draw(c, name, ax + 42, ay)
        f1.draw(c, desc, ax + 42, ay + f1.height, (0.85, 0.85, 0.8))
        ay += 2 * f1.height + 10
    button(c, art, fonts[3], "OK", ax + aw - 60, y + h + 4 - 33, 60, "right")
    # A pop-up image beside it, as the achievement pop-up shows it.
    save(c, path)


def list_screen(art, fonts, title, w=240, h=260):
    c = backdrop(art)
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    ay += caption(c, art, fonts[0], title, ax, ay, aw)
    return c, x, y, ax, ay, aw


def mock_equipment(art, fonts, path):
    c, x, y, ax, ay, aw = list_screen(art, fonts, "Equipment")
    f1, f0 = fonts[1], fonts[0]
    for ident, name, desc, locked in ((0x5120, "Scent Blocker", "Animals smell you later.", False),
                                      (0x5123, "Rifle Scope", "Long shots through the scope.", True),
                                      (0x5125, "Binoculars", "See farther on the map.", True)):
        img = art[ident]
        c.blit(img, ax + 2, ay)
        f1.draw(c, name, ax + img.w + 8, ay + 4)
        f0.draw(c, desc, ax + img.w + 8, ay + 4 + f1.height, (0.85, 0.85, 0.8))
        if locked:
            f0.draw(c, "Not yet won", ax + img.w + 8, ay + 4 + f1.height + f0.height, (1.0, 0.7, 0.4))
        ay += img.h + 6
    button(c, art, fonts[3], "OK", ax + aw - 60, y + 260 + 4 - 33, 60, "right")
    save(c, path)


def mock_trophies(art, fonts, path):
    c, x, y, ax, ay, aw = list_screen(art, fonts, "Trophy Wall", 300, 240)
    f1, f0 = fonts[1], fonts[0]
    for ident, name, desc in ((0x5130, "Whitetail Buck", "10 points, 92.4 kg"), (0x5131, "Bull Moose", "418.0 kg"),
                              (0x5136, "Wild Turkey", "9.8 kg")):
        img = art[ident]
        c.blit(img, ax + 2, ay)
        f1.draw(c, name, ax + img.w + 8, ay + 6)
        f0.draw(c, desc, ax + img.w + 8, ay + 6 + f1.height, (0.85, 0.85, 0.8))
        f0.draw(c, "Tap to watch the shot", ax + img.w + 8, ay + 6 + f1.height + f0.height, (1.0, 0.8, 0.5))
        ay += img.h + 2
    save(c, path)


def mock_profile(art, fonts, path):
    c, x, y, ax, ay, aw = list_screen(art, fonts, "Hunter Profile", 330, 240)
    f1, f0, f3 = fonts[1], fonts[0], fonts[3]
    f1.draw(c, "Skill points: 7", ax + 4, ay)
    ay += f1.height + 4
    for ident, name, level in ((0x5140, "Accuracy", 3), (0x5141, "Reflexes", 1), (0x5142, "Endurance", 5),
                               (0x5143, "Tracking", 0)):
        img = art[ident]
        c.blit(img, ax + 2, ay)
        f1.draw(c, name + ":", ax + img.w + 6, ay + (img.h - f1.height) // 2)
        sx = ax + 150
        for k in range(5):
            c.blit(art[684 if k < level else 1056], sx + k * 17, ay + (img.h - 16) // 2)
        if level < 5:
            f0.draw(c, "%02d" % (1 << level), sx + 92, ay + (img.h - f0.height) // 2)
            f3.draw(c, "Buy", ax + aw - 44, ay + (img.h - f3.height) // 2, (1.0, 0.86, 0.6))
        ay += img.h + 6
    button(c, art, fonts[3], "OK", ax + aw - 60, y + 240 + 4 - 33, 60, "right")
    save(c, path)


def mock_weapons(art, fonts, path):
    c, x, y, ax, ay, aw = list_screen(art, fonts, "Weapons")
    f1, f0 = fonts[1], fonts[0]
    for ident, name, figures in ((0x555, "Bolt-Action Rifle", ((0x5150, "180 m"), (0x5151, "5"), (0x5153, "2.5 s"),
                                                              (0x5156, ""))),
                                 (0x36D, "Compound Bow", ((0x5150, "60 m"), (0x5151, "1"), (0x5155, ""),
                                                          (0x5154, "+40")))):
        img = art[ident]
        c.blit(img, ax + 2, ay)
        f1.draw(c, name, ax + 2, ay + img.h)
        fx = ax + 4
        fy = ay + img.h + f1.height + 2
        for fid, text in figures:
            c.blit(art[fid], fx, fy)
            fx += 18
            if text:
                f0.draw(c, text, fx, fy)
                fx += f0.width(text) + 10
        ay = fy + 16 + 15
    button(c, art, fonts[3], "OK", ax + aw - 60, y + 260 + 4 - 33, 60, "right")
    save(c, path)


def mock_text(art, fonts, path):
    c = backdrop(art)
    w, h = 240, 260
    x, y = screen_rect(w, h)
    render_frame(c, art, x, y, w, h)
    ax, ay, aw = x - 4, y - 4, w + 8
    ay += caption(c, art, fonts[0], "How to Hunt", ax, ay, aw)
    render_border(c, art, ax, ay, aw, y + h + 4 - ay)
    f1 = fonts[1]
    for i, line in enumerate(("Move the crosshairs onto an", "animal and fire. Use the", "scope for long shots, and",
                              "hold the steady button to", "calm your aim while it lasts.")):
        f1.draw(c, line, ax + 8, ay + 6 + i * f1.height)
    save(c, path)


def mock_intro(art, fonts, path_logo, path_splash, path_loading):
    c = Canvas(480, 320, rgb("#000000"))
    logo = art[530]
    c.blit(logo, 480 - ((480 + logo.w) >> 1) - (logo.w & 1), (320 - logo.h) >> 1)
    save(c, path_logo)
    c = Canvas(480, 320, rgb("#ca0d07"))
    c.blit(art[469], 0, 0)
    save(c, path_splash)
    c = Canvas(480, 320, rgb("#000000"))
    c.blit(art[884], 0, 0)
    c.fill(rgb("#241008"), (7, 315, 472, 317))
    c.fill(rgb("#ac0300"), (7, 315, 7 + 62 * 465 // 100, 317))
    fonts[0].draw(c, "Loading...", 7, 294)
    save(c, path_loading)


def mock_hud(art, fonts, path):
    c = Canvas(480, 320, rgb("#000000"))
    c.blit(art[469], 0, 0)
    weapon = art[0x159]
    c.blit(weapon, 75 - weapon.w // 2, 320 - weapon.h)
    c.blit(art[657], 40 + (70 - art[657].w) // 2, 260 + (60 - art[657].h) // 2)
    fire = art[617]
    c.blit(fire, 480 - fire.w - 10, 320 - fire.h - 10)
    bw = art[0x38B].w + 2
    for i in range(5):
        c.blit(art[0x263 if i < 2 else 0x38B], 480 - 5 * bw + i * bw, 0)
    c.blit(art[762].crop(0, 0, art[762].w * 3 // 5, art[762].h), 200, 290)
    c.blit(art[1019].crop(art[762].w * 3 // 5, 0, art[762].w - art[762].w * 3 // 5, art[762].h),
           200 + art[762].w * 3 // 5, 290)
    c.blit(art[487], 240 - art[487].w // 2, 80)
    save(c, path)


def rotated_blit(c, img, cx, cy, degrees, mirrored=False):
    """Composites img centred on (cx, cy), turned clockwise by degrees (the screen's
    y grows downwards) and mirrored left to right first when asked, as the hunt's
    2D drawing turns and flips a picture (nearest texel)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    half = math.hypot(img.w, img.h) / 2.0 + 1
    for y in range(max(0, int(cy - half)), min(c.h, int(cy + half) + 1)):
        for x in range(max(0, int(cx - half)), min(c.w, int(cx + half) + 1)):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            u = dx * ca + dy * sa
            v = -dx * sa + dy * ca
            if mirrored:
                u = -u
            sx, sy = int(math.floor(u + img.w / 2.0)), int(math.floor(v + img.h / 2.0))
            if not (0 <= sx < img.w and 0 <= sy < img.h):
                continue
            k = (sy * img.w + sx) * 4
            al = img.p[k + 3]
            if al <= 0.0:
                continue
            t = (y * c.w + x) * 4
            for i in range(3):
                c.p[t + i] = img.p[k + i] + c.p[t + i] * (1 - al)
            c.p[t + 3] = al + c.p[t + 3] * (1 - al)


def mock_scope(art, fonts, path, kind="other", pin=60.0):
    """The view through the scope at 480 x 320, the zoom pin turned by pin degrees:
    the ring's pieces where the scope cursor puts them, the HUD over it."""
    scopes = {"blow_gun": 1372, "x_rifle": 735, "pistol": 694, "other": 388}
    c = Canvas(480, 320, rgb("#000000"))
    c.blit(art[469], 0, 0)
    scope = art[scopes[kind]]
    c.blit(scope, 240 - scope.w // 2, 160 - scope.h // 2)
    for k in range(8):
        a = k * 45 + pin - 22.5
        rotated_blit(c, art[679], 240 + 140 * math.sin(math.radians(a)), 160 - 140 * math.cos(math.radians(a)), a)
    a = pin - 135
    rotated_blit(c, art[799], 240 + 140 * math.sin(math.radians(a)), 160 - 140 * math.cos(math.radians(a)), a)
    for k, extra in enumerate((45, 90, 225, 270)):
        a = pin + extra
        rotated_blit(c, art[470], 240 + 158 * math.sin(math.radians(a)), 160 - 158 * math.cos(math.radians(a)), a,
                     k >= 2)
    c.blit(art[986], 40 + (70 - art[986].w) // 2, 260 + (60 - art[986].h) // 2)
    fire = art[617]
    c.blit(fire, 480 - fire.w - 10, 320 - fire.h - 10)
    c.blit(art[762], 240 - art[762].w // 2, 320 - 42 - art[762].h // 2)
    save(c, path)


def mock_aim(art, fonts, path):
    """The aim cursor of each kind of weapon over a scene: the cross where the shot
    goes, the mark a little ahead of it where the finger aims."""
    kinds = (("blow gun", 352, 723), ("silent rifle", 606, 381), (".50 pistol", 444, 443), ("others", 497, 732))
    c = Canvas(480, 320, rgb("#000000"))
    c.blit(art[469], 0, 0)
    for k, (label, cross, mark) in enumerate(kinds):
        x, y = 60 + k * 120, 150 + (k % 2) * 60
        c.blit(art[mark], x + 9 - 50, y - 6 - 50)
        c.blit(art[cross], x - 50, y - 50)
        fonts[0].draw(c, label, x - fonts[0].width(label) // 2, y + 48)
    save(c, path)


def main(argv):
    if "--backdrop" in argv:
        k = argv.index("--backdrop")
        if k + 1 >= len(argv):
            sys.stderr.write(__doc__)
            return 2
        with open(argv[k + 1], "rb") as f:
            w, h, px = decode_png(f.read())
        BACKDROP.append(canvas_from_rgba(w, h, px))
        argv = argv[:k] + argv[k + 2:]
    if len(argv) not in (1, 2):
        sys.stderr.write(__doc__)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    art = load_art(argv[1] if len(argv) == 2 else HERE)
    fonts = [Font(i) for i in range(5)]
    contact_sheet(art, fonts[0], os.path.join(out, "sheet.png"))
    mocks = [(mock_main_menu, "mock_main_menu"), (mock_options, "mock_options"), (mock_setup, "mock_setup"),
             (mock_summary, "mock_summary"), (mock_popups, "mock_popup_level"),
             (mock_achievements, "mock_achievements"), (mock_text, "mock_text"), (mock_hud, "mock_hud"),
             (mock_equipment, "mock_equipment"), (mock_trophies, "mock_trophies"), (mock_profile, "mock_profile"),
             (mock_weapons, "mock_weapons"),
             (mock_aim, "mock_aim"), (mock_scope, "mock_scope")]
    for fn, name in mocks:
        try:
            fn(art, fonts, os.path.join(out, name + ".png"))
        except KeyError as e:
            print("preview: %s needs image %s" % (name, e))
    try:
        mock_intro(art, fonts, os.path.join(out, "mock_logo.png"), os.path.join(out, "mock_splash.png"),
                   os.path.join(out, "mock_loading.png"))
    except KeyError as e:
        print("preview: the intro needs image %s" % e)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
