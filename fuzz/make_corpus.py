#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus: valid manifests, small PNGs of every colour type, tiny WAVs, a tiny font,
and small game folders made of them.

Usage: make_corpus.py <game folder with the generated manifest> [output folder, default: beside this script]
The font needs fontTools (Debian: python3-fonttools); everything else is the standard library.
"""
import io
import math
import os
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
game = sys.argv[1]
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "corpus")
manifests = os.path.join(out, "fuzz_manifest")
assets = os.path.join(out, "fuzz_assets")
folders = os.path.join(out, "fuzz_folder")
for folder in (manifests, assets, folders):
    os.makedirs(folder, exist_ok=True)
# Each seed's bytes by name, for the game folders at the end.
made = {}


def put(folder, name, data):
    data = data if isinstance(data, bytes) else data.encode()
    made[name] = data
    # An asset input starts with the count of zero bytes to add after it (fuzz/FuzzFolder.hpp): none here.
    if folder == assets:
        data = b"\0\0\0\0" + data
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- manifests ----
with open(os.path.join(game, "manifest"), "rb") as f:
    put(manifests, "generated", f.read())


def ystr(s):
    # Long-form string: its length counts characters of the encoded text.
    return "y%d:%s" % (len(s), s)


record = "c" + ystr("kit.AssetData")
put(manifests, "empty_list", "ah")
put(manifests, "one_image",
    "a" + record + ystr("id") + ystr("pic") + ystr("path") + ystr("img/pic.png") + ystr("type")
    + "w" + ystr("kit.AssetType") + ystr("IMAGE") + ":0gh")
# References, the enumeration by index, a record without path, and escapes in a path.
put(manifests, "references",
    "a" + record + ystr("id") + ystr("snd") + ystr("path") + ystr("sound/a%20b.wav") + ystr("type")
    + "j" + ystr("kit.AssetType") + ":5:0g"
    + "cR0R1" + ystr("music") + "R3n" + "R5jR6:4:0g"
    + "cR0R1" + ystr("f") + "R3" + ystr("img/font.ttf") + "R5wR6" + ystr("FONT") + ":0g"
    + "cR0R1nR3nR5ngh")
put(manifests, "unicode_id", "a" + record + ystr("id") + ystr("\u0416\u00e9") + ystr("type") + "ngh")

# ---- PNGs ----


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, colour, depth, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def pack_bits(values, depth):
    out, acc, used = bytearray(), 0, 0
    for v in values:
        acc = (acc << depth) | v
        used += depth
        if used == 8:
            out.append(acc)
            acc, used = 0, 0
    if used:
        out.append(acc << (8 - used))
    return bytes(out)


W, H = 3, 2
for depth in (1, 2, 4, 8, 16):
    top = (1 << depth) - 1
    rows = []
    for y in range(H):
        values = [(x + y * W) * top // (W * H - 1) for x in range(W)]
        rows.append(b"".join(struct.pack(">H", v) for v in values) if depth == 16 else pack_bits(values, depth))
    put(assets, "gray%d.png" % depth, png(W, H, 0, depth, rows))
for depth in (1, 2, 4, 8):
    count = min(1 << depth, 4)
    palette = b"".join(bytes((255 * i // count, 80, 255 - 255 * i // count)) for i in range(count))
    alpha = bytes(range(0, 256, 256 // count))[:count]
    rows = [pack_bits([(x + y) % count for x in range(W)], depth) for y in range(H)]
    put(assets, "palette%d.png" % depth, png(W, H, 3, depth, rows, extra=chunk(b"PLTE", palette) + chunk(b"tRNS", alpha)))
for depth in (8, 16):
    fmt = ">H" if depth == 16 else ">B"
    top = (1 << depth) - 1

    def pixel(channels, x, y):
        base = [x * top // (W - 1), y * top // (H - 1), top // 2, top - x * top // (W - 1)]
        return b"".join(struct.pack(fmt, v) for v in base[:channels])

    for colour, channels, name in ((2, 3, "rgb"), (4, 2, "grayalpha"), (6, 4, "rgba")):
        rows = [b"".join(pixel(channels, x, y) for x in range(W)) for y in range(H)]
        put(assets, "%s%d.png" % (name, depth), png(W, H, colour, depth, rows))
# Adam7 needs a picture larger than one pass; each pass is a small picture of its own, rows filtered apiece.
passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
rows = [b"".join(bytes((x * 30, y * 30, 128, 200)) for x in range(x0, 9, dx))
        for x0, y0, dx, dy in passes if x0 < 9 for y in range(y0, 9, dy)]
put(assets, "rgba_interlaced.png", png(9, 9, 6, 8, rows, interlace=1))
put(assets, "rgb_with_transparent_colour.png",
    png(W, H, 2, 8, [b"".join(bytes((x * 100, y * 100, 0)) for x in range(W)) for y in range(H)],
        extra=chunk(b"tRNS", struct.pack(">HHH", 0, 0, 0))))

# ---- WAVs ----


def wav(fmt_tag, channels, rate, bits, frames, extra_fmt=b"", fact=False):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits) + extra_fmt
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if fact:
        body += b"fact" + struct.pack("<II", 4, len(frames) // max(block, 1))
    body += b"data" + struct.pack("<I", len(frames)) + frames
    if len(frames) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tone(count, scale, pack):
    return b"".join(pack(round(scale * math.sin(i / 3.0))) for i in range(count))


put(assets, "u8_mono_22050.wav", wav(1, 1, 22050, 8, tone(32, 100, lambda v: bytes((v + 128,)))))
put(assets, "s16_stereo_44100.wav", wav(1, 2, 44100, 16, tone(64, 20000, lambda v: struct.pack("<h", v))))
put(assets, "s16_mono_8000.wav", wav(1, 1, 8000, 16, tone(16, 20000, lambda v: struct.pack("<h", v))))
put(assets, "s24_mono_48000.wav", wav(1, 1, 48000, 24, tone(16, 8000000, lambda v: struct.pack("<i", v)[:3])))
put(assets, "s32_stereo_11025.wav", wav(1, 2, 11025, 32, tone(16, 2 ** 30, lambda v: struct.pack("<i", v))))
put(assets, "f32_mono_44100.wav", wav(3, 1, 44100, 32, tone(16, 1, lambda v: struct.pack("<f", v * 0.5)), fact=True))
put(assets, "alaw_mono_8000.wav", wav(6, 1, 8000, 8, bytes(range(0, 256, 16)), fact=True))
put(assets, "mulaw_mono_8000.wav", wav(7, 1, 8000, 8, bytes(range(255, 0, -16)), fact=True))


def adpcm(fmt_tag, channels, rate, block, per_block, extension, headers, blocks, part):
    # Blocks of `block` bytes, each `headers` (its header) then a run of codes, and `part` bytes of one more.
    fmt = (struct.pack("<HHIIHHHH", fmt_tag, channels, rate, rate * block // per_block, block, 4,
                       2 + len(extension), per_block) + extension)
    data = b"".join(headers + bytes((i * 37 + b * 11) & 0xFF for i in range(block - len(headers)))
                    for b in range(blocks))
    data += data[:part]
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


ms_predictors = (256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232)
put(assets, "ima_adpcm_stereo_22050.wav",
    adpcm(0x11, 2, 22050, 48, 41, b"", struct.pack("<hBBhBB", 1000, 10, 0, -1000, 20, 0), 2, 20))
put(assets, "ms_adpcm_mono_11025.wav",
    adpcm(2, 1, 11025, 32, 52, struct.pack("<H14h", 7, *ms_predictors), struct.pack("<BHhh", 1, 100, 500, -500),
          2, 20))


def streamed(data):
    # As a recorder leaves a file when it never goes back to fill in the lengths: the RIFF and data chunks
    # run to the end of the file, so zeros declared after the input become samples.
    data = bytearray(data)
    data[4:8] = b"\xff\xff\xff\xff"
    at = data.index(b"data")
    data[at + 4:at + 8] = b"\xff\xff\xff\xff"
    return bytes(data)


put(assets, "u8_mono_22050_streamed.wav", streamed(made["u8_mono_22050.wav"]))
put(assets, "s16_stereo_44100_streamed.wav", streamed(made["s16_stereo_44100.wav"]))


def data_first(data):
    # The samples before the format, a legal order: the reader must find the format after them.
    fmt_at = data.index(b"fmt ")
    fmt_end = fmt_at + 8 + struct.unpack("<I", data[fmt_at + 4:fmt_at + 8])[0]
    return data[:fmt_at] + data[fmt_end:] + data[fmt_at:fmt_end]


put(assets, "s16_mono_8000_data_first.wav", data_first(made["s16_mono_8000.wav"]))

# ---- a tiny TrueType font: a box glyph for "A" and an empty space ----
from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402


def box():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


builder = FontBuilder(1000, isTTF=True)
builder.setupGlyphOrder([".notdef", "A", "space"])
builder.setupCharacterMap({0x41: "A", 0x20: "space"})
builder.setupGlyf({".notdef": box(), "A": box(), "space": TTGlyphPen(None).glyph()})
builder.setupHorizontalMetrics({".notdef": (600, 100), "A": (600, 100), "space": (300, 0)})
builder.setupHorizontalHeader(ascent=800, descent=-200)
builder.setupNameTable({"familyName": "Korvel Seed", "styleName": "Regular"})
builder.setupOS2()
builder.setupPost()
# A fixed date, so that writing the corpus again changes no byte.
builder.font.recalcTimestamp = False
builder.font["head"].created = builder.font["head"].modified = 3879931872
font = io.BytesIO()
builder.save(font)
put(assets, "tiny.ttf", font.getvalue())

# ---- game folders: a manifest, then "\n@@", a kind letter, a name, "\n" and the body of each file ----
# (fuzz_folder.cpp tells the kinds, and the names "#k").


def folder_seed(manifest, *entries):
    return made[manifest] + b"".join(b"\n@@" + kind + name.encode() + b"\n" + body for kind, name, body in entries)


no_zeros = b"\0\0\0\0"
# The game's own manifest with a picture, the font and both sounds; the theme may grow by declared zeros.
put(folders, "game", folder_seed(
    "generated",
    (b"f", "img/tamb_logo.png", made["rgba8.png"]),
    (b"f", "img/font.ttf", made["tiny.ttf"]),
    (b"f", "sound/dialog.wav", made["u8_mono_22050.wav"]),
    (b"z", "sound/theme.wav", no_zeros + made["s16_stereo_44100.wav"])))
put(folders, "references", folder_seed(
    "references",
    (b"f", "sound/a b.wav", made["mulaw_mono_8000.wav"]),
    (b"f", "img/font.ttf", made["tiny.ttf"])))
# The manifest as an entry of its own, which any kind of entry may replace.
put(folders, "manifest_entry", b"ah" + folder_seed(
    "empty_list",
    (b"f", "manifest", made["one_image"]),
    (b"f", "img/pic.png", made["palette2.png"]))[2:])
# Files laid where the manifest says, by the place of their identifier: "#0" is "f" (the font), "#1" is "snd".
put(folders, "registered", folder_seed(
    "references",
    (b"f", "#0", made["tiny.ttf"]),
    (b"z", "#1", no_zeros + made["u8_mono_22050.wav"])))
put(folders, "registered_image", folder_seed("one_image", (b"f", "#0", made["gray8.png"])))
# A folder and a link inside it.
put(folders, "link", folder_seed(
    "one_image",
    (b"d", "img", b""),
    (b"f", "img/real.png", made["palette2.png"]),
    (b"l", "img/pic.png", b"real.png")))
