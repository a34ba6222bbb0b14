"""Advance widths of a TrueType font, read straight from its tables.

Only what word tiles need: the cmap (format 4, Unicode BMP) to find a glyph,
hmtx for its advance, head for the units per em. No kerning: tile padding
absorbs the few units it would change.
"""
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self._data = f.read()
        self._tables = self._read_directory()
        self.units_per_em = struct.unpack_from(">H", self._table("head"), 18)[0]
        self._advances = self._read_advances()
        self._cmap = self._read_cmap()

    def _read_directory(self):
        num_tables = struct.unpack_from(">H", self._data, 4)[0]
        tables = {}
        for i in range(num_tables):
            tag, _checksum, offset, length = struct.unpack_from(">4sIII", self._data, 12 + 16 * i)
            tables[tag.decode("latin-1")] = (offset, length)
        return tables

    def _table(self, tag):
        offset, length = self._tables[tag]
        return self._data[offset:offset + length]

    def _read_advances(self):
        num_metrics = struct.unpack_from(">H", self._table("hhea"), 34)[0]
        hmtx = self._table("hmtx")
        return [struct.unpack_from(">H", hmtx, 4 * i)[0] for i in range(num_metrics)]

    def _read_cmap(self):
        cmap = self._table("cmap")
        count = struct.unpack_from(">H", cmap, 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", cmap, 4 + 8 * i)
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", cmap, offset)[0] == 4:
                return self._read_format4(cmap, offset)
        raise ValueError("font has no Unicode BMP cmap")

    @staticmethod
    def _read_format4(cmap, base):
        seg_count = struct.unpack_from(">H", cmap, base + 6)[0] // 2
        ends_at = base + 14
        starts_at = ends_at + 2 * seg_count + 2
        deltas_at = starts_at + 2 * seg_count
        ranges_at = deltas_at + 2 * seg_count
        mapping = {}
        for s in range(seg_count):
            end = struct.unpack_from(">H", cmap, ends_at + 2 * s)[0]
            start = struct.unpack_from(">H", cmap, starts_at + 2 * s)[0]
            delta = struct.unpack_from(">h", cmap, deltas_at + 2 * s)[0]
            range_offset = struct.unpack_from(">H", cmap, ranges_at + 2 * s)[0]
            if start == 0xFFFF:
                continue
            for code in range(start, end + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + range_offset + 2 * (code - start)
                    glyph = struct.unpack_from(">H", cmap, at)[0]
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                if glyph:
                    mapping[code] = glyph
        return mapping

    def advance(self, char):
        glyph = self._cmap.get(ord(char), 0)
        return self._advances[min(glyph, len(self._advances) - 1)]

    def text_width(self, text, size):
        """Width of text set at size (pixels per em), in pixels."""
        return sum(self.advance(c) for c in text) * size / self.units_per_em
