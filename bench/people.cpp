/*
 * Builds made-up Hungarian people for the benchmarks. GeneratePerson draws every field of one
 * person from the caller's generator, and PeopleBook commits a given number of them into a new
 * book, answering its prompts with NoPrompts. Surnames follow weighted shares of common names; the
 * remaining rolls get a name built from a start and an end. Each value comes from the one
 * std::mt19937 in a fixed order, so a seed and a count always give the same people.
 */
#include "bench/people.h"

#include <string>

#include "phonebook/ansitext.h"

namespace cimtekercs::bench {
namespace {

// A name and its share out of 10,000 rolls.
struct Weighted {
  const char* name;
  int per_10000;
};

// The commonest Hungarian surnames with roughly their share of the population; the rest of the
// book gets rarer names built from parts below (some of them also begin with 'Nagy').
constexpr Weighted kCommonSurnames[] = {
    {"Nagy", 240},    {"Kovács", 220}, {"Tóth", 200},   {"Szabó", 190},  {"Horváth", 180},
    {"Varga", 110},   {"Kiss", 110},   {"Molnár", 90},  {"Németh", 90},  {"Farkas", 80},
    {"Balogh", 80},   {"Papp", 60},    {"Takács", 60},  {"Juhász", 55},  {"Lakatos", 55},
    {"Mészáros", 50}, {"Oláh", 50},    {"Simon", 50},   {"Rácz", 45},    {"Fekete", 45},
    {"Szilágyi", 40}, {"Török", 40},   {"Fehér", 40},   {"Balázs", 40},  {"Gál", 35},
    {"Kis", 35},      {"Szűcs", 35},   {"Kocsis", 35},  {"Pintér", 30},  {"Fodor", 30},
    {"Szalai", 30},   {"Sipos", 30},   {"Magyar", 30},  {"Lukács", 30},  {"Gulyás", 30},
    {"Bíró", 30},     {"Király", 30},  {"László", 25},  {"Katona", 25},  {"Jakab", 25},
    {"Sándor", 25},   {"Fazekas", 25}, {"Kelemen", 25}, {"Antal", 25},   {"Orosz", 25},
    {"Somogyi", 25},  {"Fülöp", 20},   {"Veres", 20},   {"Vincze", 20},  {"Hegedűs", 20},
    {"Deák", 20},     {"Bálint", 20},  {"Illés", 20},   {"Pál", 20},     {"Vass", 20},
    {"Szőke", 20},    {"Fábián", 20},  {"Vörös", 20},   {"Lengyel", 20}, {"Bognár", 20},
    {"Ördög", 10},    {"Ürge", 5},     {"Ábrahám", 10}, {"Élő", 5},      {"Öllős", 5},
};
constexpr const char* kSurnameStarts[] = {"Bor",  "Cser", "Dob",  "Fe",  "Hal", "Jó",  "Ker", "Mar",
                                          "Nagy", "Ó",    "Pusz", "Rét", "Sár", "Szé", "Tor", "Vár",
                                          "Zöl",  "Bé",   "Csi",  "Göm", "Ör",  "Úr",  "Kő",  "Er"};
constexpr const char* kSurnameEnds[] = {"ai",   "ács", "esi",   "ényi", "ó",    "os",   "ka",
                                        "házi", "di",  "falvi", "pál",  "kuti", "hegyi"};
constexpr const char* kGivenNames[] = {
    "László", "István",    "József",  "János",  "Zoltán",    "Sándor", "Ferenc",    "Gábor",
    "Attila", "Péter",     "Tamás",   "Zsolt",  "Tibor",     "András", "Csaba",     "Imre",
    "Lajos",  "György",    "Balázs",  "Róbert", "Ödön",      "Őrs",    "Ákos",      "Levente",
    "Mária",  "Erzsébet",  "Katalin", "Ilona",  "Éva",       "Anna",   "Zsuzsanna", "Margit",
    "Judit",  "Ágnes",     "Andrea",  "Erika",  "Krisztina", "Irén",   "Eszter",    "Edit",
    "Mónika", "Gabriella", "Szilvia", "Ildikó", "Tünde",     "Ünige",  "Gyöngyi",   "Anikó"};
constexpr const char* kTowns[] = {
    "Budapest",  "Debrecen",       "Szeged",      "Miskolc", "Pécs",   "Győr", "Nyíregyháza",
    "Kecskemét", "Székesfehérvár", "Szombathely", "Érd",     "Sopron", "Eger"};
constexpr const char* kStreets[] = {"Fő utca",          "Kossuth Lajos utca", "Petőfi Sándor utca",
                                    "Rákóczi út",       "Béke tér",           "Dózsa György út",
                                    "Arany János utca", "Széchenyi tér",      "Ady Endre utca"};

// Each entry has about the same chance, indexed by the next number modulo the list's length.
const char* Pick(std::mt19937& random, const auto& list) {
  return list[random() % std::size(list)];
}

std::string Surname(std::mt19937& random) {
  // Worked roll: 300 is not below Nagy's 240, leaves 60, which is below Kovács's 220, so Kovács.
  // The shares add up to 3165, so rolls 3165 to 9999 (about 68 in 100) fall through to a built
  // name.
  int roll = static_cast<int>(random() % 10000);
  for (const Weighted& w : kCommonSurnames) {
    if (roll < w.per_10000) return w.name;
    roll -= w.per_10000;
  }
  // Starts and ends are drawn independently, so a name such as Nagy plus an ending can also arise
  // here.
  return std::string(Pick(random, kSurnameStarts)) + Pick(random, kSurnameEnds);
}

// Each character is drawn separately, so a result may begin with '0'.
std::string Digits(std::mt19937& random, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + random() % 10);
  return out;
}

// Gives no file name, answers Cancel or No, and drops errors; the commits in PeopleBook run with
// these answers.
struct NoPrompts : TBookPrompts {
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  TAnswer AskYesNoCancel(const std::string&, const std::string&) override {
    return TAnswer::Cancel;
  }
  TAnswer AskYesNo(const std::string&, const std::string&) override { return TAnswer::No; }
  void ShowError(const std::string&, const std::string&) override {}
};

}  // namespace

