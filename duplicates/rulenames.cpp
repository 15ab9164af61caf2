/*
 * Names the rules of a TRuleSet with the windows' labels, in the fixed order name, telephone,
 * e-mail, sync conflict, joined by ", "; an empty set gives an empty string.
 */
#include "duplicates/rulenames.h"

#include <QStringList>

namespace cimtekercs::duplicates {

QString RuleNames(TRuleSet rules) {
  QStringList names;
  if (rules & kSameName) names << QStringLiteral("név");
  if (rules & kSamePhone) names << QStringLiteral("telefonszám");
  if (rules & kSameEmail) names << QStringLiteral("e-mail");
  if (rules & kSyncConflict) names << QStringLiteral("szinkronizálási ütközés");
  return names.join(QStringLiteral(", "));
}

}  // namespace cimtekercs::duplicates
