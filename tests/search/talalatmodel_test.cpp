// The results table model: a well-behaved model over the rows of a run, cells as the user reads
// them, nothing editable.
#include "search/talalatmodel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

QStringList warnings;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) warnings << message;
}

TEST(TalalatModel, StaysConsistentOverRefillsAndShowsRecordTextsDecoded) {
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  TTalalatModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

  model.Refill([](std::vector<TTalalat>& rows) {
    rows = {{1, "Vezetéknév", ansitext::FromUtf8("Kőszegi")},
            {12, "Telefon/10", "06 1 234"},
            {345, "VKt", "\xC1rp\xE1\x64 \xD4z", "\xC1rp\xE1\x64 \xD4z"}};
  });
  ASSERT_EQ(model.rowCount(), 3);
  ASSERT_EQ(model.columnCount(), 4);
  const auto cell = [&](int row, int column) { return model.index(row, column).data().toString(); };
  EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
  EXPECT_EQ(cell(0, 1), QStringLiteral("Vezetéknév"));
  EXPECT_EQ(cell(0, 2), QStringLiteral("Kőszegi"));
  EXPECT_EQ(cell(1, 0), QStringLiteral("12"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("Telefon/10"));
  EXPECT_EQ(cell(2, 2), QStringLiteral("Árpád Őz"));
  EXPECT_EQ(cell(2, 3), QStringLiteral("Árpád Őz"));
  EXPECT_EQ(cell(1, 3), QString());  // a row of a run that was not asked for names
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Keresési mező"));
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("A mező értéke"));
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Név"));
  for (int column = 0; column < 4; ++column) {
    const Qt::ItemFlags flags = model.index(0, column).flags();
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(flags.testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(model.index(0, column), QStringLiteral("x")));
  }

  // The run gets the rows before it to clear; a run without hits leaves no row.
  std::size_t handed = 0;
  model.Refill([&](std::vector<TTalalat>& rows) {
    handed = rows.size();
    rows.clear();
  });
  EXPECT_EQ(handed, 3u);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));

  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace cimtekercs
