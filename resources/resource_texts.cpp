/*
 * Builds the text and byte contents of one plug-in's resources from its ModelValues row. The XML
 * texts and the resource script are CRLF lines joined by crlfLines. The model-library record is a
 * compound file: its root has a fixed class identifier and a CONTENTS stream, and a storage named
 * after the model holds the CONTENTS, TEMPLATE and PORTDEF streams, each written field by field
 * through RecordWriter. resourceScript names the other files through ResourceFiles and passes each
 * inserted text through scriptString, which throws rather than escape a character.
 */
#include "resource_texts.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "compound_file.h"
#include "resource_rows.h"
#include "record_writer.h"

namespace resources {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Joins lines, each followed by CRLF (the last one too).
std::string crlfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kCrLf;
  }
  return text;
}

// Adds no escaping, so a quote inside the text would end the string early; resource-script texts
// go through scriptString first, which refuses such characters.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// With separator "," the version {37, 0, 0, 0} gives "37,0,0,0" for the FILEVERSION and
// PRODUCTVERSION statements; with ", " it gives "37, 0, 0, 0" for the string values.
std::string versionText(const std::array<int, 4>& v, std::string_view separator) {
  std::string text = std::to_string(v[0]);
  for (std::size_t i = 1; i < v.size(); ++i) text += std::string(separator) + std::to_string(v[i]);
  return text;
}

// Passes the fields in the order fileTime takes them, giving the 100-nanosecond count that
// compound-file entries store as their times.
std::uint64_t fileTimeOf(const Moment& m) {
  return fileTime(m.year, m.month, m.day, m.hour, m.minute, m.second, m.millisecond);
}

// A text in a resource script: between double quotes, with no character that
// the script would read otherwise.
std::string scriptString(std::string_view text) {
  // Refuses double quotes, backslashes, control characters and anything above 0x7E instead of
  // escaping them. The invalid_argument exception reaches the catch in main, which turns it into
  // exit code 1.
  for (char c : text)
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      throw std::invalid_argument("text not fit for a resource script: " + std::string(text));
  return quoted(text);
}

}  // namespace

// Linear search with an exact, case-sensitive comparison. The first row whose name matches is
// returned.
const ModelValues* findModel(std::string_view name) {
  for (const ModelValues& model : kModels)
    if (model.name == name) return &model;
  return nullptr;
}

// The model type is quoted once and used as the ResID of both entries, so the index names the same
// resources that resourceScript declares under that type.
std::string resourceIndex(const ModelValues& model) {
  const std::string type = quoted(model.type);
  return crlfLines({
      R"(<?xml version="1.0" encoding="UTF-8"?>)",
      "<VantorExpDLLRscContent>",
      "  <Model Name=" + quoted(model.name) + ">",
      R"(    <Entry Name="Orvex" ResSection="Orvex" ResID=)" + type + "/>",
      R"(    <Entry Name="STYLESHEET" ResSection="STYLESHEET" ResID=)" + type + "/>",
      "  </Model>",
      "</VantorExpDLLRscContent>",
  });
}

