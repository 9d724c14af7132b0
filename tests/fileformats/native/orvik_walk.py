#!/usr/bin/env python3
"""An independent reader of .orvik files, written from the format's
description with struct and zlib only, to check what our writer makes.

It walks every record, checks every directory CRC, that blocks lie back to
back right before their directory, and decodes planes from the tile pool.

    orvik_walk.py FILE                        # walk, print a summary
    orvik_walk.py FILE --expect-composite RAW # and compare the composite

RAW holds the composite's channels in increasing channel id, each row by row
in little-endian elements (1, 2, 4 or 8 bytes by type). Exit code 0 when
everything checks, 1 with a message otherwise.

To read more record kinds, add a handler to Walker.RECORD_READERS.
"""

import argparse
import struct
import sys
import zlib

SIGNATURE = b"Orvik\r\n\x00"
TAG_MASK = 0xFFFFFF
LONG_FORM = 0x80000000

# Records with a directory of their own: every tag with bit 23 set, except
# the JPEG thumbnail of older files.
PLAIN_RECORD_TAGS = {0x800003}

TAG_COMPOSITE = 0x800001
TAG_PREVIEW = 0x800013
TAG_DOCUMENT = 0x800017
TAG_DOCUMENT_OLD = 0x80000D
TAG_FILE_METADATA = 0x80000F
TAG_POOL = 30
TAG_POOL_OLD = 13
TAG_CHANNEL = 25
TAG_CHANNEL_OLD = 2

ELEMENT_SIZE = {-1: 1, -2: 2, -3: 4, -4: 8}
ELEMENT_FORMAT = {-1: "<B", -2: "<H", -3: "<f", -4: "<d"}
TILE = 64
TILE_ITEMS = TILE * TILE
UNIFORM_FORM = 77


class Damaged(Exception):
    pass


class Block:
    """A window [start, end) of the file's bytes."""

    def __init__(self, data, start, end, tag=None):
        if not (0 <= start <= end <= len(data)):
            raise Damaged("block %r [%d, %d) outside the file" % (tag, start, end))
        self.data, self.start, self.end, self.tag = data, start, end, tag
        self.pos = start

    def take(self, n):
        if self.pos + n > self.end:
            raise Damaged("read past block %r at %d" % (self.tag, self.pos))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))

    def u8(self):
        return self.unpack("<B")[0]

    def i8(self):
        return self.unpack("<b")[0]

    def u16(self):
        return self.unpack("<H")[0]

    def u32(self):
        return self.unpack("<I")[0]

    def leb128(self):
        value = 0
        for i in range(5):
            b = self.u8()
            value |= (b & 0x7F) << (7 * i)
            if not b & 0x80:
                if value > 0xFFFFFFFF:
                    raise Damaged("LEB128 past 32 bits")
                return value
        raise Damaged("LEB128 over 5 bytes")

    def string16(self):
        units = []
        while True:
            u = self.u16()
            if u == 0:
                return struct.pack("<%dH" % len(units), *units).decode("utf-16-le", "replace")
            units.append(u)

    def cstring(self):
        out = bytearray()
        while True:
            b = self.u8()
            if b == 0:
                return bytes(out)
            out.append(b)


class Record:
    """A record: fixed fields [start, base), blocks [base, directory), the
    directory entries, their CRC and the directory length."""

    def __init__(self, block):
        self.block = block
        size = block.end - block.start
        if size < 4:
            raise Damaged("record %r shorter than its directory length" % block.tag)
        (n,) = struct.unpack_from("<I", block.data, block.end - 4)
        if n < 4 or n > size - 4:
            raise Damaged("record %r: directory length %d" % (block.tag, n))
        dir_start = block.end - 4 - n
        entry_bytes = block.data[dir_start:block.end - 8]
        (stored_crc,) = struct.unpack_from("<I", block.data, block.end - 8)
        if zlib.crc32(entry_bytes) & 0xFFFFFFFF != stored_crc:
            raise Damaged("record %r: CRC error" % block.tag)
        self.entries = []  # (tag, length)
        at = 0
        while at < len(entry_bytes):
            if at + 8 > len(entry_bytes):
                raise Damaged("record %r: cut directory entry" % block.tag)
            (word,) = struct.unpack_from("<I", entry_bytes, at)
            if word & LONG_FORM:
                if at + 12 > len(entry_bytes):
                    raise Damaged("record %r: cut long entry" % block.tag)
                (length,) = struct.unpack_from("<Q", entry_bytes, at + 4)
                if length < 1 << 32:
                    raise Damaged("record %r: long form below 2^32" % block.tag)
                at += 12
            else:
                (length,) = struct.unpack_from("<I", entry_bytes, at + 4)
                at += 8
            if word & 0x7F000000:
                raise Damaged("record %r: bits 24-30 of a tag word set" % block.tag)
            # Only an adjustment's parameter block may be entered empty.
            if length == 0 and word & TAG_MASK != 34:
                raise Damaged("record %r: entry of length 0" % block.tag)
            self.entries.append((word & TAG_MASK, length))
        # Blocks lie back to back and end where the directory starts.
        self.base = dir_start - sum(length for _, length in self.entries)
        if self.base < block.start:
            raise Damaged("record %r: blocks overlap its fixed fields" % block.tag)

    def blocks(self, wanted=None):
        at = self.base
        for tag, length in self.entries:
            if wanted is None or tag in wanted:
                yield Block(self.block.data, at, at + length, tag)
            at += length


