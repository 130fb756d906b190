#include "app/command_options.h"

#include "app/command_line.h"
#include "platform/standard_text.h"
#include "report/program_version.h"

namespace orifice {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '-') c = '_';
  }
  return text;
}

// The name of an option's value in the help.
std::string ValueName(const CLI::Option& option) {
  std::string name = option.get_type_name();
  name = name.substr(0, name.find(':'));  // without what its checks add ("INT:INT in [...]")
  if (name == "INT" || name == "UINT" || name == "NUMBER" || name == "FLOAT") return "N";
  if (name.empty() || name == "TEXT" || name == "ENUM" || name == "BOOLEAN") {
    return option.get_lnames().empty() ? "VALUE" : Upper(option.get_lnames().front());
  }
  return name;
}

// "-o, --output=FILE", "    --format=FORMAT", "-v", "FILE".
std::string Term(const CLI::Option& option) {
  if (!option.nonpositional()) return option.get_name(true);
  const bool takes_value = option.get_expected_max() != 0;  // a flag expects none
  std::string term;
  for (const std::string& name : option.get_snames()) term += (term.empty() ? "-" : ", -") + name;
  if (option.get_lnames().empty()) return takes_value ? term + " " + ValueName(option) : term;
  term += term.empty() ? "    " : ", ";
  for (size_t i = 0; i < option.get_lnames().size(); ++i) {
    term += (i == 0 ? "--" : ", --") + option.get_lnames()[i];
  }
  return takes_value ? term + "=" + ValueName(option) : term;
}

HelpSection& SectionOf(std::vector<HelpSection>& sections, const std::string& heading) {
  for (HelpSection& section : sections) {
    if (section.heading == heading) return section;
  }
  return sections.emplace_back(HelpSection{heading, {}});
}

bool Print(StandardStream stream, const std::string& text) { return WriteStandardText(stream, text); }

}  // namespace

void AddHelpAndVersion(CLI::App& app) {
  app.set_help_flag("-h,--help", "show this help and exit");
  app.set_version_flag("--version", std::string(kProgramNameAndVersion),
                       "show the program's name and version and exit");
}

HelpPage CommandHelpPage(const CLI::App& app, const CommandText& text) {
  HelpPage page;
  page.usages = text.usages;
  page.summary = text.summary;
  page.exit_statuses = text.exit_statuses;
  page.notes = text.notes;
  std::vector<HelpSection> sections{{"Arguments", {}}, {"Options", {}}};
  for (const CLI::Option* option : app.get_options()) {
    if (option == app.get_help_ptr() || option == app.get_version_ptr()) continue;
    if (option->get_group().empty()) continue;  // hidden
    const std::string& heading = option->nonpositional() ? option->get_group() : "Arguments";
    SectionOf(sections, heading).entries.push_back({Term(*option), option->get_description()});
  }
  for (const CLI::Option* last : {app.get_help_ptr(), app.get_version_ptr()}) {
    if (last != nullptr) {
      SectionOf(sections, "Options").entries.push_back({Term(*last), last->get_description()});
    }
  }
  page.sections = std::move(sections);
  return page;
}

std::string CommandHelp(const CLI::App& app, const CommandText& text) {
  return LayOutHelp(CommandHelpPage(app, text));
}

std::optional<int> ParseCommand(CLI::App& app, const CommandText& text,
                                std::span<const std::string_view> arguments) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return Print(StandardStream::kOutput, CommandHelp(app, text)) ? 0 : 1;
  } catch (const CLI::CallForVersion& version) {
    return Print(StandardStream::kOutput, std::string(version.what()) + "\n") ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    Print(StandardStream::kError, text.name + ": " + e.what() + "\nTry '" + text.name +
                                      " --help' for more information.\n");
    return kMisuseExitStatus;
  }
  return std::nullopt;
}

}  // namespace orifice
