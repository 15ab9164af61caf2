// cimtekercs-cli add: appends one committed record, as the window's commit does with autosave on.
#include <iostream>

#include "cli/args.h"
#include "cli/command.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/ansitext.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::cli {
namespace {

// The only question a commit asks here is whether to save a book without a file: yes, under BOOK.
class CreateBookPrompts : public TBookPrompts {
 public:
  explicit CreateBookPrompts(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> AskSaveFileName() override { return path_; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override { return TAnswer::Yes; }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::Yes; }
  void ShowError(const std::string& text, const std::string&) override { error_ = text; }
  const std::string& Error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

std::vector<std::string> Encoded(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& text : texts) out.push_back(ansitext::FromUtf8(text));
  return out;
}

TAdatlap EnteredRecord(const Args& args) {
  TAdatlap r = TAdatlap::Zeroed();
  const auto text = [&](const char* name) { return ansitext::FromUtf8(args.Value(name)); };
  r.vnev.Store(text("vnev"));
  r.knev.Store(text("knev"));
  r.enev.Store(text("enev"));
  r.orszag.Store(text("orszag"));
  r.varos.Store(text("varos"));
  r.irsz.Store(text("irsz"));
  r.utca.Store(text("utca"));
  r.hazsz.Store(text("hazsz"));
  StoreSlotList(r.tel, Encoded(args.Values("tel")));
  StoreSlotList(r.email, Encoded(args.Values("email")));
  StoreSlotList(r.web, Encoded(args.Values("web")));
  return r;
}

bool Exists(const std::string& path) {
  try {
    RecordFile::OpenExisting(path);
    return true;
  } catch (const TIOError& error) {
    if (error.Code() == kFileNotFound) return false;
    throw;
  }
}

int RunAdd(const std::vector<std::string>& raw) {
  const Args args(raw,
                  {"vnev", "knev", "enev", "orszag", "varos", "irsz", "utca", "hazsz", "tel",
                   "email", "web"},
                  {});
  if (args.Positionals().size() != 1) throw UsageError("add takes exactly one BOOK");
  const std::string& path = args.Positionals()[0];

  TAdatlapLista book;
  CreateBookPrompts prompts(path);
  try {
    // A book that cannot be read whole is never written to.
    if (Exists(path)) book.OpenBook(path);
    book.SetAutoSave(true);
    book.BeginRecord();
    book.CommitRecord(EnteredRecord(args), prompts);
  } catch (const TIOError& error) {
    std::cerr << error.what() << ".\n";
    return kExitFailure;
  }
  if (!prompts.Error().empty() || book.Modified()) {
    std::cerr << "Nem sikerült a file létrehozása !\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const Command& AddCommand() {
  static const Command command{
      "add", "append one record to a book (creating the book when it does not exist)",
      "usage: cimtekercs-cli add BOOK [--vnev X] [--knev X] [--enev X] [--orszag X] [--varos X]\n"
      "                               [--irsz X] [--utca X] [--hazsz X]\n"
      "                               [--tel T]... [--email E]... [--web W]...\n"
      "\n"
      "Appends one record to BOOK as a committed record is saved with autosave on; a\n"
      "BOOK that does not exist is created. Texts are UTF-8 and are cut to the\n"
      "capacity of their fields; --tel, --email and --web repeat (10, 5 and 10 slots).\n"
      "A BOOK that cannot be read whole is left untouched and the exit status is 1.\n",
      RunAdd};
  return command;
}

}  // namespace cimtekercs::cli
