"""Writes compound files of many shapes with the project's writer (through
compound_driver) and reads them back with olefile and a few direct reads of
the header.

  check_compound_writer.py <compound_driver> <work folder>
"""

import datetime
import os
import struct
import subprocess
import sys
import unittest

import olefile

DRIVER = None
WORK = None
UTC = datetime.timezone.utc
EPOCH = datetime.datetime(1601, 1, 1, tzinfo=UTC)


def filetime(text):
    if text == "-":
        return 0
    moment = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%f").replace(tzinfo=UTC)
    delta = moment - EPOCH
    return (delta.days * 86400 + delta.seconds) * 10_000_000 + delta.microseconds * 10


def content(size, seed):
    return bytes((seed + 131 * i + i // 256) & 0xFF for i in range(size))


class Storage:
    def __init__(self, name, class_id="-", created="-", modified="-"):
        self.name, self.class_id, self.created, self.modified = name, class_id, created, modified
        self.children = []

    def storage(self, name, class_id="-", created="-", modified="-"):
        child = Storage(name, class_id, created, modified)
        self.children.append(child)
        return child

    def stream(self, name, size, seed=0):
        self.children.append(Stream(name, size, seed))
        return self


class Stream:
    def __init__(self, name, size, seed):
        self.name, self.size, self.seed = name, size, seed


def description(root):
    """The driver's input, and every (path, node) of the tree."""
    lines = [f"root {root.class_id} {root.created} {root.modified}"]
    nodes = []

    def walk(node, number, path):
        for child in node.children:
            child_number = len(lines)
            child_path = path + [child.name]
            nodes.append((child_path, child))
            if isinstance(child, Storage):
                lines.append(f"storage {number} {child.name} {child.class_id} {child.created} {child.modified}")
                walk(child, child_number, child_path)
            else:
                lines.append(f"stream {number} {child.name} {child.size} {child.seed}")

    walk(root, 0, [])
    return "\n".join(lines) + "\n", nodes


def cases():
    empty = Storage("Root Entry")

    sizes = Storage("Root Entry", "{00000000-0000-0000-C000-000000000046}", "-", "2000-02-29T23:59:59.999")
    for i, size in enumerate([0, 1, 63, 64, 65, 4095, 4096, 4097, 70000]):
        sizes.stream(f"S{size}", size, seed=i)

    nested = Storage("Root Entry")
    a = nested.storage("Alpha", "{6CF01AE9-6646-4A88-8788-137353E38F9D}", "1601-01-01T00:00:00.001",
                       "9999-12-31T23:59:59.999")
    b = a.storage("beta", "-", "1970-01-01T00:00:00.000", "2018-01-10T14:10:40.817")
    c = b.storage("C", "{01234567-89AB-CDEF-0123-456789ABCDEF}", "2019-11-27T20:25:24.461", "-")
    c.stream("deep", 300, 7)
    b.stream("x", 5, 1).stream("Y", 6, 2)
    nested.stream("CONTENTS", 60, 3)
    for count in (1, 2, 3, 4, 5, 7, 8, 15, 16, 20):
        s = nested.storage(f"N{count}")
        for k in range(count):
            # Names of different lengths and cases, given out of order.
            name = ["zz", "a", "B", "Ab", "aC", "QQQ", "m", "Long_name_without_blanks", "k9"][k % 9] + str(k // 9 or "")
            s.stream(name, k * 17, k)

    large = Storage("Root Entry")
    large.stream("big", 1_000_000, 5).stream("small", 100, 6)
    wide = large.storage("wide")
    for k in range(40):
        wide.stream(f"s{k:02d}", 64 * k, k)

    return {"empty": empty, "sizes": sizes, "nested": nested, "large": large}


def sibling_key(name):
    return (len(name), name.upper())


class CompoundWriterTest(unittest.TestCase):
    def write(self, case, root):
        text, nodes = description(root)
        path = os.path.join(WORK, case + ".cfb")
        subprocess.run([DRIVER, path], input=text.encode(), check=True)
        with open(path, "rb") as f:
            data = f.read()
        return data, olefile.OleFileIO(data, raise_defects=olefile.DEFECT_INCORRECT), nodes

    def test_header(self):
        for case, root in cases().items():
            with self.subTest(case):
                data, ole, _ = self.write(case, root)
                self.assertEqual(data[:8], bytes.fromhex("D0CF11E0A1B11AE1"))
                self.assertEqual(data[8:24], bytes(16))
                self.assertEqual(struct.unpack_from("<HHHHH", data, 24), (0x3E, 3, 0xFFFE, 9, 6))
                self.assertEqual(data[34:40], bytes(6))
                fields = struct.unpack_from("<IIIIIIIII", data, 40)
                dir_count, fat_count, _dir_start, transaction, cutoff, _mf_start, _mf_count, difat_start, \
                    difat_count = fields
                self.assertEqual((dir_count, transaction, cutoff, difat_start, difat_count),
                                 (0, 0, 4096, 0xFFFFFFFE, 0))
                self.assertEqual(len(data) % 512, 0)
                difat = struct.unpack_from("<109I", data, 76)
                self.assertTrue(all(v == 0xFFFFFFFF for v in difat[fat_count:]))
                self.assertEqual((ole.dll_version, ole.sector_size, ole.mini_sector_size), (3, 512, 64))

    def test_tree_and_streams(self):
        for case, root in cases().items():
            with self.subTest(case):
                _, ole, nodes = self.write(case, root)
                self.assertEqual(sorted(ole.listdir(streams=True, storages=True)), sorted(p for p, _ in nodes))
                for path, node in nodes:
                    if isinstance(node, Stream):
                        self.assertEqual(ole.get_type(path), olefile.STGTY_STREAM, path)
                        self.assertEqual(ole.get_size(path), node.size, path)
                        self.assertEqual(ole.openstream(path).read(), content(node.size, node.seed), path)
                    else:
                        self.assertEqual(ole.get_type(path), olefile.STGTY_STORAGE, path)

    def test_class_identifiers_and_times(self):
        for case, root in cases().items():
            with self.subTest(case):
                _, ole, nodes = self.write(case, root)
                entries = [(ole.root, root)] + [(self.entry(ole, p), n) for p, n in nodes]
                for entry, node in entries:
                    if isinstance(node, Stream):
                        self.assertEqual((entry.clsid, entry.createTime, entry.modifyTime), ("", 0, 0), node.name)
                        continue
                    self.assertEqual(entry.clsid, node.class_id.strip("{}").upper() if node.class_id != "-" else "")
                    self.assertEqual(entry.createTime, filetime(node.created), node.name)
                    self.assertEqual(entry.modifyTime, filetime(node.modified), node.name)
                self.assertEqual(ole.root.name, "Root Entry")

    def test_sibling_trees_are_ordered_red_black_trees(self):
        for case, root in cases().items():
            with self.subTest(case):
                _, ole, nodes = self.write(case, root)
                storages = [ole.root] + [self.entry(ole, p) for p, n in nodes if isinstance(n, Storage)]
                for storage in storages:
                    self.check_tree(ole, storage)

    def check_tree(self, ole, storage):
        entries = ole.direntries
        if storage is ole.root:
            self.assertEqual(storage.color, 1, "the root entry is black")
        if storage.sid_child == olefile.NOSTREAM:
            self.assertEqual(storage.kids, [])
            return
        top = entries[storage.sid_child]
        self.assertEqual(top.color, 1, f"top of the tree under {storage.name} is black")
        in_order = []

        def walk(sid, parent_red):
            if sid == olefile.NOSTREAM:
                return 1
            e = entries[sid]
            red = e.color == 0
            self.assertFalse(red and parent_red, f"red {e.name} under a red node")
            left = walk(e.sid_left, red)
            in_order.append(e.name)
            right = walk(e.sid_right, red)
            self.assertEqual(left, right, f"black heights differ below {e.name}")
            return left + (0 if red else 1)

        walk(storage.sid_child, False)
        self.assertEqual(in_order, sorted((k.name for k in storage.kids), key=sibling_key))
        keys = [sibling_key(n) for n in in_order]
        self.assertEqual(len(set(keys)), len(keys), "names differ in more than case")

    @staticmethod
    def entry(ole, path):
        node = ole.root
        for name in path:
            (node,) = [k for k in node.kids if k.name == name]
        return node


def main():
    global DRIVER, WORK
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    DRIVER, WORK = sys.argv[1], sys.argv[2]
    os.makedirs(WORK, exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(CompoundWriterTest)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    print(f"compound writer: {result.testsRun - failed} passed, {failed} failed")
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
