// The records of a book in list order, handed out as runs of consecutive records, whether they lie
// in memory or are read from the file block by block.
#pragma once

#include <cstddef>
#include <functional>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

// `first` holds `count` consecutive records; the first has the 0-based list index `first_index`.
// Returning false ends the walk.
using RecordRunVisitor =
    std::function<bool(const TAdatlap* first, std::size_t count, std::size_t first_index)>;

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual std::size_t Size() const = 0;
  // Forwards: runs covering the records from index `from` to the last, in list order. Backwards:
  // runs covering every record, the run holding the last record first (each run still lies in list
  // order in memory). A run's records are valid only while its visit lasts.
  virtual void ForEachRun(std::size_t from, bool backwards, const RecordRunVisitor& visit) const = 0;
  // What the records hold beside their images, by list index (a vCard book's); none for a file.
  virtual const ExtrasColumn* Extras() const { return nullptr; }
  // The extras of one record; a source that reads its records as it walks gives those of the run
  // being visited.
  virtual const TExtras* ExtrasAt(std::size_t index) const {
    const ExtrasColumn* column = Extras();
    return column == nullptr ? nullptr : column->Get(index);
  }
  // Whether the records keep extras at all (a vCard book's do).
  virtual bool HasExtras() const {
    const ExtrasColumn* column = Extras();
    return column != nullptr && column->Any();
  }
};

// The records of a loaded document.
class StoreRecordSource : public RecordSource {
 public:
  explicit StoreRecordSource(const RecordStore& store, const ExtrasColumn* extras = nullptr)
      : store_(store), extras_(extras) {}
  std::size_t Size() const override { return store_.Size(); }
  void ForEachRun(std::size_t from, bool backwards, const RecordRunVisitor& visit) const override;
  const ExtrasColumn* Extras() const override { return extras_; }

 private:
  const RecordStore& store_;
  const ExtrasColumn* extras_;
};

}  // namespace cimtekercs
