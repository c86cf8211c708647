"""What the plug-ins' resources must hold, written out here on their own (not
read from the generator) so that the checks compare two independent
transcriptions of the same formats. The models are those of
models/models.txt; each model's own values are in
tests/<model>/expected_resources.py, its exports follow from the frame parts
its line names."""

import datetime
import os
import runpy

UTC = datetime.timezone.utc
SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def utc(y, mo, d, h, mi, s, ms):
    return datetime.datetime(y, mo, d, h, mi, s, ms * 1000, tzinfo=UTC)


class Model:
    def __init__(self, name, model_type, date_text, generated, storage_created, file_version, year, manifest,
                 exports):
        self.name = name
        self.type = model_type
        self.date_text = date_text
        self.generated = generated
        self.storage_created = storage_created
        self.file_version = file_version
        self.year = year
        self.manifest = manifest
        self.exports = exports


MODEL_EXPORTS = {"Factory", "PropertyInfo"}
DATA_EXPORTS = {"_Compatibility", "_JacData"}
INIT_EXPORTS = {"TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler"}
# What each part of the frame adds to a plug-in's exports.
FRAME_EXPORTS = {"frame_init": INIT_EXPORTS, "frame_data": DATA_EXPORTS}


def model_list():
    """(name, frame parts) of every line of models/models.txt."""
    rows = []
    with open(os.path.join(SOURCE, "models", "models.txt"), encoding="ascii") as f:
        for line in f:
            words = line.split()
            if words and not words[0].startswith("#"):
                rows.append((words[0], words[1:]))
    return rows


def expected_model(name, parts):
    """The model's expectations; None when it has none written."""
    path = os.path.join(SOURCE, "tests", name.lower(), "expected_resources.py")
    if not os.path.exists(path):
        return None
    v = runpy.run_path(path)["MODEL"]
    exports = set(MODEL_EXPORTS)
    for part in parts:
        exports |= FRAME_EXPORTS.get(part, set())
    return Model(v["name"], v["type"], v["date_text"], utc(*v["generated"]), utc(*v["storage_created"]),
                 v["file_version"], v["year"], v["manifest"], exports)


LISTED = [name for name, _ in model_list()]
MODELS = [m for m in (expected_model(name, parts) for name, parts in model_list()) if m is not None]

ROOT_CLASS_ID = "6CF01AE9-6646-4A88-8788-137353E38F9D"

# FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
_FILETIME_EPOCH = datetime.datetime(1601, 1, 1, tzinfo=UTC)


def filetime(moment):
    delta = moment - _FILETIME_EPOCH
    return (delta.days * 86400 + delta.seconds) * 10_000_000 + delta.microseconds * 10


