"""Containers written byte by byte: zip archives whose parts may be deflate bombs or lie about
their sizes, and compound documents (the OLE2 container of .xls) whose allocation tables and
directory may loop or point anywhere."""
import functools
import struct
import zlib

MB = 1 << 20


# --- zip ------------------------------------------------------------------------------------

class Part:
    """One zip entry: its raw deflate data (or stored bytes), CRC and inflated size."""

    def __init__(self, name, data=None, deflated=None, crc=None, size=None):
        self.name = name.encode() if isinstance(name, str) else name
        if data is not None:
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            self.deflated = packer.compress(data) + packer.flush()
            self.crc = zlib.crc32(data)
            self.size = len(data)
        else:
            self.deflated, self.crc, self.size = deflated, crc, size


@functools.lru_cache(maxsize=None)
def _repeated(head, piece, tail, total):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    crc = zlib.crc32(head)
    out = [packer.compress(head)]
    chunk = piece * max(1, MB // len(piece))
    # Whole pieces only, so that the part stays well formed.
    left = max(0, total - len(head) - len(tail)) // len(piece) * len(piece)
    written = len(head)
    while left > 0:
        part = chunk[:left]
        out.append(packer.compress(part))
        crc = zlib.crc32(part, crc)
        left -= len(part)
        written += len(part)
    out.append(packer.compress(tail))
    crc = zlib.crc32(tail, crc)
    out.append(packer.flush())
    return b"".join(out), crc, written + len(tail)


def repeated_part(name, head, piece, tail, total):
    """A part of `total` bytes: head, then piece repeated, then tail; deflated in chunks."""
    deflated, crc, size = _repeated(head, piece, tail, total)
    return Part(name, deflated=deflated, crc=crc, size=size)


def zip_archive(parts, declared_size=None):
    """The archive. `declared_size(part)` may return the size to write in the headers instead
    of the true one."""
    out = bytearray()
    central = bytearray()
    for part in parts:
        size = part.size if declared_size is None else declared_size(part)
        zip64 = size >= 0xFFFFFFFF or len(part.deflated) >= 0xFFFFFFFF
        offset = len(out)
        local_extra = struct.pack("<HHQQ", 1, 16, size, len(part.deflated)) if zip64 else b""
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45 if zip64 else 20, 0, 8, 0, 0, part.crc & 0xFFFFFFFF,
                           0xFFFFFFFF if zip64 else len(part.deflated), 0xFFFFFFFF if zip64 else size,
                           len(part.name), len(local_extra))
        out += part.name + local_extra + part.deflated
        central_extra = struct.pack("<HHQQ", 1, 16, size, len(part.deflated)) if zip64 else b""
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45 if zip64 else 20, 0, 8, 0, 0,
                               part.crc & 0xFFFFFFFF, 0xFFFFFFFF if zip64 else len(part.deflated),
                               0xFFFFFFFF if zip64 else size, len(part.name), len(central_extra), 0, 0, 0, 0,
                               offset)
        central += part.name + central_extra
    start = len(out)
    out += central
    count = len(parts)
    if count >= 0xFFFF:
        end64 = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(central), start)
        out += struct.pack("<IIQI", 0x07064B50, 0, end64, 1)
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    else:
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(central), start, 0)
    return bytes(out)


# --- compound documents and BIFF ------------------------------------------------------------

