/*
 * Merges an edited record with the stored one field by field, and compares records by their texts.
 * ForEachField hands each text field or slot array of TAdatlap as a member pointer to a generic
 * lambda, and the overloads of Differ and CopyText choose the single-text or per-slot form from
 * the member's type. A field of TAdatlap counts here only when ForEachField lists it.
 */
#include "phonebook/recordedit.h"

namespace cimtekercs {
namespace {

// Calls f with a pointer to each text field and slot list of the record.
template <class F>
void ForEachField(F&& f) {
  f(&TAdatlap::vnev);
  f(&TAdatlap::knev);
  f(&TAdatlap::tartalek);
  f(&TAdatlap::enev);
  f(&TAdatlap::orszag);
  f(&TAdatlap::varos);
  f(&TAdatlap::irsz);
  f(&TAdatlap::utca);
  f(&TAdatlap::hazsz);
  f(&TAdatlap::tel);
  f(&TAdatlap::email);
  f(&TAdatlap::web);
}

template <std::size_t N>
bool Differ(const ShortString<N>& a, const ShortString<N>& b) {
  return a.View() != b.View();
}

template <std::size_t N, std::size_t Slots>
bool Differ(const std::array<ShortString<N>, Slots>& a,
            const std::array<ShortString<N>, Slots>& b) {
  for (std::size_t i = 0; i < Slots; ++i) {
    if (Differ(a[i], b[i])) return true;
  }
  return false;
}

template <std::size_t N>
void CopyText(const ShortString<N>& from, ShortString<N>& to) {
  to.Store(from.View());
}

template <std::size_t N, std::size_t Slots>
void CopyText(const std::array<ShortString<N>, Slots>& from,
              std::array<ShortString<N>, Slots>& to) {
  for (std::size_t i = 0; i < Slots; ++i) CopyText(from[i], to[i]);
}

}  // namespace

TAdatlap CorrectedRecord(const TAdatlap& stored, const TAdatlap& shown, const TAdatlap& edited) {
  // Starts zeroed, so any field not listed in ForEachField is zero in the result.
  TAdatlap result = TAdatlap::Zeroed();
  ForEachField([&](auto field) {
    // A field takes the edited text only when the user changed it from what was shown. A field
    // left alone keeps the stored text, even when that differs from what was shown. An array is
    // taken whole when any one of its slots changed.
    const bool changed = Differ(shown.*field, edited.*field);
    CopyText(changed ? edited.*field : stored.*field, result.*field);
  });
  return result;
}

bool TextsDiffer(const TAdatlap& a, const TAdatlap& b) {
  bool differ = false;
  // Compares through View, so only the texts of the listed fields count; the loop stops comparing
  // after the first difference.
  ForEachField([&](auto field) { differ = differ || Differ(a.*field, b.*field); });
  return differ;
}

}  // namespace cimtekercs
