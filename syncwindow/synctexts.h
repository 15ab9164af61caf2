// The sync window's texts, and whether a window's book can sync at all.
#pragma once

#include <QString>
#include <optional>

#include "phonebook/adatlaplista.h"

namespace cimtekercs::syncwindow {

inline const QString kSyncCaption = QStringLiteral("Szinkronizálás");
inline const QString kSaveFirst = QStringLiteral(
    "A címtekercs változásait előbb mentse el (File ▸ Save): a szinkronizálás a mentett file-t "
    "viszi át");
inline const QString kNoAccount = QStringLiteral(
    "Adja meg előbb a kiszolgáló címét és a felhasználónevet (File ▸ Szinkronizálás...)");

// Why the book cannot sync (a .cir book, one without a file); none when it can.
std::optional<QString> WhyBookCannotSync(const TAdatlapLista& book);

}  // namespace cimtekercs::syncwindow