def crlf(*lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def index_xml(m):
    return crlf(
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<VantorExpDLLRscContent>",
        f'  <Model Name="{m.name}">',
        f'    <Entry Name="Orvex" ResSection="Orvex" ResID="{m.type}"/>',
        f'    <Entry Name="STYLESHEET" ResSection="STYLESHEET" ResID="{m.type}"/>',
        "  </Model>",
        "</VantorExpDLLRscContent>",
    )


STYLESHEET_ATTRIBUTES = [
    {"Id": "SHEET_1", "Mode": "EOG_VARIABLE_VANTOR", "Type": "VARIABLE", "Default": "true", "View": "All",
     "Name": "AllVariables", "Crc32": "0", "Autosave": "true"},
    {"Id": "SHEET_2", "Mode": "EOG_PARAM_VANTOR", "Type": "PARAMETER", "Default": "true", "View": "All",
     "Name": "AllParameters", "Crc32": "0", "Autosave": "true"},
]
STYLESHEET_ENTRIES = [
    [("Mode-8\\ColCount", "27"), ("Mode-8\\DefaultMode", "8"), ("Mode-8\\QueryString", "( NAME = *)")],
    [("Mode-10\\ColCount", "7"), ("Mode-10\\DefaultMode", "10"), ("Mode-10\\QueryString", "( NAME = *)")],
]


def stylesheets_xml():
    lines = [
        '<?xml version="1.0" ?>',
        '<Stylesheets xmlns="urn:vantorsheets" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"',
        ' ' * 13 + 'xsi:schemaLocation="urn:vantorsheets ssheet.xsd">',
    ]
    for attributes, entries in zip(STYLESHEET_ATTRIBUTES, STYLESHEET_ENTRIES):
        first = " ".join(f'{k}="{attributes[k]}"' for k in ["Id", "Mode", "Type", "Default", "View"])
        second = " ".join(f'{k}="{attributes[k]}"' for k in ["Name", "Crc32", "Autosave"])
        lines += ["  <Stylesheet " + first, "    " + second + ">"]
        for key, value in entries:
            lines += ["    <Entry>", f"     <Key>{key}</Key>", f"     <Value>{value}</Value>", "    </Entry>"]
        lines.append("  </Stylesheet>")
    lines.append("</Stylesheets>")
    return crlf(*lines)


ICON_SCRIPT_LINES = [
    "sub main",
    "dim P0 as new PFSPath",
    "''<<P0",
    "call P0.Box(-0.5,0.4,0.5,-0.4,2,0,1)",
    "call P0.Ellipse(0,0.4,0.5,0.25,1,2,0,1)",
    "call P0.Ellipse(0,-0.4,0.5,0.25,2,2,0,1)",
    "''>>",
    "end sub",
    "",
    "sub LabPos",
    "dim L1 as new PFSLabPos",
    "call L1.at(0,0)",
    "end sub",
    "",
    "sub [UniversalIN]",
    "dim P1 as new PFSPort",
    "call P1.at(-0.5,0)",
    "P1.direction = 0",
    "end sub",
    "",
    "sub [UniversalOUT]",
    "dim P1 as new PFSPort",
    "call P1.at(0.5,0)",
    "P1.IOtype = 1",
    "P1.direction = 0",
    "end sub",
]
ICON_SCRIPT = "".join(line + "\n" for line in ICON_SCRIPT_LINES).encode("ascii")

# Fields of the record streams: ("string", text), ("int32", n), ("raw", bytes), ("uint32", n).


def library_record_fields(m):
    return [("string", "Vantor Models"), ("int32", 1), ("string", "Vantor Models"), ("int32", 1),
            ("string", m.name), ("int32", 0)]


def model_record_fields(m):
    return [
        ("string", m.name),
        ("string", "VANTORMODEL"),
        ("int32", 1),
        ("string", f"Vantor Model {m.name} generated by Vantor 37.0 on {m.date_text}"),
        ("int32", 1),
        ("int32", 0),
        ("string", "System"),
        ("int32", 0),
        ("int32", 0),
        ("raw", b"char"),
        ("uint32", 413),
        ("raw", ICON_SCRIPT),
        ("int32", 0),
        ("int32", 0),
    ]


def template_text(m):
    return crlf(
        f'MM "12.1" DATETIME "{m.date_text}"',
        ' MACHINE "WIN32"',
        " ? BLOCK VANTORMODEL ######## ? ; ENG ; \\ PARAMETERS USER-BYPASS = YES \\",
    )


PORTDEF = crlf(
    '<?xml version="1.0"?>',
    '<PORTDEF CONSIST="0">',
    '<SUBSTREAMS RESTRICTION="1">',
    '<SUBSTREAM NAME="MIXED"/>',
    "</SUBSTREAMS>",
    '<INLETS STRMGEN="YES">',
    "</INLETS>",
    '<OUTLETS STRMGEN="YES">',
    "</OUTLETS>",
    "</PORTDEF>",
)

VERSION_KEYS = ["Comments", "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                "LegalTrademarks", "OriginalFilename", "PrivateBuild", "ProductName", "ProductVersion",
                "SpecialBuild"]


def version_strings(m):
    return {
        "Comments": "Created by Ornivar V11",
        "CompanyName": "",
        "FileDescription": m.name,
        "FileVersion": ", ".join(str(v) for v in m.file_version),
        "InternalName": m.name,
        "LegalCopyright": None,  # free wording: checked for the year and no holder
        "LegalTrademarks": "",
        "OriginalFilename": m.name + ".dll",
        "PrivateBuild": "",
        "ProductName": m.name,
        "ProductVersion": "37, 0, 0, 0",
        "SpecialBuild": "",
    }