std::string stylesheets() {
  struct Sheet {
    const char* id;
    const char* mode;
    const char* type;
    const char* name;
    int modeNumber;
    int columns;
  };
  static constexpr Sheet kSheets[] = {
      {"SHEET_1", "EOG_VARIABLE_VANTOR", "VARIABLE", "AllVariables", 8, 27},
      {"SHEET_2", "EOG_PARAM_VANTOR", "PARAMETER", "AllParameters", 10, 7},
  };
  std::string text = crlfLines({
      R"(<?xml version="1.0" ?>)",
      R"(<Stylesheets xmlns="urn:vantorsheets" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")",
      R"(             xsi:schemaLocation="urn:vantorsheets ssheet.xsd">)",
  });
  for (const Sheet& sheet : kSheets) {
    // The keys of each sheet start with its mode number: the variable sheet gives
    // "Mode-8\ColCount" with the value 27.
    const std::string prefix = "Mode-" + std::to_string(sheet.modeNumber) + "\\";
    // Defined inside the loop, so the reference capture picks up the current sheet's prefix.
    auto entry = [&](const std::string& key, const std::string& value) {
      return crlfLines({"    <Entry>", "     <Key>" + prefix + key + "</Key>", "     <Value>" + value + "</Value>",
                        "    </Entry>"});
    };
    text += crlfLines({
        std::string("  <Stylesheet Id=") + quoted(sheet.id) + " Mode=" + quoted(sheet.mode) +
            " Type=" + quoted(sheet.type) + R"( Default="true" View="All")",
        std::string("    Name=") + quoted(sheet.name) + R"( Crc32="0" Autosave="true">)",
    });
    text += entry("ColCount", std::to_string(sheet.columns));
    text += entry("DefaultMode", std::to_string(sheet.modeNumber));
    text += entry("QueryString", "( NAME = *)");
    text += crlfLines({"  </Stylesheet>"});
  }
  text += crlfLines({"</Stylesheets>"});
  return text;
}

std::string applicationManifest() {
  return crlfLines({
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
      R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
      R"(  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">)",
      "    <security>",
      "      <requestedPrivileges>",
      R"(        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
      "      </requestedPrivileges>",
      "    </security>",
      "  </trustInfo>",
      "</assembly>",
  });
}

// Ends each line with LF only, unlike the CRLF texts. modelRecordStream writes the length of
// exactly these bytes.
std::string iconScript() {
  static constexpr std::string_view kLines[] = {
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
  };
  std::string text;
  for (std::string_view line : kLines) {
    text += line;
    text += '\n';
  }
  return text;
}

// Six fields in a fixed order: two identical string and int32 pairs, then the model name and 0.
// Each string's length counts its NUL.
Bytes libraryRecordStream(const ModelValues& model) {
  return RecordWriter()
      .string("Vantor Models")
      .int32(1)
      .string("Vantor Models")
      .int32(1)
      .string(model.name)
      .int32(0)
      .bytes();
}

// The description ends with the row's dateText. The icon script is written as the four raw bytes
// "char", with no length before them, followed by its own length and bytes rather than through
// string().
Bytes modelRecordStream(const ModelValues& model) {
  const std::string script = iconScript();
  const std::string description =
      "Vantor Model " + std::string(model.name) + " generated by Vantor 37.0 on " + std::string(model.dateText);
  return RecordWriter()
      .string(model.name)
      .string("VANTORMODEL")
      .int32(1)
      .string(description)
      .int32(1)
      .int32(0)
      .string("System")
      .int32(0)
      .int32(0)
      .raw("char")
      .uint32(static_cast<std::uint32_t>(script.size()))  // no NUL counted, none written
      .raw(script)
      .int32(0)
      .int32(0)
      .bytes();
}

// One string field holding three CRLF-ended lines, so its length counts the three CRLFs and the
// closing NUL.
Bytes templateStream(const ModelValues& model) {
  return RecordWriter()
      .string(crlfLines({
          R"(MM "12.1" DATETIME ")" + std::string(model.dateText) + "\"",
          R"( MACHINE "WIN32")",
          R"( ? BLOCK VANTORMODEL ######## ? ; ENG ; \ PARAMETERS USER-BYPASS = YES \)",
      }))
      .bytes();
}

// Written raw, so the stream is exactly the CRLF text, with no length field and no NUL.
Bytes portDefinitionStream() {
  return RecordWriter()
      .raw(crlfLines({
          R"(<?xml version="1.0"?>)",
          R"(<PORTDEF CONSIST="0">)",
          R"(<SUBSTREAMS RESTRICTION="1">)",
          R"(<SUBSTREAM NAME="MIXED"/>)",
          "</SUBSTREAMS>",
          R"(<INLETS STRMGEN="YES">)",
          "</INLETS>",
          R"(<OUTLETS STRMGEN="YES">)",
          "</OUTLETS>",
          "</PORTDEF>",
      }))
      .bytes();
}

