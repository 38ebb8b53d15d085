#!/usr/bin/env python3
"""Writes the small files that claim to be huge, for the memory tests and benchmarks:

    bomb_files.py wav <out> <bytes>             8-bit mono WAV at 1 kHz of <bytes> samples
    bomb_files.py sparse_wav <out> <bytes>      16-bit stereo WAV at 44.1 kHz, its samples a hole
    bomb_files.py empty_chunks <out> <n> sparse|real   "RIFF....WAVE" and <n> empty chunks
    bomb_files.py png <out> <side>              a black square PNG of <side> pixels, a few KB
    bomb_files.py manifest <out> <game manifest> <records> <length>   the game's records, then <records>
                                                more sharing one <length>-character path by reference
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


if kind == "wav":
    wav(int(sys.argv[3]))
elif kind == "sparse_wav":
    sparse_wav(int(sys.argv[3]))
elif kind == "empty_chunks":
    empty_chunks(int(sys.argv[3]), sys.argv[4] == "sparse")
elif kind == "png":
    png(int(sys.argv[3]))
else:
    shared_path_manifest(sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