TAdatlap GeneratePerson(std::mt19937& random) {
  TAdatlap r = TAdatlap::Zeroed();
  // Texts are written in UTF-8 here and stored as the program stores them (ő as 0xF4, ű as 0xFB).
  const std::string vnev = Surname(random);
  const std::string knev = Pick(random, kGivenNames);
  // One person in 50 gets a second surname joined with a hyphen, drawn after the given name.
  r.vnev.Store(ansitext::FromUtf8(random() % 50 == 0 ? vnev + "-" + Surname(random) : vnev));
  r.knev.Store(ansitext::FromUtf8(knev));
  // Converted once and shared by every call.
  static const std::string kCountry = ansitext::FromUtf8("Magyarország");
  r.orszag.Store(kCountry);
  r.varos.Store(ansitext::FromUtf8(Pick(random, kTowns)));
  r.irsz.Store(Digits(random, 4));
  r.utca.Store(ansitext::FromUtf8(Pick(random, kStreets)));
  r.hazsz.Store(std::to_string(1 + random() % 150));
  // Phone slots with gaps: a landline in slot 1 or 2, a mobile sometimes two slots further on.
  const std::size_t first = random() % 2;
  r.tel[first].Store("06 1 " + Digits(random, 3) + " " + Digits(random, 4));
  if (random() % 3 == 0)
    r.tel[first + 2].Store("06 30 " + Digits(random, 3) + " " + Digits(random, 4));
  // Half the people get an address in email slot 0 or 1.
  if (random() % 2 == 0) r.email[random() % 2].Store("user" + Digits(random, 6) + "@pelda.hu");
  // One person in ten gets a web address in one of slots 0 to 2.
  if (random() % 10 == 0) r.web[random() % 3].Store("www.pelda" + Digits(random, 4) + ".hu");
  return r;
}

std::unique_ptr<TAdatlapLista> PeopleBook(int records, std::uint32_t seed) {
  auto book = std::make_unique<TAdatlapLista>();
  NoPrompts prompts;
  std::mt19937 random(seed);
  // Each person is opened with BeginRecord before CommitRecord adds it.
  for (int i = 0; i < records; ++i) {
    book->BeginRecord();
    book->CommitRecord(GeneratePerson(random), prompts);
  }
  return book;
}

}  // namespace cimtekercs::bench