// Both storages get the same modified time from model.generated. The root is given the creation
// time 0, and the model storage its own creation time from the row.
Bytes modelLibraryRecord(const ModelValues& model) {
  const std::uint64_t generated = fileTimeOf(model.generated);
  CompoundFile file;
  file.setClassId(CompoundFile::kRoot, parseClassId(kRecordClassId));
  file.setTimes(CompoundFile::kRoot, 0, generated);
  file.addStream(CompoundFile::kRoot, "CONTENTS", libraryRecordStream(model));
  // The storage is named with the mixed-case model name, so that name must meet the entry-name
  // rules of compound_file.h.
  const auto storage = file.addStorage(CompoundFile::kRoot, model.name);
  file.setTimes(storage, fileTimeOf(model.storageCreated), generated);
  file.addStream(storage, "CONTENTS", modelRecordStream(model));
  file.addStream(storage, "TEMPLATE", templateStream(model));
  file.addStream(storage, "PORTDEF", portDefinitionStream());
  return file.serialize();
}

std::string resourceScript(const ModelValues& model, const ResourceFiles& files) {
  // Checked before anything else is built, so a model name unfit for the script throws at once.
  // The model type is inserted bare, as the resource type, without this check.
  const std::string name = scriptString(model.name);
  const std::string type(model.type);
  std::string script = crlfLines({
      "// Resources of the " + std::string(model.name) + " plug-in.",
      "",
      "// English (United Kingdom)",
      "LANGUAGE 0x09, 0x02",
      "",
      "XML CONTENT " + scriptString(files.index),
      type + " Orvex " + scriptString(files.record),
      type + " STYLESHEET " + scriptString(files.stylesheets),
      "",
      "1 VERSIONINFO",
      "FILEVERSION " + versionText(model.fileVersion, ","),
      "PRODUCTVERSION " + versionText(kProductVersion, ","),
      "FILEFLAGSMASK 0x3F",
      "FILEFLAGS 0x0",
      "FILEOS 0x40004",
      "FILETYPE 0x2",
      "FILESUBTYPE 0x0",
      "BEGIN",
      "  BLOCK \"StringFileInfo\"",
      "  BEGIN",
      "    BLOCK \"080904b0\"",
      "    BEGIN",
      "      VALUE \"Comments\", \"Created by Ornivar V11\"",
      "      VALUE \"CompanyName\", \"\"",
      "      VALUE \"FileDescription\", " + name,
      "      VALUE \"FileVersion\", " + scriptString(versionText(model.fileVersion, ", ")),
      "      VALUE \"InternalName\", " + name,
      "      VALUE \"LegalCopyright\", " + scriptString("Copyright (C) " + std::to_string(model.noticeYear)),
      "      VALUE \"LegalTrademarks\", \"\"",
      "      VALUE \"OriginalFilename\", " + scriptString(std::string(model.name) + ".dll"),
      "      VALUE \"PrivateBuild\", \"\"",
      "      VALUE \"ProductName\", " + name,
      "      VALUE \"ProductVersion\", " + scriptString(versionText(kProductVersion, ", ")),
      "      VALUE \"SpecialBuild\", \"\"",
      "    END",
      "  END",
      "  BLOCK \"VarFileInfo\"",
      "  BEGIN",
      "    VALUE \"Translation\", 0x0809, 1200",
      "  END",
      "END",
  });
  // Declared only for rows that carry a manifest, matching generate_resources, which writes the
  // manifest file only in that case. The statement is placed under its own LANGUAGE line, after
  // the version block.
  if (model.manifest) {
    script += crlfLines({
        "",
        "// English (United States)",
        "LANGUAGE 0x09, 0x01",
        "2 24 " + scriptString(files.manifest),
    });
  }
  return script;
}

}  // namespace resources