FREE, END, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def biff_record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def compound_file(stream_data, name="Workbook", patch=None):
    """A version 3 compound document (512-byte sectors) whose root holds one stream. The
    stream is padded past the mini-stream cutoff so that it lives in ordinary sectors.
    `patch(header, fat, directory)` may rewrite the three (bytearrays) before they are laid out."""
    data = stream_data + b"\x00" * max(0, 4096 - len(stream_data))
    data_sectors = (len(data) + 511) // 512
    data = data + b"\x00" * (data_sectors * 512 - len(data))
    dir_sector = data_sectors
    fat_sectors, difat_sectors = 1, 0
    while fat_sectors * 128 < data_sectors + 1 + fat_sectors + difat_sectors:
        fat_sectors += 1
        difat_sectors = max(0, -(-(fat_sectors - 109) // 127))
    total = data_sectors + 1 + fat_sectors + difat_sectors
    fat = [FREE] * (fat_sectors * 128)
    for i in range(data_sectors):
        fat[i] = i + 1 if i + 1 < data_sectors else END
    fat[dir_sector] = END
    first_fat = dir_sector + 1
    first_difat = first_fat + fat_sectors
    for i in range(fat_sectors):
        fat[first_fat + i] = FAT_SECTOR
    for i in range(difat_sectors):
        fat[first_difat + i] = 0xFFFFFFFC
    fat_bytes = bytearray(struct.pack("<%dI" % len(fat), *fat))
    fat_list = [first_fat + i for i in range(fat_sectors)]
    difat_bytes = bytearray()
    rest = fat_list[109:]
    for i in range(difat_sectors):
        chunk = rest[i * 127:(i + 1) * 127]
        chunk += [FREE] * (127 - len(chunk))
        following = first_difat + i + 1 if i + 1 < difat_sectors else END
        difat_bytes += struct.pack("<128I", *chunk, following)
    assert total == first_difat + difat_sectors

    def entry(entry_name, kind, child, start, size):
        encoded = entry_name.encode("utf-16-le") + b"\x00\x00"
        return (encoded.ljust(64, b"\x00") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", FREE, FREE, child) + b"\x00" * 16 + b"\x00" * 4 + b"\x00" * 16
                + struct.pack("<IQ", start, size))

    directory = bytearray(entry("Root Entry", 5, 1, END, 0) + entry(name, 2, FREE, 0, len(data)))
    directory += b"\x00" * (512 - len(directory))
    header = bytearray(b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\x00" * 16 + struct.pack(
        "<HHHHHH", 0x3E, 3, 0xFFFE, 9, 6, 0) + b"\x00" * 4 + struct.pack(
        "<IIIIIIII", 0, fat_sectors, dir_sector, 0, 4096, END, 0, first_difat if difat_sectors else END)
        + struct.pack("<I", difat_sectors))
    difat = fat_list[:109] + [FREE] * (109 - min(fat_sectors, 109))
    header += struct.pack("<109I", *difat)
    if patch:
        patch(header, fat_bytes, directory)
    return bytes(header) + data + bytes(directory) + bytes(fat_bytes) + bytes(difat_bytes)


def biff_workbook(sheets, globals_extra=b"", sst=None):
    """A BIFF8 workbook stream: globals (with an SST of `sst` strings when given), then one
    substream per (name, cell records) of `sheets`."""
    bof_globals = biff_record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0, 0, 0, 0))
    sst_record = b""
    if sst is not None:
        body = struct.pack("<II", len(sst), len(sst)) + b"".join(
            struct.pack("<HB", len(s), 0) + s for s in sst)
        sst_record = biff_record(0x00FC, body[:8224])
        rest = body[8224:]
        while rest:
            sst_record += biff_record(0x003C, rest[:8224])
            rest = rest[8224:]
    bound = [(name, biff_record(0x0085, struct.pack("<IBB", 0, 0, 0) + struct.pack("<BB", len(name), 0) + name))
             for name, _ in sheets]
    head_len = len(bof_globals) + len(globals_extra) + len(sst_record) + sum(len(b) for _, b in bound) + 4
    offsets, body, at = [], b"", head_len
    for _, records in sheets:
        offsets.append(at)
        sub = biff_record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0, 0, 0, 0)) + records + biff_record(0x000A)
        body += sub
        at += len(sub)
    bound_records = b"".join(record[:4] + struct.pack("<I", offset) + record[8:]
                             for (_, record), offset in zip(bound, offsets))
    return bof_globals + globals_extra + sst_record + bound_records + biff_record(0x000A) + body


def label_sst(row, col, index):
    return biff_record(0x00FD, struct.pack("<HHHI", row, col, 15, index))


def number(row, col, value):
    return biff_record(0x0203, struct.pack("<HHHd", row, col, 15, value))


def label(row, col, text):
    return biff_record(0x0204, struct.pack("<HHHHB", row, col, 15, len(text), 0) + text)
