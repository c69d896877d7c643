#!/usr/bin/env python3
"""Puts the PNG images a converted scene file references into the file itself.

`mkm3g convert` writes each texture image beside the scene and references it
externally. A scene read from the resource pack has no folder of its own: the
Loader would look for the image in the application's data folder, where nothing
puts it. So the external-reference section is replaced by one holding an
Image2D record per reference, at the same object indices (every reference to the
image stays valid), the header's external-reference flag is cleared and its total
file size updated.

    embed_images.py IN.m3g OUT.m3g
"""
import os
import struct
import sys
import zlib

IMAGE2D = 10
FORMATS = {2: (99, 3), 6: (100, 4)}  # PNG colour type -> (engine format, bytes per pixel)


def decode_png(data):
    """The pixel rows of an 8-bit, non-interlaced RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace or colour not in FORMATS:
        raise ValueError("only 8-bit non-interlaced RGB or RGBA images are embedded")
    fmt, bpp = FORMATS[colour]
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += row
        previous = row
    return fmt, width, height, bytes(out)


def section(payload):
    """A stored section: compression byte, total and payload lengths, payload, Adler-32."""
    head = struct.pack("<BII", 0, 1 + 4 + 4 + len(payload) + 4, len(payload))
    return head + payload + struct.pack("<I", zlib.adler32(head + payload) & 0xFFFFFFFF)


def read_sections(data, pos):
    sections = []
    while pos < len(data):
        compression, total, length = struct.unpack("<BII", data[pos:pos + 9])
        sections.append((compression, data[pos:pos + total], data[pos + 9:pos + total - 4]))
        pos += total
    return sections


def records(payload):
    pos = 0
    while pos < len(payload):
        kind, length = struct.unpack("<BI", payload[pos:pos + 5])
        yield kind, payload[pos + 5:pos + 5 + length]
        pos += 5 + length


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: embed_images.py IN.m3g OUT.m3g\n")
        return 2
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        data = f.read()
    identifier = data[:12]
    sections = read_sections(data, 12)
    header_kind, header_body = next(records(sections[0][2]))
    if header_kind != 0 or sections[0][0] != 0:
        raise SystemExit("embed_images.py: %s: the first section holds no stored header" % source)
    if header_body[2] == 0:
        out_sections = [s[1] for s in sections[1:]]
    else:
        images = bytearray()
        for kind, body in records(sections[1][2]):
            uri = body.split(b"\0", 1)[0].decode()
            if kind != 255 or os.path.basename(uri) != uri or not uri.lower().endswith(".png"):
                raise SystemExit("embed_images.py: %s: external reference %r is no image beside it" % (source, uri))
            with open(os.path.join(os.path.dirname(source) or ".", uri), "rb") as f:
                fmt, width, height, pixels = decode_png(f.read())
            # Object3D (user id, no tracks, no parameters), then an immutable image without palette.
            image = struct.pack("<iIIBBIII", 0, 0, 0, fmt, 0, width, height, 0) + struct.pack("<I", len(pixels))
            image += pixels
            images += struct.pack("<BI", IMAGE2D, len(image)) + image
        # Compressed like the converter's objects: the raw pixels are most of the file.
        compressed = zlib.compress(bytes(images), 9)
        head = struct.pack("<BII", 1, 1 + 4 + 4 + len(compressed) + 4, len(images))
        image_section = head + compressed + struct.pack("<I", zlib.adler32(head + compressed) & 0xFFFFFFFF)
        out_sections = [image_section] + [s[1] for s in sections[2:]]
    rest = b"".join(out_sections)
    # The header's total file size counts itself; its section's length does not change.
    header_length = len(sections[0][1])
    total = 12 + header_length + len(rest)
    body = bytearray(header_body)
    body[2] = 0
    struct.pack_into("<I", body, 3, total)
    header_section = section(struct.pack("<BI", 0, len(body)) + bytes(body))
    assert len(header_section) == header_length
    with open(target, "wb") as f:
        f.write(identifier + header_section + rest)
    return 0


if __name__ == "__main__":
    sys.exit(main())
