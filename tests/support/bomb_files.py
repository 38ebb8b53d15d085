#!/usr/bin/env python3
"""Writes the small files that claim to be huge, for the memory tests and benchmarks:

    bomb_files.py wav <out> <bytes>             8-bit mono WAV at 1 kHz of <bytes> samples
    bomb_files.py sparse_wav <out> <bytes>      16-bit stereo WAV at 44.1 kHz, its samples a hole
    bomb_files.py empty_chunks <out> <n> sparse|real   "RIFF....WAVE" and <n> empty chunks
    bomb_files.py png <out> <side>              a black square PNG of <side> pixels, a few KB
    bomb_files.py manifest <out> <game manifest> <records> <length>   the game's records, then <records>
                                                more sharing one <length>-character path by reference
    bomb_files.py records <out> <game manifest> <records>   the game's records, then <records> more of a
                                                few bytes each, every one with an identifier of its own
    bomb_files.py kern_font <out> <font> <bytes>   the TrueType <font> with its `kern` table claiming
                                                <bytes>, the file made that long by a hole
"""
import struct
import sys
import zlib

kind, out = sys.argv[1], sys.argv[2]


def wav(count):
    fmt = struct.pack("<HHIIHH", 1, 1, 1000, 1000, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", count)
    with open(out, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body) + count))
        f.write(body)
        f.write(b"\x80" * count)


def sparse_wav(count):
    # Only the header is written: the samples are a hole the file system reads back as zeros (silence).
    fmt = struct.pack("<HHIIHH", 1, 2, 44100, 44100 * 4, 4, 16)
    with open(out, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + count) + b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
                + b"data" + struct.pack("<I", count))
        f.truncate(44 + count)


def empty_chunks(count, sparse):
    # "RIFF", a length, "WAVE" and zeros: read as chunk headers, every 8 zero bytes are an empty chunk of
    # no interest, `count` of them. Sparse, the zeros are a hole the file system reads back.
    with open(out, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", min(4 + 8 * count, 0xFFFFFFFF)) + b"WAVE")
        if sparse:
            f.truncate(12 + 8 * count)
        else:
            f.write(bytes(8 * count))


def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def png(side):
    # Grey, 8 bits: each row is a filter byte and `side` zero pixels, and zlib shrinks zeros a thousandfold.
    packer = zlib.compressobj(9)
    row = bytes(side + 1)
    compressed = [packer.compress(row * min(1000, side - done)) for done in range(0, side, 1000)]
    compressed.append(packer.flush())
    header = struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0)
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(compressed))
                + chunk(b"IEND", b""))


def shared_path_manifest(game_manifest, records, length):
    # The game's own records, then `records` more whose path is one `length`-character string, written
    # once and then named by its place in the string table.
    text = open(game_manifest, "rb").read()
    assert text.endswith(b"h")
    strings, at = 0, 0
    while at < len(text):
        if text[at:at + 1] == b"y":
            colon = text.index(b":", at)
            at = colon + 1 + int(text[at + 1:colon])
            strings += 1
        else:
            at += 1

    def y(s):
        return b"y%d:%s" % (len(s), s)

    first = b"c" + y(b"kit.AssetData") + y(b"id") + y(b"bomb0") + y(b"path") + y(b"a" * length) + b"g"
    record, id_field, path_field, path = strings, strings + 1, strings + 3, strings + 4
    rest = b"".join(b"cR%dR%d%sR%dR%dg" % (record, id_field, y(b"bomb%d" % i), path_field, path)
                    for i in range(1, records))
    with open(out, "wb") as f:
        f.write(text[:-1] + first + rest + b"h")


def records(game_manifest, count):
    # Strings 0 and 1 of the game's manifest are the record's type name and "id": each record is those two
    # by reference and an identifier of four characters, 13 bytes.
    text = open(game_manifest, "rb").read()
    assert text.endswith(b"h")
    digits = b"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    assert count <= len(digits) ** 4

    def name(i):
        return bytes(digits[i // len(digits) ** k % len(digits)] for k in range(4))

    with open(out, "wb") as f:
        f.write(text[:-1] + b"".join(b"cR0R1y4:%sg" % name(i) for i in range(count)) + b"h")


def kern_font(font, claimed):
    # The table keeps its place and claims `claimed` bytes from there; the file grows to hold them as a
    # hole, so it takes no more room on disk than the font.
    data = bytearray(open(font, "rb").read())
    for entry in range(12, 12 + 16 * struct.unpack(">H", data[4:6])[0], 16):
        if data[entry:entry + 4] == b"kern":
            offset = struct.unpack(">I", data[entry + 8:entry + 12])[0]
            data[entry + 12:entry + 16] = struct.pack(">I", claimed)
            break
    else:
        sys.exit("no kern table in " + font)
    with open(out, "wb") as f:
        f.write(data)
        f.truncate(max(len(data), offset + claimed))


if kind == "wav":
    wav(int(sys.argv[3]))
elif kind == "sparse_wav":
    sparse_wav(int(sys.argv[3]))
elif kind == "empty_chunks":
    empty_chunks(int(sys.argv[3]), sys.argv[4] == "sparse")
elif kind == "png":
    png(int(sys.argv[3]))
elif kind == "records":
    records(sys.argv[3], int(sys.argv[4]))
elif kind == "kern_font":
    kern_font(sys.argv[3], int(sys.argv[4]))
else:
    shared_path_manifest(sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
