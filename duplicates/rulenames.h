// The rules of a match as the windows name them: "név", "telefonszám", "e-mail".
#pragma once

#include <QString>

#include "duplicates/duplicatekeys.h"

namespace cimtekercs::duplicates {

// The rules of the set, in rule order, separated by ", ".
QString RuleNames(TRuleSet rules);

}  // namespace cimtekercs::duplicates
