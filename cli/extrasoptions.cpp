#include "cli/extrasoptions.h"

#include <array>

#include "cli/command.h"
#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"

namespace cimtekercs::cli {
namespace {

constexpr std::pair<const char*, const char*> kTextProperties[] = {
    {"note", "NOTE"}, {"org", "ORG"}, {"title", "TITLE"}, {"nickname", "NICKNAME"}};

// The field options and their fields' numbers (extras.h); lists by their first slot.
constexpr std::pair<const char*, std::uint8_t> kFieldOptions[] = {
    {"vnev", kFieldVnev}, {"knev", kFieldKnev}, {"enev", kFieldEnev}, {"orszag", 4},
    {"varos", 5},         {"irsz", 6},          {"utca", kFieldUtca}, {"hazsz", kFieldHazsz},
    {"tel", kFieldTel},   {"email", kFieldEmail}, {"web", kFieldWeb}};

}  // namespace

const std::set<std::string>& ExtrasOptions() {
  static const std::set<std::string> options = {"note",  "birthday", "org",
                                                "title", "nickname", "group"};
  return options;
}

std::optional<std::string> FirstExtrasOption(const Args& args) {
  for (const char* name : {"note", "birthday", "org", "title", "nickname", "group"}) {
    if (args.Has(name)) return std::string(name);
  }
  return std::nullopt;
}

void CheckExtrasOptions(const Args& args) {
  if (args.Has("birthday") && !args.Value("birthday").empty() &&
      !IsPersonDateText(args.Value("birthday"))) {
    throw UsageError(
        "--birthday takes a date as YYYY-MM-DD, or --MM-DD without the year, or written the "
        "Hungarian way: 1985.03.14., 1985. március 14., 03.14.");
  }
}

TExtras WithExtrasOptions(const Args& args, const TExtras* old, const TAdatlap& record) {
  TExtras extras = old ? *old : TExtras{};
  // The first property of each name, as the window changes it: a card's second note stays.
  for (const auto& [option, property] : kTextProperties) {
    if (args.Has(option)) SetPropertyText(extras, property, args.Value(option));
  }
  if (args.Has("birthday")) {
    // CheckExtrasOptions let through only dates; a card holds the one form.
    SetPersonDate(extras, "BDAY", ParseTypedDate(args.Value("birthday")));
  }
  if (args.Has("group")) SetGroups(extras, args.Values("group"));
  // The whole texts of the given fields: the record holds their cut.
  for (const auto& [option, first] : kFieldOptions) {
    if (!args.Has(option)) continue;
    const std::vector<std::string> values = args.Values(option);
    const bool list = first >= kFieldTel;
    const std::size_t slots =
        !list ? 1 : first == kFieldTel ? kTelSlots : first == kFieldEmail ? kEmailSlots : kWebSlots;
    if (list) {
      // A given list replaces the entries past the slots too: they are kept as properties.
      const char* property = first == kFieldTel ? "TEL" : first == kFieldEmail ? "EMAIL" : "URL";
      extras.properties.EraseIf([&](const TPropertyView& p) {
        return p.feeds == kNoField && p.Is(property);
      });
      for (std::size_t i = slots; i < values.size(); ++i) {
        if (!values[i].empty()) extras.properties.push_back({property, "", EscapedValue(values[i])});
      }
    }
    for (std::size_t i = 0; i < slots; ++i) {
      const auto field = static_cast<std::uint8_t>(first + i);
      std::erase_if(extras.whole, [&](const TWholeText& w) { return w.field == field; });
      const std::string& value = list ? (i < values.size() ? values[i] : std::string()) : values.back();
      if (!value.empty() && ansitext::ToUtf8(RecordFieldBytes(record, field)) != value) {
        extras.whole.push_back({field, value});
      }
    }
  }
  return extras;
}

std::string CirRefusal(const std::string& command, const std::string& what) {
  return "cimtekercs-cli " + command + ": " + what +
         ": a .cir book has no place for it; a vCard book keeps it (a BOOK named .vcf, or "
         "cimtekercs-cli convert BOOK.cir BOOK.vcf), or --cut leaves it out\n";
}

}  // namespace cimtekercs::cli
