#include "elements.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "quorra/quorra.h"
#include "script_text.h"

namespace morlith_init {

namespace {

// The names written in a case of their own; every other name is lower case
// (the letters VBI excepted).
constexpr const char* kMixedCase[] = {
    "Base_BN", "Base_BN_cum", "Base_delump", "Base_delump_cum", "Base_SG", "Base_SG_INV", "Base_SG_INV_cum",
    "Base_sulfur", "Base_sulfur_cum", "Base_temp", "Base_visc38", "Base_visc50", "Base_visc60", "Base_visc100",
    "BaseConv", "BaseFeedSG", "BaseFeedSulfur", "C5_Comp", "C5_Frac", "C5_Fraction_Of_Naphtha", "DelumpBN",
    "DelumpCurve", "DelumpINVSG", "DelumpMoleCurve", "DelumpMW", "DelumpOverMW", "DelumpSG", "DelumpSulfur",
    "DelumpVisc38", "DelumpVisc50", "DelumpVisc60", "DelumpVisc100", "DelumpVolumeCurve",
    "DelumpVolumeCurveUnnorm", "DelumpVolumeCurveUnnormCum", "Kinetic_lumps", "Light_Ends", "Light_Ends_Factors",
    "VBConv", "VBFeedNit", "VBFeedSG", "VBFeedSulfur", "Visc38_x1", "Visc38_x2", "Visc38_x3", "Visc38_x4",
    "Visc50_x1", "Visc50_x2", "Visc50_x3", "Visc50_x4", "Visc60_x1", "Visc60_x2", "Visc60_x3", "Visc60_x4",
    "Visc100_x1", "Visc100_x2", "Visc100_x3", "Visc100_x4", "X1", "X2", "X3", "X4"};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A line as a C string literal.
std::string literal(const std::string& line) {
  std::string out = "\"";
  for (char c : line) {
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

}  // namespace

std::string scriptName(const std::string& registered) {
  for (const char* name : kMixedCase)
    if (upper(name) == registered) return name;
  // The lower-case names: the per-cut families, the correlation's arrays, and a few more.
  static const char* const kPrefixes[] = {"G_", "H_", "L_", "N_", "R_", "MW_TWU_"};
  static const char* const kOthers[] = {"MEANMW_CUM", "S_X1",           "S_X2",       "S_X3",      "S_X4",
                                        "SG_X1",      "SG_X2",          "SG_X3",      "SG_X4",     "NAPHTHA_CUT_PT",
                                        "LCO_CUT_PT", "HCO_CUT_PT"};
  const bool lower = std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                                 [&](const char* p) { return startsWith(registered, p); }) ||
                     std::any_of(std::begin(kOthers), std::end(kOthers),
                                 [&](const char* n) { return registered == n; });
  if (!lower) throw std::runtime_error("no script name for " + registered);
  std::string name;
  for (std::size_t k = 0; k < registered.size(); ++k) {
    if (registered.compare(k, 3, "VBI") == 0) {
      name += "VBI";
      k += 2;
    } else {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(registered[k])));
    }
  }
  return name;
}

bool unread(const std::string& registered, const std::vector<int>& indices) {
  static const char* const kScalars[] = {"BASEFEEDNIT", "FEED_MASS_RATE", "LNTOHN_MULT",
                                         "PROD_MASS_RATE", "R_NIT_C", "R_SULF_C"};
  if (indices.empty())
    return std::any_of(std::begin(kScalars), std::end(kScalars), [&](const char* n) { return registered == n; });
  return registered == "LIGHT_ENDS_FACTORS" && indices == std::vector<int>{1};
}

std::vector<Element> scriptElements(host::Session& session) {
  std::vector<Element> elements;
  auto add = [&](const std::string& registered, std::vector<int> indices, QX_REALVARIABLE* variable) {
    if (!variable || unread(registered, indices)) return;
    Element element;
    element.name = scriptName(registered);
    element.indices = std::move(indices);
    element.variable = variable;
    const auto& spec = variable->Specification();
    element.fixed = spec.HasSpec() && spec.Spec() == 4;
    elements.push_back(std::move(element));
  };
  for (QX_Containable* property : session.properties()) {
    const std::string registered = property->Name() ? property->Name() : "";
    if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) {
      add(registered, {}, variable);
    } else if (auto* array = dynamic_cast<QX_BASE_I*>(property)) {
      for (int k = array->FirstIndex(); k < array->FirstIndex() + array->ElementCount(); ++k)
        add(registered, {k}, dynamic_cast<QX_REALVARIABLE*>(array->ElementAt(k)));
    } else if (auto* array2 = dynamic_cast<QX_BASE_II*>(property)) {
      for (int i = array2->FirstRow(); i < array2->FirstRow() + array2->RowCount(); ++i)
        for (int j = array2->FirstColumn(); j < array2->FirstColumn() + array2->ColumnCount(); ++j)
          add(registered, {i, j}, dynamic_cast<QX_REALVARIABLE*>(array2->ElementAt(i, j)));
    }
  }
  // The host properties: the component list by its name, empty notes.
  elements.push_back(Element{"ComponentList", {}, nullptr, std::string("\"Default\""), false});
  elements.push_back(Element{"UserNotes", {}, nullptr, std::string(2, '"'), false});
  std::stable_sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
    if (a.name != b.name) return script_text::nameBefore(a.name, b.name);
    return a.indices < b.indices;
  });
  return elements;
}

std::string valueLine(const Element& element) {
  std::string line = "Me." + element.name;
  if (!element.indices.empty()) {
    line += '(';
    for (std::size_t k = 0; k < element.indices.size(); ++k)
      line += (k ? "," : "") + std::to_string(element.indices[k]);
    line += ')';
  }
  line += ".value = ";
  line += element.variable ? script_text::valueText(element.variable->CurrentValue()) : element.text;
  return line + "\n";
}

std::string headerText(const std::string& note, const std::vector<Element>& elements) {
  std::ostringstream out;
  out << "// Generated by morlith_init_values (tools/morlith_init): do not edit.\n"
         "//\n"
         "// The value lines of Morlith's \"init\" script, in the script's order: one per\n"
         "// variable element the equations name and for the two host properties.\n"
         "// The fixed inputs hold their defaults.\n"
      << note
      << "#pragma once\n\n"
         "namespace morlith::init_values {\n\n"
         "inline constexpr const char* kLines[] = {\n";
  std::size_t chars = 0;
  for (const auto& element : elements) {
    const std::string line = valueLine(element);
    chars += line.size();
    out << "    " << literal(line) << ",\n";
  }
  out << "};\n\n// The characters of the lines together.\ninline constexpr int kLineChars = " << chars
      << ";\n\n}  // namespace morlith::init_values\n";
  return out.str();
}

}  // namespace morlith_init
