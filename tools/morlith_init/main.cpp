// morlith_init_values: writes the value lines of Morlith's "init" script.
//
//   morlith_init_values [--defaults] OUTPUT
//
// Loads the Morlith plug-in through the stand-in host (by name, from the
// build's plug-in folder or MODELHOST_PLUGIN_DIR) and applies its defaults.
// The fixed inputs keep their defaults. The computed elements get a solution
// of the model's rows (solve.h); with --defaults they keep the values the
// defaults and the host give them instead. OUTPUT is the header that the
// plug-in compiles (models/morlith/init_values.h).
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elements.h"
#include "script_text.h"
#include "session.h"
#include "solve.h"

namespace {

int run(int argc, char** argv) {
  bool defaultsOnly = false;
  std::string output;
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "--defaults") defaultsOnly = true;
    else if (output.empty() && word.rfind("--", 0) != 0) output = word;
    else {
      std::cerr << "usage: morlith_init_values [--defaults] OUTPUT\n";
      return 2;
    }
  }
  if (output.empty()) {
    std::cerr << "usage: morlith_init_values [--defaults] OUTPUT\n";
    return 2;
  }

  host::Session session("Morlith", std::cerr);
  session.applyDefaults();
  const auto elements = morlith_init::scriptElements(session);

  std::ostringstream note;
  if (defaultsOnly) {
    note << "// The computed elements hold the values the defaults and the host give them\n"
            "// (the host's initial value 1.0, or a start value of the defaults).\n";
  } else {
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
    // The script names exactly the elements the equations name.
    std::set<const QX_VarParam*> named, listed;
    for (const auto& record : session.model().HostState().expressions)
      if (!record.condition)
        for (const auto& token : record.tokens)
          if (token.kind == zelvox::TreeToken::Variable) named.insert(token.variable);
    std::vector<QX_REALVARIABLE*> unknowns;
    for (const auto& element : elements) {
      if (!element.variable) continue;
      listed.insert(element.variable);
      if (!element.fixed) unknowns.push_back(element.variable);
    }
    if (named != listed)
      throw std::runtime_error("the equations name " + std::to_string(named.size()) + " elements, the script " +
                               std::to_string(listed.size()));
    const auto report = morlith_init::solve(session, unknowns, std::cerr);
    if (!report.converged) {
      std::cerr << "morlith_init_values: the rows were not solved (largest scaled residual " << report.largestScaled
                << ")\n";
      return 1;
    }
    // The figures at the values as the script writes them (16 digits).
    for (auto* unknown : unknowns) unknown->SetCurrentValue(std::stod(script_text::valueText(unknown->CurrentValue())));
    double written = 0.0, writtenScaled = 0.0;
    morlith_init::residualFigures(session, writtenScaled, written);
    note.precision(3);
    note << "// The computed elements solve the model's " << unknowns.size()
         << " rows: Newton's method on the model's own\n"
         << "// residuals and derivatives, Eigen's SparseLU (COLAMD ordering) for each step.\n";
    if (report.blocks)
      note << "// From the defaults: " << report.fromDefaults << "; so started from values solved block by\n"
           << "// block in data-flow order (" << report.blocks << " blocks, the largest of " << report.largestBlock
           << " rows),\n// then " << report.iterations << " Newton iteration(s) on the whole system.\n";
    else
      note << "// From the defaults: " << report.iterations << " iteration(s).\n";
    note << "// Largest residual " << report.largestResidual << ", largest relative to its row's magnitude "
         << report.largestScaled << ";\n"
         << "// at the values as written here: " << written << " and " << writtenScaled << ".\n";
    std::cerr << note.str();
  }

  std::ofstream out(output);
  out << morlith_init::headerText(note.str(), elements);
  out.close();
  if (!out) {
    std::cerr << "morlith_init_values: cannot write " << output << '\n';
    return 2;
  }
  std::cerr << "morlith_init_values: " << elements.size() << " value lines written to " << output << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "morlith_init_values: " << error.what() << '\n';
    return 2;
  }
}
