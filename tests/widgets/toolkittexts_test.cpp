/*
 * Installs the toolkit's Hungarian texts into the running application and checks that a button
 * box's standard Yes, No and Cancel buttons read in Hungarian. The unique_ptr owns the translator,
 * and the translator is removed from the application before it is deleted.
 */
#include "widgets/toolkittexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

namespace cimtekercs {
namespace {

TEST(ToolkitTexts, StandardButtonsSpeakHungarian) {
  std::unique_ptr<QTranslator> texts(InstallHungarianToolkitTexts(*qApp));
  ASSERT_NE(texts, nullptr) << "the toolkit's Hungarian catalogue (qt6-translations-l10n) is missing";

  QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Igen"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nem"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));

  QCoreApplication::removeTranslator(texts.get());
}

}  // namespace
}  // namespace cimtekercs
