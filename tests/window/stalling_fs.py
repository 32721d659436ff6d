#!/usr/bin/python3
"""A FUSE file system of one file whose reads stall, as a hung network
mount's do: `stalling_fs.py MOUNTPOINT SOURCE SECONDS LOG` shows SOURCE's
bytes as MOUNTPOINT/move.wav; each read waits SECONDS before it answers and
writes a line to LOG as it starts. Runs in the foreground until killed."""
import errno
import os
import stat
import sys
import time

import fuse

fuse.fuse_python_api = (0, 2)

NAME = "/move.wav"


class StallingFs(fuse.Fuse):
    def __init__(self, source, seconds, log, *args, **kwargs):
        super().__init__(*args, **kwargs)
        with open(source, "rb") as f:
            self.data = f.read()
        self.seconds = seconds
        self.log = log

    def getattr(self, path):
        st = fuse.Stat()
        if path == "/":
            st.st_mode = stat.S_IFDIR | 0o755
            st.st_nlink = 2
        elif path == NAME:
            st.st_mode = stat.S_IFREG | 0o444
            st.st_nlink = 1
            st.st_size = len(self.data)
        else:
            return -errno.ENOENT
        return st

    def readdir(self, path, offset):
        for name in (".", "..", NAME[1:]):
            yield fuse.Direntry(name)

    def open(self, path, flags):
        return 0 if path == NAME else -errno.ENOENT

    def read(self, path, size, offset):
        with open(self.log, "a") as f:
            f.write("read %d at %d\n" % (size, offset))
        time.sleep(self.seconds)
        return self.data[offset:offset + size]


def main():
    mountpoint, source, seconds, log = sys.argv[1:5]
    # Foreground, with direct reads: every read of the file asks this
    # process, none is answered from the page cache.
    server = StallingFs(source, float(seconds), log, version="stalling_fs",
                        dash_s_do="setsingle")
    server.fuse_args.mountpoint = mountpoint
    server.fuse_args.setmod("foreground")
    server.fuse_args.add("direct_io")
    server.main()


if __name__ == "__main__":
    main()
