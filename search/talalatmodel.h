// The rows of the latest search as a table for the results grid, formatted only when painted.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "search/talalat.h"

namespace cimtekercs {

// Holds the hit rows of one run; the header row ("Index", "Keresési mező", "A mező értéke", then
// "Név") is the view's horizontal header, so model row 0 is the grid's row 1.
class TTalalatModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TTalalatModel(QObject* parent = nullptr);

  // Writes the table of a run: `fill` gets the rows of the run before, to clear and refill in
  // place (the search runs keep their storage that way). No rows leaves the header alone.
  using Filler = std::function<void(std::vector<TTalalat>& rows)>;
  void Refill(const Filler& fill);
  const std::vector<TTalalat>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<TTalalat> rows_;
};

}  // namespace cimtekercs
