// The texts a phone book document shows its user.
#pragma once

namespace cimtekercs::booktexts {

inline constexpr const char* kNoName = "nevenincs";
inline constexpr const char* kCaptionPrefix = "Címtekercs - ";

inline constexpr const char* kAutosaveQuestion =
    "Az AUTOSAVE opció bekapcsolt (File menü) és még nem történt első elmentés !\r"
    "Kívánja menteni a címtekercset ?";
inline constexpr const char* kAutosaveCaption = "Kérdés";

inline constexpr const char* kCreateFailed =
    "Nem sikerült a file létrehozása !\rKérem próbáljon más file-nevet !";
inline constexpr const char* kCreateFailedCaption = "Hiba";

// Another writer (another program, or this one's other window) holds the book.
inline constexpr const char* kInUse =
    "A file-t egy másik program használja !\rKérem próbálja meg később !";
inline constexpr const char* kInUseCaption = "Hiba";

// Before a save replaces a file other than the book's own.
inline constexpr const char* kReplaceQuestion = "A file már létezik !\rKívánja felülírni ?";
inline constexpr const char* kReplaceCaption = "Figyelmeztetés";

// Before a book holding extras is saved as a .cir book: what it would leave out, then the question;
// the answers' meanings follow with the two file names.
inline constexpr const char* kLeftOutPrefix = "A .cir címtekercsből kimaradna: ";
inline constexpr const char* kKeepExtrasQuestion = "vCard címtekercsként menti?";
inline constexpr const char* kKeepExtrasCaption = "Kérdés";

// A full save of a book whose folder takes no new file, where writing it in place could leave a
// card cut in two (a vCard book): refused, the file as it was.
inline constexpr const char* kNoNewFileInFolder =
    "A címtekercs mappájába nem írható új file, így egészben nem menthető biztonságosan; a file "
    "nem változott (mentse másik mappába)";

inline constexpr const char* kUnsavedQuestion =
    "Nem mentette el a címtekercs változásait !\rKívánja elmenteni ?";
inline constexpr const char* kUnsavedCaption = "Figyelmeztetés";

}  // namespace cimtekercs::booktexts
