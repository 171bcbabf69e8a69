#!/usr/bin/env python3
"""Writes one release archive so that the same inputs give the same bytes.

    make_archive.py OUT.zip FOLDER SOURCE_DATE_EPOCH NAME=PATH...

Every entry goes under FOLDER/ in the archive, in sorted order, dated
SOURCE_DATE_EPOCH (UTC), with fixed permissions. Entries whose name ends in
.txt are text: stored as UTF-8 with a byte-order mark and CR LF line ends, the
form every Windows Notepad shows correctly. Names outside ASCII are stored as
UTF-8 (the archive marks them so).
"""
import sys
import time
import zipfile

TEXT_SUFFIX = ".txt"
BOM = b"\xef\xbb\xbf"


def windows_text(data: bytes) -> bytes:
    text = data.decode("utf-8")  # refuses a guide that is not UTF-8
    if text.startswith("\ufeff"):
        text = text[1:]
    lines = text.replace("\r\n", "\n").split("\n")
    return BOM + "\r\n".join(lines).encode("utf-8")


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    out, folder, epoch = argv[1], argv[2], int(argv[3])
    entries = dict(arg.split("=", 1) for arg in argv[4:])
    # Zip dates start in 1980 and have two-second steps.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(out, "w") as archive:
        for name in sorted(entries):
            with open(entries[name], "rb") as source:
                data = source.read()
            if name.endswith(TEXT_SUFFIX):
                data = windows_text(data)
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below count
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            archive.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