class Walker:
    def __init__(self, data):
        self.data = data
        self.records = 0
        self.summary = []
        self.pool = []  # (position of the item's u16, codec id)

    def walk(self):
        if self.data[:8] != SIGNATURE:
            raise Damaged("no signature")
        top = Record(Block(self.data, 8, len(self.data), "file"))
        if top.base != 10:
            raise Damaged("top-level blocks start at %d, not 10" % top.base)
        (self.active,) = struct.unpack_from("<H", self.data, 8)
        self.top = top
        self.read_pool(top)
        self.walk_record(top)
        return self

    def walk_record(self, record, depth=0):
        self.records += 1
        if depth > 300:
            raise Damaged("records nest deeper than 300")
        for block in record.blocks():
            if block.end == block.start:
                continue
            reader = self.RECORD_READERS.get(block.tag)
            if reader:
                reader(self, block)
            if block.tag & 0x800000 and block.tag not in PLAIN_RECORD_TAGS:
                self.walk_record(Record(block), depth + 1)

    # ---- record readers (summaries; extend here) ----

    def read_document(self, block):
        name = block.string16()
        width, height, channels = block.unpack("<III")
        sample = block.i8()
        self.summary.append("document %r %dx%d channels 0x%x type %d" % (name, width, height, channels, sample))

    def read_metadata(self, block):
        name = block.cstring()
        self.summary.append("metadata %r" % name)

    LAYER_KINDS = {
        0x800006: "group", 0x800007: "raster", 0x80000A: "adjustment", 0x80000B: "shapes",
        0x80000C: "styled raster", 0x800016: "text on path", 0x800018: "text", 0x800019: "smart object",
    }

    def read_layer(self, block):
        # The common layer header: id, name, flags, locks, offset, size,
        # blend channels, mode, opacity, blend-if bytes, selected flag.
        (layer_id,) = block.unpack("<I")
        name = block.string16()
        block.unpack("<IIiiiiIif")
        block.take(9)
        line = "layer %s %r id %d" % (self.LAYER_KINDS[block.tag], name, layer_id)
        if block.tag == 0x80000A:
            kind = block.u32()
            line += " kind %d" % kind
            for params in Record(block).blocks({34}):
                self.read_adjustment_params(kind, params)
        elif block.tag == 0x800019:
            line += " embedded" if block.u8() else " linked"
        self.summary.append(line)

    def read_smart_filter(self, block):
        disabled = block.u8()
        filter_id = block.string16()
        block.string16()
        (n,) = block.unpack("<Q")
        if block.pos + n > block.end:
            raise Damaged("filter parameters past their record")
        block.take(n)
        mode, opacity = block.unpack("<If")
        self.summary.append("smart filter %r disabled %d mode %d" % (filter_id, disabled, mode))

    # Layer-effect records: tag -> (kind, layout).
    EFFECT_TAGS = {
        14: ("ColorOverlay", "head"), 15: ("ColorStroke", "stroke"), 16: ("DropShadow", "shadow short"),
        17: ("Bevel", "emboss legacy"), 18: ("Emboss", "emboss legacy"), 19: ("Scarf", "emboss legacy"),
        20: ("InnerGlow", "glow short"), 21: ("InnerShadow", "inner short"), 22: ("OuterGlow", "glow short"),
        24: ("Satin", "satin short"), 43: ("Bevel", "emboss"), 44: ("Emboss", "emboss"), 45: ("Scarf", "emboss"),
        46: ("InnerShadow", "inner"), 47: ("InnerGlow", "glow"), 48: ("OuterGlow", "glow"),
        49: ("DropShadow", "shadow"), 50: ("Satin", "satin"),
    }

    @staticmethod
    def colour(block):
        """A colour value record: its length byte counts the whole record."""
        start = block.pos
        length = block.u8()
        if length < 2 or start + length > block.end:
            raise Damaged("colour record of %d bytes" % length)
        block.pos = start + length

    @staticmethod
    def contour(block):
        block.string16()
        block.unpack("<iB")
        n = block.u32()
        if block.pos + 17 * n > block.end:
            raise Damaged("contour of %d points past its record" % n)
        block.take(17 * n)

    def read_effect(self, block):
        kind, layout = self.EFFECT_TAGS[block.tag]
        disabled = block.u8()
        if layout.startswith("emboss"):
            block.unpack("<If")  # highlight combiner
            if layout == "emboss":
                block.unpack("<If")  # shadow combiner
            self.colour(block)
            self.colour(block)
            if layout == "emboss legacy":
                block.unpack("<II")  # the two percents
            block.unpack("<7i")
            if layout == "emboss":
                block.u8()  # up
            block.u8()  # position
        else:
            block.unpack("<If")
            self.colour(block)
            fields = {"head": "", "stroke": "<iIiiB", "shadow short": "<4i", "shadow": "<4iB",
                      "inner short": "<4i", "inner": "<4i", "satin short": "<3iB", "satin": "<3iB",
                      "glow short": "<3i", "glow": "<3i"}[layout]
            if fields:
                block.unpack(fields)
            if layout in ("shadow", "inner", "satin", "glow"):
                self.contour(block)
        if block.pos != block.end:
            raise Damaged("effect %s: %d bytes left in its record" % (kind, block.end - block.pos))
        return "%s%s" % (kind, " (off)" if disabled else "")

    def read_effects(self, block):
        kinds = [self.read_effect(effect) for effect in Record(block).blocks(set(self.EFFECT_TAGS))]
        self.summary.append("effects " + ", ".join(kinds))

    # The parameter block of each adjustment kind: fixed sizes, or a reader.
    ADJUSTMENT_SIZES = {3: 40, 4: 16, 6: 0, 7: 4, 8: 8, 9: 36, 10: 16, 11: 20, 13: 40, 14: 148, 16: 12}

    def read_adjustment_params(self, kind, block):
        size = block.end - block.start
        if kind in self.ADJUSTMENT_SIZES:
            if size != self.ADJUSTMENT_SIZES[kind]:
                raise Damaged("adjustment %d: %d parameter bytes" % (kind, size))
        elif kind == 5:
            if size not in (196, 212):
                raise Damaged("hue/saturation: %d parameter bytes" % size)
        elif kind == 1:
            n = block.u32()
            block.take(24 * n)
        elif kind == 2:
            for _ in range(block.u32()):
                block.unpack("<IB")
                points, table = block.unpack("<ii")
                block.take(8 * max(points, 0) + 4 * max(table, 0))
        elif kind == 12:
            block.unpack("<If")
            block.u32()  # gradient smoothness
            for _ in range(block.u32()):
                block.unpack("<fBBI")
                self.colour(block)
        elif kind == 15:
            name = block.string16()
            if name:
                curve, lattice = block.unpack("<II")
                if curve > 4096 or lattice > 256:
                    raise Damaged("3D LUT sizes %d, %d" % (curve, lattice))
                block.take(4 * (3 * curve + 3 * lattice ** 3))
            else:
                block.unpack("<II")
        if kind in (1, 2, 12, 15) and block.pos != block.end:
            raise Damaged("adjustment %d: %d parameter bytes left" % (kind, block.end - block.pos))

    RECORD_READERS = {
        TAG_DOCUMENT: read_document,
        0x800010: read_effects,
        TAG_FILE_METADATA: read_metadata,
        0x800004: read_metadata,
        0x800023: read_smart_filter,
    }
    RECORD_READERS.update(dict.fromkeys(LAYER_KINDS, read_layer))

    # ---- tile pool and planes ----

    def read_pool(self, top):
        for block in top.blocks({TAG_POOL, TAG_POOL_OLD}):
            codec = block.u8() if block.tag == TAG_POOL else 2
            while block.pos < block.end:
                self.pool.append((block.pos, codec))
                n = block.u16()
                if block.pos + n > block.end:
                    raise Damaged("pool item past its block")
                block.pos += n

    def pool_tile(self, index, sample):
        """The 4096 elements of pool item index as bytes."""
        if index >= len(self.pool):
            raise Damaged("pool index %d of %d" % (index, len(self.pool)))
        at, codec = self.pool[index]
        size = ELEMENT_SIZE[sample]
        (n,) = struct.unpack_from("<H", self.data, at)
        payload = self.data[at + 2:at + 2 + n]
        if n == size:
            return payload * TILE_ITEMS
        if codec == 0:
            tile = payload
        elif codec in (1, 2):
            z = zlib.decompressobj()
            tile = z.decompress(payload)
            if not z.eof:
                raise Damaged("pool item %d: cut zlib stream" % index)
            if codec == 2:
                tile = tile[1:]  # the mode byte of a whole tile
        else:
            return None  # the lossy codec is not decoded here
        if len(tile) != TILE_ITEMS * size:
            raise Damaged("pool item %d: %d bytes" % (index, len(tile)))
        return tile

    def read_channel(self, block):
        """(width, height, type, row-major element bytes or None)."""
        width, height = block.unpack("<II")
        sample = block.i8()
        if sample not in ELEMENT_SIZE:
            raise Damaged("channel element type %d" % sample)
        size = ELEMENT_SIZE[sample]
        if block.tag == TAG_CHANNEL:
            form = block.u8()
            uniform = form == UNIFORM_FORM
        else:
            uniform = block.end - block.start == size + 9
        if uniform:
            value = block.take(size)
            return width, height, sample, value * (width * height)
        across, down = (width + TILE - 1) // TILE, (height + TILE - 1) // TILE
        out = bytearray(width * height * size)
        for ty in range(down):
            for tx in range(across):
                tile = self.pool_tile(block.leb128(), sample)
                if tile is None:
                    return width, height, sample, None
                for row in range(min(TILE, height - ty * TILE)):
                    y = ty * TILE + row
                    cols = min(TILE, width - tx * TILE)
                    src = row * TILE * size
                    dst = (y * width + tx * TILE) * size
                    out[dst:dst + cols * size] = tile[src:src + cols * size]
        return width, height, sample, bytes(out)

    def read_plane(self, block):
        """{channel id: (width, height, type, bytes)} of a plane block."""
        record = Record(block)
        channels = block.u32() & 0x7FFFFFFF
        ids = [i for i in range(31) if channels >> i & 1]
        if not ids:
            raise Damaged("plane without channels")
        records = list(record.blocks({TAG_CHANNEL, TAG_CHANNEL_OLD}))
        if not record.entries:
            sample = block.i8()
            return {i: (0, 0, sample, b"") for i in ids}
        if len(records) < len(ids):
            raise Damaged("plane: %d channel records for %d channels" % (len(records), len(ids)))
        return {i: self.read_channel(r) for i, r in zip(ids, records)}

    def composite(self):
        blocks = list(self.top.blocks({TAG_COMPOSITE}))
        if not blocks:
            raise Damaged("no composite plane")
        return self.read_plane(blocks[0])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--expect-composite", metavar="RAW")
    args = parser.parse_args(argv)
    with open(args.file, "rb") as f:
        data = f.read()
    try:
        walker = Walker(data).walk()
        print("%s: %d records, %d pool items, active document %d" %
              (args.file, walker.records, len(walker.pool), walker.active))
        for line in walker.summary:
            print("  " + line)
        if args.expect_composite:
            plane = walker.composite()
            with open(args.expect_composite, "rb") as f:
                expected = f.read()
            got = bytearray()
            for channel_id in sorted(plane):
                width, height, sample, pixels = plane[channel_id]
                if pixels is None:
                    raise Damaged("composite channel %d is lossy" % channel_id)
                got += pixels
            if bytes(got) != expected:
                raise Damaged("composite differs (%d bytes read, %d expected)" % (len(got), len(expected)))
            print("  composite: %d channels equal" % len(plane))
    except Damaged as e:
        print("%s: %s" % (args.file, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
