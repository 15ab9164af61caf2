#include "phonebook/adatlaplista.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "phonebook/bookfile.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "phonebook/leftoutextras.h"
#include "phonebook/memorycap.h"
#include "phonebook/newfile.h"
#include "phonebook/writehold.h"

namespace cimtekercs {

namespace {

constexpr std::size_t kTextBytes = offsetof(TAdatlap, prev);

// Shared by every document, so that no two of them ever show the same revision.
std::uint64_t last_revision = 0;

bool HasNoText(const TAdatlap& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t i = 0; i < kTextBytes; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// The same name with ".vcf" in place of its suffix (or after it, when it has none).
std::string WithVCardSuffix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A leading dot names a hidden file, not a suffix.
  const bool has_suffix = dot != std::string::npos && dot > start;
  return (has_suffix ? path.substr(0, dot) : path) + ".vcf";
}

// The read and write bits of an open file, for the files made from it.
mode_t ModeOf(const RecordFile& file) {
  struct stat st{};
  return ::fstat(file.Descriptor(), &st) == 0 ? st.st_mode & 0666 : 0666;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TAdatlapLista::TAdatlapLista()
    : storage_(std::make_unique<TCirStorage>()), display_name_(booktexts::kNoName) {}

void TAdatlapLista::ChooseStorage(const std::string& path, bool to_replace) {
  std::unique_ptr<TBookStorage> chosen = StorageForFile(path, to_replace);
  // A book saved again keeps the form its file had.
  if (to_replace) chosen->KeepFormOf(*storage_);
  storage_ = std::move(chosen);
}

void TAdatlapLista::Stamp(std::size_t index, ExtrasPtr extras, bool changed) {
  extras_.Set(index, storage_->Stamped(records_[index], std::move(extras), changed), ListSize());
}

void TAdatlapLista::StampAll() {
  if (!storage_->KeepsExtras()) return;
  for (std::size_t i = 0; i < ListSize(); ++i) {
    if (!IsBegunRecord(i)) Stamp(i, extras_.Share(i), false);
  }
}

ExtrasPtr TAdatlapLista::ReplaceExtras(std::size_t index, ExtrasPtr extras) {
  ExtrasPtr old = extras_.Share(index);
  if (IsBegunRecord(index)) {
    extras_.Set(index, std::move(extras), ListSize());
  } else {
    Stamp(index, std::move(extras), true);
  }
  if (!IsBegunRecord(index)) {
    revision_ = ++last_revision;
    modified_ = true;
    changed_since_whole_write_ = true;
  }
  return old;
}

std::string TAdatlapLista::StatusText() const {
  return std::to_string(count_) + ":" + std::to_string(position_);
}

std::string TAdatlapLista::CaptionText() const { return booktexts::kCaptionPrefix + display_name_; }

void TAdatlapLista::BeginRecord() {
  records_.AppendZeroed();
  begun_awaiting_ = true;
  current_ = ListSize() - 1;
  position_ = static_cast<std::int32_t>(ListSize());
}

void TAdatlapLista::StoreBegunRecord(const TAdatlap& entered) {
  TAdatlap& begun = records_[ListSize() - 1];
  std::memcpy(&begun, &entered, kTextBytes);
  Stamp(ListSize() - 1, extras_.Share(ListSize() - 1), true);
  ++count_;
  begun_awaiting_ = false;
}

bool TAdatlapLista::CommitRecord(const TAdatlap& entered, TBookPrompts& prompts,
                                 const std::function<void()>& after_count) {
  if (!HasBegunRecord()) return false;
  StoreBegunRecord(entered);
  if (after_count) after_count();

  if (!auto_save_) {
    modified_ = true;
  } else if (FileOpen()) {
    // Until the record is in the file, the list holds what the file lacks.
    modified_ = true;
    HoldLock();
    if (changed_since_whole_write_) {
      WriteList();
    } else {
      CheckFileUnchanged();
      storage_->Append(file_, records_[ListSize() - 1], extras_.Get(ListSize() - 1));
      NoteFileIdentity();
    }
    modified_ = false;
  } else if (prompts.AskYesNo(booktexts::kAutosaveQuestion, booktexts::kAutosaveCaption) ==
             TAnswer::Yes) {
    // A save that did not reach the file leaves the new record unsaved, and says so.
    if (!SaveBook(prompts)) modified_ = true;
  } else {
    modified_ = true;
  }
  return true;
}

void TAdatlapLista::Reorder(const std::vector<std::size_t>& order) {
  const std::size_t size = ListSize();
  if (order.size() != size) throw std::invalid_argument("Reorder: not an order of the list");
  std::vector<bool> seen(size, false);
  for (const std::size_t from : order) {
    if (from >= size || seen[from])
      throw std::invalid_argument("Reorder: not an order of the list");
    seen[from] = true;
  }
  if (current_) {
    const auto now =
        static_cast<std::int64_t>(std::find(order.begin(), order.end(), *current_) - order.begin());
    position_ = static_cast<std::int32_t>(position_ + (now - static_cast<std::int64_t>(*current_)));
    current_ = static_cast<std::size_t>(now);
  }
  records_.Permute(order);
  extras_.Permute(order);
  modified_ = true;
  changed_since_whole_write_ = true;
  revision_ = ++last_revision;  // every record may have another number now
}

void TAdatlapLista::AppendCommittedRecords(const std::vector<TAdatlap>& records,
                                           const std::vector<ExtrasPtr>& extras) {
  if (records.empty()) return;
  CheckRoomForRecords(ListSize(), records.size());
  const bool was_empty = records_.Empty();
  const std::size_t first_index = begun_awaiting_ ? ListSize() - 1 : ListSize();
  // The begun record holds nothing yet: it takes the first imported record and is begun again
  // behind the last one.
  const bool begun = begun_awaiting_;
  const std::size_t begun_index = ListSize() - 1;
  std::size_t next = 0;
  if (begun) std::memcpy(&records_[begun_index], &records[next++], kTextBytes);
  // In runs as big as the store grants at once, so that a big import gets huge pages. The link
  // words are those that appending one by one gives.
  while (next < records.size()) {
    std::size_t granted = 0;
    TAdatlap* run = records_.Reserve(records.size() - next, &granted);
    for (std::size_t k = 0; k < granted; ++k) {
      const auto at = static_cast<std::uint32_t>(records_.Size() + k);
      std::memcpy(&run[k], &records[next + k], kTextBytes);
      run[k].SetPrevLink(at);
      run[k].SetNextLink(at + 2);
    }
    records_.CommitReserved(granted);
    next += granted;
  }
  if (begun) {
    records_.AppendZeroed();
    extras_.Erase(begun_index);  // the begun record holds nothing yet
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i < extras.size()) {
      Stamp(first_index + i, extras[i], true);
    } else if (storage_->KeepsExtras()) {
      Stamp(first_index + i, nullptr, true);
    }
  }
  if (begun) {
    if (current_ == begun_index) {
      current_ = ListSize() - 1;
      position_ += static_cast<std::int32_t>(records.size());
    }
  }
  count_ += static_cast<std::int32_t>(records.size());
  if (was_empty) {
    current_ = 0;
    position_ = 1;
  }
  modified_ = true;
  // A file saved while the record was begun holds it blank where an imported one now stands.
  changed_since_whole_write_ = true;
}

void TAdatlapLista::RemoveCommittedRecords(std::size_t index, std::size_t n) {
  if (index >= ListSize() || n == 0) return;
  n = std::min(n, ListSize() - index);
  revision_ = ++last_revision;
  for (std::size_t k = n; k-- > 0;) {
    records_.Erase(index + k);
    extras_.Erase(index + k);
  }
  count_ -= static_cast<std::int32_t>(n);
  modified_ = true;
  changed_since_whole_write_ = true;
  if (records_.Empty()) {
    current_.reset();
    position_ = 0;
    return;
  }
  if (current_ && *current_ >= index + n) {
    *current_ -= n;
  } else if (current_ && *current_ >= index) {
    current_ = std::min(index, ListSize() - 1);
  }
  if (current_) position_ = static_cast<std::int32_t>(*current_ + 1);
}

void TAdatlapLista::MoveFirst() {
  if (records_.Empty()) return;
  current_ = 0;
  position_ = 1;
}

void TAdatlapLista::MovePrevious() {
  if (!current_ || *current_ == 0) return;
  --*current_;
  --position_;
}

void TAdatlapLista::MoveNext() {
  if (!current_ || *current_ + 1 >= ListSize()) return;
  ++*current_;
  ++position_;
}

void TAdatlapLista::MoveLast() {
  if (records_.Empty()) return;
  current_ = ListSize() - 1;
  position_ = count_;
}

void TAdatlapLista::UgrasAdottSzamura(std::int32_t n) {
  const auto size = static_cast<std::int64_t>(ListSize());
  if (n >= 1 && n <= size) {
    current_ = static_cast<std::size_t>(n - 1);
    position_ = n;
  } else {
    // The walk from the first record runs off the end of the list.
    current_.reset();
    position_ = static_cast<std::int32_t>(size + 1);
  }
}

bool TAdatlapLista::OpenBook(const std::string& file_name, const ReadProgress& progress) {
  StartOpening(file_name);
  RecordFile file = RecordFile::OpenExisting(file_name);
  ChooseStorage(file_name, false);
  return ReadBoundFile(std::move(file), progress);
}

bool TAdatlapLista::OpenBookToWrite(const std::string& file_name, std::chrono::milliseconds wait,
                                    const ReadProgress& progress) {
  StartOpening(file_name);
  RecordFile file = OpenLockedBook(file_name, wait);
  ChooseStorage(file_name, false);
  return ReadBoundFile(std::move(file), progress);
}

void TAdatlapLista::OpenCopy(const std::string& file_name, const std::string& display_name) {
  if (!records_.Empty() || FileOpen()) ClearBook();
  display_name_ = display_name;
  try {
    // A copy of either kind of book, read as its kind reads it.
    ChooseStorage(file_name, false);
    const RecordFile file = RecordFile::OpenForReading(file_name);
    copy_mode_ = ModeOf(file);
    open_warnings_.clear();
    if (file.Size() > 0) storage_->Read(file, records_, extras_, {}, open_warnings_);
  } catch (const TIOError& error) {
    if (error.Code() == kOutOfMemory) {
      records_.Clear();
      extras_.Clear();
    }
    KeepReadRecordsUnbound();
    throw;
  }
  KeepReadRecordsUnbound();
}

void TAdatlapLista::StartOpening(const std::string& file_name) {
  if (!records_.Empty() || FileOpen()) ClearBook();
  open_warnings_.clear();
  file_name_ = file_name;
}

bool TAdatlapLista::ReadBoundFile(RecordFile file, const ReadProgress& progress) {
  copy_mode_ = ModeOf(file);
  bool whole = false;
  // Taken before the reading: a change made while it reads is then a change to notice.
  const std::optional<TFileIdentity> identity = FileIdentityOf(file);
  try {
    whole = storage_->Read(file, records_, extras_, progress, open_warnings_);
  } catch (const TIOError& error) {
    // A book that does not fit gives its memory back at once: the program goes on without it.
    if (error.Code() == kOutOfMemory) {
      records_.Clear();
      extras_.Clear();
    }
    KeepReadRecordsUnbound();
    throw;
  }
  if (!whole) {
    KeepReadRecordsUnbound();
    return false;
  }
  count_ = CountRecords(0);
  // A book without records has no current record, as a new one has none.
  position_ = records_.Empty() ? 0 : 1;
  current_ = records_.Empty() ? std::nullopt : std::optional<std::size_t>(0);
  file_ = std::move(file);
  file_identity_ = identity;
  display_name_ = file_name_;
  return true;
}

void TAdatlapLista::KeepReadRecordsUnbound() {
  // Kept as a well-formed list with no file behind it, so it can be saved elsewhere.
  count_ = static_cast<std::int32_t>(ListSize());
  if (count_ > 0) {
    current_ = 0;
    position_ = 1;
  }
}

std::optional<std::string> TAdatlapLista::AskTargetName(TBookPrompts& prompts) const {
  for (;;) {
    auto path = prompts.AskSaveFileName();
    if (!path) return std::nullopt;
    if (!StorageForFile(*path, true)->KeepsExtras()) {
      const std::string left_out = LeftOutSummary(*this);
      if (!left_out.empty()) {
        const std::string vcf = WithVCardSuffix(*path);
        const std::string question = booktexts::kLeftOutPrefix + left_out + ".\r" +
                                     booktexts::kKeepExtrasQuestion + "\rIgen: " + BaseName(vcf) +
                                     " · Nem: " + BaseName(*path) + ", ezek nélkül";
        switch (prompts.AskYesNoCancel(question, booktexts::kKeepExtrasCaption)) {
          case TAnswer::Cancel: return std::nullopt;
          case TAnswer::Yes: *path = vcf; break;
          case TAnswer::No: break;
        }
      }
    }
    struct stat st{};
    const bool other_file =
        ::stat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !IsBoundTo(*path);
    if (!other_file || prompts.AskYesNo(booktexts::kReplaceQuestion, booktexts::kReplaceCaption) ==
                           TAnswer::Yes) {
      return path;
    }
  }
}

bool TAdatlapLista::BindNewFile(const std::string& path, TBookPrompts& prompts) {
  file_name_ = path;
  try {
    ChooseStorage(path, true);
    StampAll();
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
      RecordFile file = RecordFile::OpenExisting(path);
      if (!file.TryLock()) {
        prompts.ShowError(booktexts::kInUse, booktexts::kInUseCaption);
        return false;
      }
      file_ = std::move(file);
      // The user chose this file to be replaced: nothing of it was read to be kept.
      file_identity_.reset();
      display_name_ = file_name_;
    } else {
      // The file is made by the first write, and appears only with the whole list in it.
      CheckCanCreate(path);
    }
  } catch (const TIOError&) {
    prompts.ShowError(booktexts::kCreateFailed, booktexts::kCreateFailedCaption);
    return false;
  }
  return true;
}

void TAdatlapLista::HoldLock() {
  CheckWritesNotHeld(file_);
  if (!file_.IsOpen() || file_.Locked()) return;
  if (!file_.TryLock() || !file_.IsFileAt(file_name_)) throw TBookInUse();
}

void TAdatlapLista::WriteList() {
  HoldLock();
  CheckFileUnchanged();
  storage_->WriteWhole(file_, file_name_, records_, extras_, copy_mode_);
  NoteFileIdentity();
  changed_since_whole_write_ = false;
  display_name_ = file_name_;
  LeaveOutUnkeptExtras();
}

void TAdatlapLista::LeaveOutUnkeptExtras() {
  // A book saved as a kind that keeps no extras holds what its file holds, as if opened again.
  if (storage_->KeepsExtras() || !extras_.Any()) return;
  extras_.Clear();
  revision_ = ++last_revision;
}

bool TAdatlapLista::SaveBook(TBookPrompts& prompts) {
  if (!FileOpen()) {
    const auto path = AskTargetName(prompts);
    if (!path) return false;
    if (!BindNewFile(*path, prompts)) return false;
  }
  WriteList();
  return true;
}

bool TAdatlapLista::SaveBookAs(TBookPrompts& prompts) {
  const auto path = AskTargetName(prompts);
  if (!path) return false;
  if (IsBoundTo(*path)) {
    // The book's own file under another name: it stays bound, and locked all the while.
    file_name_ = *path;
    ChooseStorage(*path, true);
    StampAll();
  } else {
    file_.Close();
    if (!BindNewFile(*path, prompts)) return false;
  }
  WriteList();
  return true;
}

void TAdatlapLista::CreateBook(const std::string& path) {
  file_name_ = path;
  ChooseStorage(path, true);
  StampAll();
  storage_->WriteNew(file_, path, records_, extras_, copy_mode_);
  NoteFileIdentity();
  display_name_ = file_name_;
  modified_ = false;
}

bool TAdatlapLista::FileChangedOnDisk() const {
  if (!file_.IsOpen() || !file_identity_) return false;
  const std::optional<TFileIdentity> now = FileIdentityAt(file_name_);
  return now && *now != *file_identity_;
}

void TAdatlapLista::CheckFileUnchanged() const {
  if (FileChangedOnDisk()) throw TBookChangedOnDisk();
}

void TAdatlapLista::NoteFileIdentity() { file_identity_ = FileIdentityOf(file_); }

void TAdatlapLista::AcceptFileOnDisk() {
  if (file_.IsOpen()) file_identity_ = FileIdentityAt(file_name_);
}

bool TAdatlapLista::ReloadBook(const ReadProgress& progress, std::chrono::milliseconds wait) {
  const std::string path = file_name_;
  const bool auto_save = auto_save_;
  RecordFile file;
  if (file_.IsOpen() && file_.IsFileAt(path)) {
    // The same file, written in place (or lent and given back): its lock is this document's.
    if (!LockBookFile(file_, wait) || !file_.IsFileAt(path)) throw TBookInUse();
    file = std::move(file_);
  } else {
    file = OpenLockedBook(path, wait);
  }
  StartOpening(path);
  ChooseStorage(path, false);
  const bool whole = ReadBoundFile(std::move(file), progress);
  auto_save_ = auto_save;
  return whole;
}

bool TAdatlapLista::RetakeLock(std::chrono::milliseconds wait) {
  if (!file_.IsOpen()) return false;
  if (!file_.IsFileAt(file_name_)) return false;
  return LockBookFile(file_, wait) && file_.IsFileAt(file_name_);
}

void TAdatlapLista::WriteCopy(const std::string& path) const {
  RecordFile copy;
  storage_->WriteNew(copy, path, records_, extras_, copy_mode_);
}

bool TAdatlapLista::CloseBook(TBookPrompts& prompts, const TAdatlap* typed) {
  const bool typed_unsaved = typed != nullptr && BegunRecordAwaits();
  if (modified_ || typed_unsaved) {
    switch (prompts.AskYesNoCancel(booktexts::kUnsavedQuestion, booktexts::kUnsavedCaption)) {
      case TAnswer::Cancel: return false;
      case TAnswer::Yes:
        // The typed record joins the list as its commit would, then everything is saved.
        if (typed_unsaved) {
          StoreBegunRecord(*typed);
          modified_ = true;
        }
        // Records that did not reach a file are not thrown away: the window stays open.
        if (!SaveBook(prompts)) return false;
        break;
      case TAnswer::No: break;
    }
  }
  ClearBook();
  return true;
}

void TAdatlapLista::ClearBook() {
  try {
    file_.Close();
  } catch (const TIOError&) {
    // Every byte was written and synced by the save or append that wrote it.
  }
  records_.Clear();
  extras_.Clear();
  storage_ = std::make_unique<TCirStorage>();
  open_warnings_.clear();
  revision_ = ++last_revision;
  current_.reset();
  begun_awaiting_ = false;
  changed_since_whole_write_ = false;
  file_identity_.reset();
  modified_ = false;
  auto_save_ = false;
  count_ = 0;
  position_ = 0;
  file_name_.clear();
  copy_mode_ = 0666;
  if (cleared_handler_) cleared_handler_();
}

TAdatlap TAdatlapLista::ReplaceTexts(std::size_t index, const TAdatlap& texts) {
  revision_ = ++last_revision;
  TAdatlap& record = records_[index];
  const TAdatlap old = record;
  std::memcpy(&record, &texts, kTextBytes);
  Stamp(index, extras_.Share(index), true);
  modified_ = true;
  changed_since_whole_write_ = true;
  return old;
}

TAdatlapLista::TRemovedRecord TAdatlapLista::DeleteRecord(std::size_t index) {
  revision_ = ++last_revision;
  TRemovedRecord removed;
  removed.index = index;
  removed.texts = records_[index];
  removed.extras = extras_.Share(index);
  removed.begun = IsBegunRecord(index);
  const std::size_t uncounted_others =
      ListSize() - static_cast<std::size_t>(count_) - (begun_awaiting_ ? 1 : 0);
  removed.counted = !removed.begun && !(uncounted_others > 0 && HasNoText(records_[index]));

  records_.Erase(index);
  extras_.Erase(index);
  if (removed.counted) --count_;
  if (removed.begun) {
    begun_awaiting_ = false;
  } else {
    modified_ = true;
    changed_since_whole_write_ = true;
  }
  if (records_.Empty()) {
    current_.reset();
    position_ = 0;
  } else {
    current_ = index < ListSize() ? index : ListSize() - 1;
    position_ = static_cast<std::int32_t>(*current_ + 1);
  }
  return removed;
}

std::optional<TAdatlapLista::TRemovedRecord> TAdatlapLista::AbandonBegunRecord() {
  if (!begun_awaiting_) return std::nullopt;
  return DeleteRecord(ListSize() - 1);
}

void TAdatlapLista::InsertRecord(const TRemovedRecord& removed) {
  revision_ = ++last_revision;
  const std::size_t index = removed.index < ListSize() ? removed.index : ListSize();
  extras_.Insert(index, removed.extras, ListSize());
  records_.Insert(index, removed.texts);
  if (removed.counted) ++count_;
  if (removed.begun && !begun_awaiting_ && index + 1 == ListSize()) {
    begun_awaiting_ = true;
  } else {
    modified_ = true;
    changed_since_whole_write_ = true;
  }
  current_ = index;
  position_ = static_cast<std::int32_t>(index + 1);
}

bool TAdatlapLista::SaveAfterChange() {
  if (!auto_save_ || !FileOpen()) return false;
  WriteList();
  modified_ = false;
  return true;
}

std::int32_t TAdatlapLista::CountRecords(std::size_t from_index) const {
  return static_cast<std::int32_t>(ListSize() - from_index);
}

void SaveCommand(TAdatlapLista& book, TBookPrompts& prompts) {
  if (!book.Modified()) return;
  if (book.SaveBook(prompts)) book.SetModified(false);
}

void SaveAsCommand(TAdatlapLista& book, TBookPrompts& prompts) {
  if (book.SaveBookAs(prompts)) book.SetModified(false);
}

}  // namespace cimtekercs
