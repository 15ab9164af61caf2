// The question before a commit that would keep the same person twice, and its setting.
#pragma once

#include <cstddef>
#include <optional>

#include "phonebook/adatlap.h"
#include "phonebook/adatlaplista.h"

class QWidget;

namespace cimtekercs::duplicates {

// Off until the user turns it on (in the duplicates window); kept in the user's settings of the
// program ($XDG_CONFIG_HOME/cimtekercs/cimtekercs.conf), so it holds in every later run too.
inline constexpr const char* kSettingsOwner = "cimtekercs";
inline constexpr const char* kCommitWarningKey = "duplicates/warnOnCommit";
bool CommitWarningEnabled();
void SetCommitWarningEnabled(bool enabled);

inline constexpr const char* kPartnerCaption = "Kérdés";

// When the setting is on and `entered` pairs with a record of the book (other than `self`, and one
// `self` did not pair with already): asks once, naming that person, whether to keep both or go to
// that record. Returns the record to go to; none to go on with the commit.
std::optional<std::size_t> AskAboutPartner(QWidget* parent, const TAdatlapLista& book,
                                           const TAdatlap& entered,
                                           std::optional<std::size_t> self);

}  // namespace cimtekercs::duplicates
