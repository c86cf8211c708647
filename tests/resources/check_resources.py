"""Checks the plug-ins' resources with readers that share no code with the
generator: olefile for the compound files, pefile for the Windows DLLs,
xml.etree for the XML texts.

  check_resources.py files <folder>
      the generated resource files, <folder>/<Model>/..., of every model
  check_resources.py dlls <Windows build folder> [<plug-in> ...]
      the resource-only DLL of every model, and for each plug-in named the
      plug-in DLL: resources, version block, exports, exported data
"""

import datetime
import os
import re
import struct
import sys
import unittest
import xml.etree.ElementTree as ET

import olefile

sys.dont_write_bytecode = True  # keep the source folder clean
import expected as X  # noqa: E402

MODE = None
FOLDER = None
PLUGINS = []


# ---------------------------------------------------------------------------
# Readers


class FieldReader:
    """Reads the little-endian fields of a record stream."""

    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise AssertionError(f"stream ends at {len(self.data)}, field needs {self.at + n}")
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def int32(self):
        return struct.unpack("<i", self.take(4))[0]

    def uint32(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        length = self.uint32()
        raw = self.take(length)
        if length < 1 or raw[-1] != 0:
            raise AssertionError(f"string of length {length} does not end with a NUL")
        if 0 in raw[:-1]:
            raise AssertionError("NUL inside a string")
        return raw[:-1].decode("ascii")

    def rest(self):
        return len(self.data) - self.at


def read_fields(data, fields):
    """Reads `data` in the layout of `fields` and returns the values read;
    the stream must end exactly after the last field."""
    reader = FieldReader(data)
    values = []
    for kind, value in fields:
        if kind == "raw":
            values.append((kind, reader.take(len(value))))
        else:
            values.append((kind, getattr(reader, kind)()))
    if reader.rest():
        raise AssertionError(f"{reader.rest()} bytes after the last field")
    return values


def read_lines(data, ending):
    """Splits a text into lines that each end with `ending`."""
    if not data.endswith(ending.encode()):
        raise AssertionError("the last line has no line end")
    text = data.decode("utf-8")
    lines = text.split(ending)[:-1]
    for line in lines:
        if "\r" in line or "\n" in line:
            raise AssertionError(f"stray line-end character in {line!r}")
    return lines


class FileSource:
    """The generated files of one model."""

    def __init__(self, folder, model):
        self.folder = os.path.join(folder, model.name)

    def read(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def index(self):
        return self.read("index.xml")

    def record(self):
        return self.read("record.cfb")

    def stylesheets(self):
        return self.read("stylesheets.xml")

    def manifest(self):
        return self.read("manifest.xml")


def resource_key(entry):
    return str(entry.name) if entry.name is not None else entry.id


class DllSource:
    """The resources of one DLL, found the way the loader finds them: string
    names compared in upper case, numbers as numbers."""

    def __init__(self, path):
        import pefile
        self.path = path
        self.pe = pefile.PE(path)

    def triples(self):
        found = []
        for t in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for n in t.directory.entries:
                for lang in n.directory.entries:
                    found.append((resource_key(t), resource_key(n), lang.id))
        return found

    def find(self, rtype, name, language=None):
        def match(entry, key):
            if isinstance(key, int):
                return entry.name is None and entry.id == key
            return entry.name is not None and str(entry.name) == key.upper()

        for t in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if not match(t, rtype):
                continue
            for n in t.directory.entries:
                if not match(n, name):
                    continue
                for lang in n.directory.entries:
                    if language is None or lang.id == language:
                        data = lang.data.struct
                        return self.pe.get_data(data.OffsetToData, data.Size)
        return None

    def index(self):
        return self.find("CONTENT", "XML", 2057)

    def record(self):
        return self.find("Orvex", self.model.type, 2057)

    def stylesheets(self):
        return self.find("STYLESHEET", self.model.type, 2057)

    def manifest(self):
        return self.find(24, 2, 1033)


_SOURCES = None


def sources():
    """(model, source) for every model, and in DLL mode also for each plug-in DLL named."""
    global _SOURCES
    if _SOURCES is None:
        _SOURCES = make_sources()
    return _SOURCES


def make_sources():
    result = []
    for m in X.MODELS:
        if MODE == "files":
            result.append((m, FileSource(FOLDER, m)))
        else:
            probe = DllSource(os.path.join(FOLDER, "resources", m.name, m.name + ".resources.dll"))
            probe.model = m
            result.append((m, probe))
            if m.name in PLUGINS:
                plugin = DllSource(plugin_path(m))
                plugin.model = m
                result.append((m, plugin))
    return result


def plugin_path(m):
    return os.path.join(FOLDER, "plugins", m.name + ".dll")


def label(m, source):
    return f"{m.name} ({getattr(source, 'path', None) or source.folder})"


# ---------------------------------------------------------------------------
# Content checks, the same for the generated files and for the DLLs


class ResourceIndexTest(unittest.TestCase):
    def test_bytes_and_layout(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                data = s.index()
                self.assertIsNotNone(data)
                self.assertFalse(data.startswith(b"\xef\xbb\xbf"), "byte-order mark")
                lines = read_lines(data, "\r\n")
                self.assertEqual(len(lines), 7)
                for line, depth in zip(lines[1:], [0, 1, 2, 2, 1, 0]):
                    self.assertEqual(len(line) - len(line.lstrip(" ")), 2 * depth, line)
                self.assertEqual(data, X.index_xml(m))

    def test_names_the_two_items(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                root = ET.fromstring(s.index())
                self.assertEqual(root.tag, "VantorExpDLLRscContent")
                models = list(root)
                self.assertEqual([e.tag for e in models], ["Model"])
                self.assertEqual(models[0].attrib, {"Name": m.name})
                entries = [dict(e.attrib) for e in models[0]]
                self.assertEqual(entries, [
                    {"Name": "Orvex", "ResSection": "Orvex", "ResID": m.type},
                    {"Name": "STYLESHEET", "ResSection": "STYLESHEET", "ResID": m.type},
                ])


def entry(ole, path):
    """The directory entry at `path`, found by walking the tree from the root."""
    node = ole.root
    for name in path:
        matches = [kid for kid in node.kids if kid.name == name]
        if len(matches) != 1:
            raise AssertionError(f"{len(matches)} entries named {name!r} under {node.name!r}")
        node = matches[0]
    return node


class ModelLibraryRecordTest(unittest.TestCase):
    def open(self, s):
        data = s.record()
        self.assertIsNotNone(data)
        # Raise on every defect that olefile can tell, not only on fatal ones.
        return data, olefile.OleFileIO(data, raise_defects=olefile.DEFECT_INCORRECT)

    def test_container_format(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                data, ole = self.open(s)
                self.assertEqual(data[:8], bytes.fromhex("D0CF11E0A1B11AE1"))
                minor, major, order, shift, mini_shift = struct.unpack_from("<HHHHH", data, 24)
                self.assertEqual((minor, major, order, shift, mini_shift), (0x3E, 3, 0xFFFE, 9, 6))
                self.assertEqual(struct.unpack_from("<I", data, 40)[0], 0, "directory sector count in version 3")
                self.assertEqual(struct.unpack_from("<I", data, 56)[0], 4096, "mini-stream cutoff")
                self.assertEqual(len(data) % 512, 0)
                self.assertEqual((ole.dll_version, ole.sector_size, ole.mini_sector_size, ole.minisectorcutoff),
                                 (3, 512, 64, 4096))

    def test_tree_class_identifiers_and_times(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                self.assertEqual(sorted(ole.listdir(streams=True, storages=True)),
                                 sorted([["CONTENTS"], [m.name], [m.name, "CONTENTS"], [m.name, "TEMPLATE"],
                                         [m.name, "PORTDEF"]]))
                root = ole.root
                self.assertEqual((root.name, root.entry_type), ("Root Entry", olefile.STGTY_ROOT))
                self.assertEqual(root.clsid, X.ROOT_CLASS_ID)
                self.assertEqual(root.createTime, 0)
                self.assertEqual(root.modifyTime, X.filetime(m.generated))
                storage = entry(ole, [m.name])
                self.assertEqual(storage.entry_type, olefile.STGTY_STORAGE)
                self.assertEqual(storage.clsid, "")  # all zero
                self.assertEqual(storage.createTime, X.filetime(m.storage_created))
                self.assertEqual(storage.modifyTime, X.filetime(m.generated))
                for path in (["CONTENTS"], [m.name, "CONTENTS"], [m.name, "TEMPLATE"], [m.name, "PORTDEF"]):
                    stream = entry(ole, path)
                    self.assertEqual(stream.entry_type, olefile.STGTY_STREAM, path)
                    self.assertEqual((stream.clsid, stream.createTime, stream.modifyTime), ("", 0, 0), path)

    def test_times_in_milliseconds(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                storage = entry(ole, [m.name])
                for value in (ole.root.modifyTime, storage.createTime, storage.modifyTime):
                    self.assertEqual(value % 10_000, 0, "whole milliseconds")
                created_early = m.storage_created < m.generated
                self.assertEqual(storage.createTime < storage.modifyTime, created_early)
                if created_early:
                    self.assertEqual(storage.modifyTime - storage.createTime, 10_000, "one millisecond")

    def test_library_record_stream(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                fields = X.library_record_fields(m)
                self.assertEqual(read_fields(ole.openstream("CONTENTS").read(), fields), fields)

    def test_model_storage_bears_the_index_name(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                indexed = ET.fromstring(s.index()).find("Model").get("Name")
                storages = [e[0] for e in ole.listdir(streams=False, storages=True)]
                self.assertEqual(storages, [indexed])
                library = read_fields(ole.openstream("CONTENTS").read(), X.library_record_fields(m))
                self.assertEqual(library[4], ("string", indexed))
                model = read_fields(ole.openstream([indexed, "CONTENTS"]).read(), X.model_record_fields(m))
                self.assertEqual(model[0], ("string", indexed))

    def test_model_record_stream(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                fields = X.model_record_fields(m)
                self.assertEqual(read_fields(ole.openstream([m.name, "CONTENTS"]).read(), fields), fields)

    def test_icon_script(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                reader = FieldReader(ole.openstream([m.name, "CONTENTS"]).read())
                for kind, _ in X.model_record_fields(m)[:9]:
                    getattr(reader, kind)()
                self.assertEqual(reader.take(4), b"char")
                length = reader.uint32()
                self.assertEqual(length, 413)
                script = reader.take(length)
                self.assertEqual(len(read_lines(script, "\n")), 26)
                self.assertNotIn(b"\r", script)
                self.assertEqual(script, X.ICON_SCRIPT)
                # No NUL after the script: exactly the two closing int32 follow.
                self.assertEqual(reader.rest(), 8)
                self.assertEqual((reader.int32(), reader.int32()), (0, 0))

    def test_template_stream(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                data = ole.openstream([m.name, "TEMPLATE"]).read()
                self.assertEqual(struct.unpack_from("<I", data)[0], len(data) - 4, "length counts the NUL")
                (text,) = [v for _, v in read_fields(data, [("string", None)])]
                lines = read_lines(text.encode(), "\r\n")
                self.assertEqual(len(lines), 3)
                self.assertEqual(text.encode(), X.template_text(m))

    def test_port_definition_stream(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                _, ole = self.open(s)
                data = ole.openstream([m.name, "PORTDEF"]).read()
                self.assertNotIn(b"\0", data)
                lines = read_lines(data, "\r\n")
                self.assertEqual(len(lines), 10)
                self.assertTrue(all(line == line.lstrip() for line in lines), "no indentation")
                self.assertEqual(data, X.PORTDEF)
                root = ET.fromstring(data)
                self.assertEqual((root.tag, root.attrib), ("PORTDEF", {"CONSIST": "0"}))
                self.assertEqual([(e.tag, e.attrib) for e in root],
                                 [("SUBSTREAMS", {"RESTRICTION": "1"}), ("INLETS", {"STRMGEN": "YES"}),
                                  ("OUTLETS", {"STRMGEN": "YES"})])
                self.assertEqual([(e.tag, e.attrib) for e in root.find("SUBSTREAMS")],
                                 [("SUBSTREAM", {"NAME": "MIXED"})])


class StylesheetsTest(unittest.TestCase):
    def test_bytes_and_layout(self):
        for m, s in sources():
            with self.subTest(label(m, s)):
                data = s.stylesheets()
                self.assertIsNotNone(data)
                lines = read_lines(data, "\r\n")
                self.assertEqual(lines[0], '<?xml version="1.0" ?>')
                self.assertTrue(lines[2].startswith(" " * 13 + "xsi:schemaLocation="), lines[2])
                self.assertEqual(data, X.stylesheets_xml())

    def test_structure(self):
        ns = "{urn:vantorsheets}"
        xsi = "{http://www.w3.org/2001/XMLSchema-instance}"
        for m, s in sources():
            with self.subTest(label(m, s)):
                root = ET.fromstring(s.stylesheets())
                self.assertEqual(root.tag, ns + "Stylesheets")
                self.assertEqual(root.attrib, {xsi + "schemaLocation": "urn:vantorsheets ssheet.xsd"})
                sheets = list(root)
                self.assertEqual([e.tag for e in sheets], [ns + "Stylesheet"] * 2)
                for sheet, attributes, entries in zip(sheets, X.STYLESHEET_ATTRIBUTES, X.STYLESHEET_ENTRIES):
                    self.assertEqual(list(sheet.attrib.items()), list(attributes.items()))  # in order
                    found = [(e.find(ns + "Key").text, e.find(ns + "Value").text) for e in sheet]
                    self.assertEqual(found, entries)

    def test_same_bytes_in_every_plug_in(self):
        texts = {label(m, s): s.stylesheets() for m, s in sources()}
        self.assertGreaterEqual(len(texts), 3)
        self.assertEqual(len(set(texts.values())), 1, list(texts))


class ManifestTest(unittest.TestCase):
    def test_present_where_the_model_has_one(self):
        # Morlith and Quendry carry one, Stravane none (each model's expected values).
        for m, s in sources():
            with self.subTest(label(m, s)):
                self.assertEqual(s.manifest() is not None, m.manifest)
        # Of the three models of this system, Morlith and Quendry carry one.
        ours = {"Morlith", "Quendry", "Stravane"}
        self.assertEqual({m.name for m in X.MODELS if m.manifest and m.name in ours}, {"Morlith", "Quendry"})

    def test_requests_as_invoker_without_ui_access(self):
        asm1, asm3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
        for m, s in sources():
            data = s.manifest()
            if data is None:
                continue
            with self.subTest(label(m, s)):
                root = ET.fromstring(data)
                self.assertEqual(root.tag, asm1 + "assembly")
                self.assertEqual(root.get("manifestVersion"), "1.0")
                levels = root.findall(f"{asm3}trustInfo/{asm3}security/{asm3}requestedPrivileges/"
                                      f"{asm3}requestedExecutionLevel")
                self.assertEqual([e.attrib for e in levels], [{"level": "asInvoker", "uiAccess": "false"}])


class ModelTableTest(unittest.TestCase):
    """The rows themselves: every model of the list has its expected values,
    and the date text is the generation moment in some local time, in the
    asctime layout."""

    def test_every_model_of_the_list_has_expected_values(self):
        self.assertEqual([m.name for m in X.MODELS], X.LISTED,
                         "each model of models/models.txt needs tests/<model>/expected_resources.py, "
                         "whose name is the model's")

    def test_date_text_is_the_moment_in_local_time(self):
        for m in X.MODELS:
            with self.subTest(m.name):
                self.assertEqual(len(m.date_text), 24)
                local = datetime.datetime.strptime(m.date_text, "%a %b %d %H:%M:%S %Y")
                utc = m.generated.replace(tzinfo=None, microsecond=0)
                offset = (local - utc).total_seconds() / 3600
                self.assertTrue(offset.is_integer() and -12 <= offset <= 14, offset)
                self.assertEqual(local.strftime("%a %b ") + f"{local.day:2d}" + local.strftime(" %H:%M:%S %Y"),
                                 m.date_text)


# ---------------------------------------------------------------------------
# DLL checks


IMAGE_SCN_CNT_CODE = 0x20
IMAGE_SCN_CNT_INITIALIZED_DATA = 0x40
IMAGE_SCN_MEM_EXECUTE = 0x20000000
IMAGE_SCN_MEM_WRITE = 0x80000000


def dll_sources():
    return [(m, s) for m, s in sources() if MODE == "dlls"]


def plugin_sources():
    return [(m, s) for m, s in dll_sources() if s.path == plugin_path(m)]


def host_imports(model):
    """The symbols that tests/models/host_imports.txt lists for the model."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models", "host_imports.txt")
    listed = set()
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and not words[0].startswith("#") and model in words[1:]:
                listed.add(words[0])
    return listed


def coff_symbols(path, pe):
    """(name, section number, value, storage class) of the COFF symbol table
    that the linker leaves in the image."""
    header = pe.FILE_HEADER
    with open(path, "rb") as f:
        data = f.read()
    start, count = header.PointerToSymbolTable, header.NumberOfSymbols
    if not start:
        raise AssertionError("the DLL has no symbol table")
    strings = start + 18 * count
    symbols = []
    i = 0
    while i < count:
        raw = data[start + 18 * i:start + 18 * (i + 1)]
        name, value, section, _type, storage, aux = struct.unpack("<8sIhHBB", raw)
        if name[:4] == b"\0\0\0\0":
            offset = strings + struct.unpack_from("<I", name, 4)[0]
            name = data[offset:data.index(b"\0", offset)]
        else:
            name = name.rstrip(b"\0")
        symbols.append((name.decode("latin-1"), section, value, storage))
        i += 1 + aux
    return symbols


class DllTest(unittest.TestCase):
    def test_resource_directory(self):
        for m, s in dll_sources():
            with self.subTest(label(m, s)):
                expected = {("CONTENT", "XML", 2057), ("ORVEX", m.type, 2057), ("STYLESHEET", m.type, 2057),
                            (16, 1, 2057)}
                if m.manifest:
                    expected.add((24, 2, 1033))
                triples = s.triples()
                self.assertEqual(len(triples), len(set(triples)))
                self.assertEqual(set(triples), expected)
                # Names are stored in upper case, which is how the loader's
                # case-insensitive lookup by name finds them.
                for rtype, name, _ in triples:
                    for key in (rtype, name):
                        if isinstance(key, str):
                            self.assertEqual(key, key.upper())

    def test_index_items_exist_under_their_type_and_name(self):
        for m, s in dll_sources():
            with self.subTest(label(m, s)):
                root = ET.fromstring(s.index())
                for entry in root.iter("Entry"):
                    item = s.find(entry.get("ResSection"), entry.get("ResID"))
                    self.assertIsNotNone(item, entry.attrib)
                    self.assertGreater(len(item), 0)
                self.assertEqual(s.find("Orvex", m.type)[:8], bytes.fromhex("D0CF11E0A1B11AE1"))
                self.assertTrue(s.find("STYLESHEET", m.type).startswith(b"<?xml"))

    def test_version_fixed_part(self):
        for m, s in dll_sources():
            with self.subTest(label(m, s)):
                (fixed,) = s.pe.VS_FIXEDFILEINFO
                a, b, c, d = m.file_version
                self.assertEqual(fixed.Signature, 0xFEEF04BD)
                self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), ((a << 16) | b, (c << 16) | d))
                self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (37 << 16, 0))
                self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags), (0x3F, 0))
                self.assertEqual((fixed.FileOS, fixed.FileType, fixed.FileSubtype), (0x40004, 2, 0))
                self.assertEqual((fixed.FileDateMS, fixed.FileDateLS), (0, 0))

    def test_version_strings_and_translation(self):
        for m, s in dll_sources():
            with self.subTest(label(m, s)):
                infos = s.pe.FileInfo[0]
                string_infos = [i for i in infos if i.Key == b"StringFileInfo"]
                var_infos = [i for i in infos if i.Key == b"VarFileInfo"]
                self.assertEqual(len(string_infos), 1)
                tables = string_infos[0].StringTable
                self.assertEqual([t.LangID for t in tables], [b"080904b0"])
                entries = {k.decode(): v.decode() for k, v in tables[0].entries.items()}
                self.assertEqual(list(entries), X.VERSION_KEYS)  # in order
                for key, value in X.version_strings(m).items():
                    if value is not None:
                        self.assertEqual(entries[key], value, key)
                notice = entries["LegalCopyright"]
                self.assertRegex(notice, r"^Copyright \S+ " + str(m.year) + "$")  # the year, no holder after it
                self.assertEqual(len(var_infos), 1)
                self.assertEqual([v.entry for v in var_infos[0].Var], [{b"Translation": "0x0809 0x04b0"}])

    def test_plugins_named_are_built(self):
        self.assertIn("Quendry", PLUGINS)
        for name in PLUGINS:
            self.assertIn(name, [m.name for m in X.MODELS])
            self.assertTrue(os.path.exists(os.path.join(FOLDER, "plugins", name + ".dll")), name)

    def test_64_bit_dll_without_runtime_dlls(self):
        paths = [s.path for _, s in plugin_sources()]
        paths += [os.path.join(FOLDER, "bin", n) for n in ("libzelvox.dll", "libquorra.dll")]
        import pefile
        for path in paths:
            with self.subTest(path):
                pe = pefile.PE(path)
                self.assertEqual(pe.FILE_HEADER.Machine, 0x8664)
                self.assertTrue(pe.FILE_HEADER.Characteristics & 0x2000, "a DLL")
                self.assertEqual(pe.OPTIONAL_HEADER.Magic, 0x20B, "PE32+")
                imports = {i.dll.decode().lower() for i in pe.DIRECTORY_ENTRY_IMPORT}
                self.assertTrue(imports <= {"kernel32.dll", "msvcrt.dll", "libzelvox.dll", "libquorra.dll"},
                                imports)

    def test_entry_point_turns_off_thread_notifications(self):
        # The library's entry point calls DisableThreadLibraryCalls when it is loaded.
        for m, s in plugin_sources():
            with self.subTest(label(m, s)):
                pe = s.pe
                self.assertNotEqual(pe.OPTIONAL_HEADER.AddressOfEntryPoint, 0)
                imported = {(i.dll.decode().lower(), (f.name or b"").decode())
                            for i in pe.DIRECTORY_ENTRY_IMPORT for f in i.imports}
                self.assertIn(("kernel32.dll", "DisableThreadLibraryCalls"), imported)

    def test_imports_every_host_operation_by_name(self):
        # The same names as the shared objects (tests/models/host_imports.txt),
        # from the runtime libraries, and nothing of the runtime's own namespace.
        for m, s in plugin_sources():
            with self.subTest(label(m, s)):
                imported = {(f.name or b"").decode() for i in s.pe.DIRECTORY_ENTRY_IMPORT
                            if i.dll.decode().lower() in ("libzelvox.dll", "libquorra.dll") for f in i.imports}
                listed = host_imports(m.name)
                self.assertGreaterEqual(len(listed), 7)
                self.assertLessEqual(listed, imported)
                internal = {n for n in imported
                            if n.startswith(("_ZN6zelvox", "_ZNK6zelvox", "_ZZN6zelvox")) or "Trace" in n}
                self.assertEqual(internal, set())

    def test_exports_exactly_the_model_exports(self):
        for m, s in plugin_sources():
            with self.subTest(label(m, s)):
                names = [e.name.decode() for e in s.pe.DIRECTORY_ENTRY_EXPORT.symbols]
                self.assertEqual(len(names), len(set(names)))
                self.assertEqual(set(names), m.exports)
                for e in s.pe.DIRECTORY_ENTRY_EXPORT.symbols:
                    self.assertIsNone(e.forwarder)
                    section = s.pe.get_section_by_rva(e.address)
                    code = section.Characteristics & IMAGE_SCN_MEM_EXECUTE
                    self.assertEqual(bool(code), e.name.decode() not in X.DATA_EXPORTS, e.name)

    def test_exported_data_placement(self):
        for m, s in plugin_sources():
            with self.subTest(label(m, s)):
                pe = s.pe
                address = {e.name.decode(): e.address for e in pe.DIRECTORY_ENTRY_EXPORT.symbols}
                compatibility, jac = address["_Compatibility"], address["_JacData"]
                section = pe.get_section_by_rva(compatibility)
                self.assertEqual(section.Name.rstrip(b"\0"), b".data")
                self.assertTrue(section.Characteristics & IMAGE_SCN_MEM_WRITE)
                self.assertTrue(section.Characteristics & IMAGE_SCN_CNT_INITIALIZED_DATA)
                self.assertEqual(struct.unpack("<i", pe.get_data(compatibility, 4))[0], 6)
                self.assertEqual(jac - compatibility, 16)
                self.assertEqual(pe.get_section_by_rva(jac).Name, section.Name)
                self.assertLessEqual(jac + 224, section.VirtualAddress + section.Misc_VirtualSize)
                # The symbol table of the image: nothing else lies between the
                # level and the end of the block.
                number = pe.sections.index(section) + 1
                inside = [(name, section.VirtualAddress + value) for name, sec, value, storage
                          in coff_symbols(s.path, pe) if sec == number and storage in (2, 3) and not name.startswith(".")]
                self.assertIn(("_Compatibility", compatibility), inside)
                self.assertIn(("_JacData", jac), inside)
                between = [(n, a) for n, a in inside if compatibility < a < jac + 224 and a != jac]
                self.assertEqual(between, [])


def main():
    global MODE, FOLDER, PLUGINS
    if len(sys.argv) < 3 or sys.argv[1] not in ("files", "dlls") or (sys.argv[1] == "files" and len(sys.argv) != 3):
        print(__doc__, file=sys.stderr)
        return 2
    MODE, FOLDER, PLUGINS = sys.argv[1], sys.argv[2], sys.argv[3:]
    suite = unittest.TestSuite()
    loader = unittest.defaultTestLoader
    classes = [ResourceIndexTest, ModelLibraryRecordTest, StylesheetsTest, ManifestTest, ModelTableTest]
    if MODE == "dlls":
        classes.append(DllTest)
        present = sorted(f[:-4] for f in os.listdir(os.path.join(FOLDER, "plugins")) if f.endswith(".dll"))
        unchecked = [p for p in present if p not in PLUGINS]
        if unchecked:
            print("plug-in DLLs present but not named (resources and exports not checked):", ", ".join(unchecked))
    for c in classes:
        suite.addTests(loader.loadTestsFromTestCase(c))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    print(f"resources ({MODE}): {result.testsRun - failed} passed, {failed} failed")
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
