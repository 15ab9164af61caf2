// The phone book window: shows and enters the records of one phone book document inside the frame.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "bookwindow/formprompts.h"
#include "persondetails/personentry.h"
#include "phonebook/adatlap.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/fileidentity.h"
#include "widgets/menumerge.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QUndoStack;

namespace cimtekercs {

class TDetailsPanel;
class TBookFileWatch;
class TBookFrame;
class TBookCommand;

class TCimtekercs_form : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 426;
  static constexpr int kClientHeight = 297;
  static inline const QString kContactHint =
      QStringLiteral("A szöveg bevitele után nyomjon enter-t !");

  // A window with a new, empty document, reporting to `frame`.
  explicit TCimtekercs_form(TBookFrame& frame, QWidget* parent = nullptr);
  ~TCimtekercs_form() override;

  TAdatlapLista& Book() { return book_; }
  const TAdatlapLista& Book() const { return book_; }
  TBookPrompts& Prompts() { return prompts_; }

  bool PanelsVisible() const { return panels_visible_; }
  void SetPanelsVisible(bool visible);
  // The close handling has let the window go; it is on its way out and counts no more.
  bool IsClosed() const { return closed_; }
  // The Edit, View and Window menus that stand in the frame's menu bar while this window is active.
  std::vector<GroupedMenu<QMenu*>> MergedMenus() const;

  void ShowRecord(const TAdatlap& record);
  // Fills `record` (made all zero first) from the input fields; only the items of the contact lists
  // count, not the text in their edit parts.
  void FieldsToRecord(TAdatlap& record) const;
  // Shows the document's current record; without one the fields stay as they are.
  void ShowCurrentRecord();
  // Makes record n (1-based) current and publishes the status; the caller shows the record.
  void UgrasAdottSzamura(std::int32_t n);

  // Activation and deactivation both name this window and its first record to the frame.
  void FormActivate();
  void FormDeactivate();

  // Opens the book at `path` in this window, which is new and empty, holding its lock. A book that
  // another phone book window holds brings that window to the front instead, and one that another
  // program holds is refused with a message: this window closes in both cases.
  void OpenNamedBook(const std::string& path);

  // Shows the records of the file at `path` in this new window as a book without a file, captioned
  // with `display_name` (a previous version of a book, to look at or save elsewhere).
  void OpenCopy(const std::string& path, const std::string& display_name);

  // Command handlers. They let a TIOError through to the command that called them.
  void Open1Click();
  // Loads the book `name` into this new window as Open1Click does once its dialog has answered.
  void OpenFile(const QString& name);
  void Save1Click();
  void SaveAs1Click();
  void ujelem1Click();
  // False when the user went to a record the entered one pairs with instead of committing it.
  bool felvitelClick();
  void Elz1Click();
  void Kvetkez1Click();
  void Legelejre1Click();
  void Legvgre1Click();
  void Keress1Click();
  void Toolbar1Click();
  void Hideinputpanels1Click();
  void Bevitelimezkmutatsa1Click();
  void Tile1Click();
  void Cascade1Click();
  void Arrangeicons1Click();
  void CloseAll1Click();
  void Next1Click();
  void Previous1Click();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  // View ▸ További adatok: the part with a person's details in the input panels' place, the
  // window's size kept. A .cir book shows it disabled: only a vCard book keeps the details.
  void TovabbiAdatok1Click();
  bool DetailsShown() const { return details_shown_; }
  // Asked when the details part is about to take the panels' place while a contact box holds a
  // text not added to its list (Enter adds it): the box's name with its article, and the text.
  static inline const QString kUnaddedQuestion =
      QStringLiteral("%1 mezőbe írt szöveg még nincs a listában:\n%2\nFelveszi a listába?");

  // The e-mail addresses in the list (and the one typed, when it is not among them) and the web
  // address shown, for the frame's Internet commands.
  QStringList EmailAddresses() const;
  QString WebAddress() const;

  // Asks the window (its frame inside the main window) to close; false when it stays open.
  bool CloseWindow();

  // Correcting kept records, with undo. The fields of a shown stored record may be changed; the
  // change is stored by ModositasClick, or asked about when the record is left.
  static inline const QString kChangedHint =
      QStringLiteral("Az adatlap módosult: a Ctrl+Enter tárolja a változást.");
  static inline const QString kLeaveQuestion = QStringLiteral("Menti a módosításokat?");
  // Edit menu captions that the undo stack completes with the step's name.
  static inline const QString kUndoCaption = QStringLiteral("Visszav&onás");
  static inline const QString kRedoCaption = QStringLiteral("Újr&a");
  // The fields differ from the stored record they show.
  bool HasUnstoredChange() const;
  // Before the shown record is left: an unstored change is asked about; Yes stores it, No drops
  // it. False when the user chose to stay (Cancel).
  bool LeaveShownRecord();
  // This window's changes, undone and redone by its Edit menu; emptied when the book is opened or
  // closed. A change goes on it through PushChange (see TBookCommand).
  QUndoStack* UndoStack() const { return undo_stack_; }
  // Pushes `change` (which runs at once), then saves the book under autosave. Takes ownership.
  void PushChange(TBookCommand* change);
  // Shows the record at `index` (none: the current record) after a change, and the status.
  void ShowChangedRecord(std::optional<std::size_t> index);
  // Adds imported records at the end of the book as committed ones, one step of the stack. A record
  // being entered keeps its typed texts and stays the last; a book that was empty shows the first
  // of them. Under autosave the book is saved whole (one with no file yet asks first, as a commit
  // does). A TIOError of that save passes through.
  // `save` writes the book as an import does (the contact files' code, wired in by the shell).
  // `extras` go with the records of the same place (a vCard book takes its cards whole).
  using ImportedBookSaver = std::function<void(TAdatlapLista&, TBookPrompts&)>;
  void AddImportedRecords(std::vector<TAdatlap> records, const ImportedBookSaver& save = {},
                          const std::vector<ExtrasPtr>& extras = {});
  void ModositasClick();
  void TorlesClick();
  void ListaelemTorlesClick();
  void VisszavonasClick();
  void UjraClick();
  // Edit ▸ Rendezés név szerint: the list in Hungarian name order, one undoable step.
  void RendezesClick();

  // The book's file changed by another program (a sync, an editor, a restore). The window watches
  // the file and its folder; its own saves are no change.
  static inline const QString kReloadedStatus =
      QStringLiteral("Egy másik program megváltoztatta a címtekercs file-ját: újra beolvasva.");
  static inline const QString kReloadedKeptStatus =
      QStringLiteral("Újra beolvasva; az ablak változásai korábbi változatként megmaradtak.");
  static inline const QString kKeptOwnStatus = QStringLiteral(
      "Az ablak a saját változásait tartja meg: mentéskor rákérdez a file felülírására.");
  static inline const QString kReloadWaitsStatus = QStringLiteral(
      "A címtekercs file-ja megváltozott, de egy másik program írja: később olvasom újra.");
  static inline const QString kLentStatus = QStringLiteral(
      "A címtekercset egy parancs szinkronizálja: utána az ablak újra beolvassa.");
  static inline const QString kChangedQuestion = QStringLiteral(
      "A címtekercs file-ját egy másik program megváltoztatta, ebben az ablakban pedig mentetlen "
      "változások vannak.\rBeolvassa újra a file-t?\r\rIgen: újra beolvassa; az ablak változásai "
      "korábbi változatként megmaradnak (File ▸ Korábbi változatok...).\rNem: az ablak a saját "
      "változásait tartja meg, és mentéskor rákérdez a file felülírására.");
  static inline const QString kOverwriteQuestion = QStringLiteral(
      "A címtekercs file-ját egy másik program megváltoztatta, mióta ez az ablak beolvasta.\r"
      "Felülírja az ablak változatával? A másik program változata korábbi változatként "
      "megmarad.\r\rIgen: felülírja.\rNem: más néven menti.\rMégse: nem ment.");
  // Reads the book's file again as it is now and shows the same person as before (by UID in a
  // vCard book, else by number), saying so in the status bar; the window's lock is taken again.
  // What the window held unsaved is dropped: ask first (CheckBookFile does). A damaged file is
  // told as at opening (one of which nothing reads closes the window); another TIOError passes
  // through, the book then unbound. False when it did not read the book whole; the window stays
  // as it was while another writer holds the book (tried again a moment later).
  bool ReloadFromFile();
  // Whether another program changed the book's file since the window read or wrote it: then it
  // reads it again when it holds nothing unsaved, and asks otherwise (Igen: its changes are kept
  // as a previous version and the file read; Nem: it keeps its own, and a save asks before it
  // writes over the file).
  void CheckBookFile();
  // The window holds work no file has: unsaved changes, an unstored correction, a typed record.
  bool HasUnsavedWork() const;
  // Lends the book's lock to a command that syncs it: only with nothing unsaved (false). The
  // window goes on showing the book, and EndLoan reads it again if it changed meanwhile.
  bool LendBook();
  void EndLoan();
  bool Lent() const { return lent_; }

  // Asked before a commit (`replaced` none) or a stored correction of record `replaced`, with the
  // texts about to be stored: the record the user would rather go to (one the entered record pairs
  // with), or none to go on. Going there leaves a record being entered begun, its typed texts kept
  // for when it is shown again; a correction is stored first.
  using TPartnerCheck = std::function<std::optional<std::size_t>(
      const TAdatlap& entered, std::optional<std::size_t> replaced)>;
  void SetPartnerCheck(TPartnerCheck check) { partner_check_ = std::move(check); }

 signals:
  // The user activated one of the shown person's groups.
  void groupLinkActivated(const QString& group);
  // The window's book was opened from, or saved to, the file at `path`.
  void bookFileNamed(const QString& path);
  // The window read its book's file again (ReloadFromFile).
  void bookReloaded();

 protected:
  // The close handling: asks about unsaved changes and lets the window go only when it may.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void CreateShortcuts();
  // A key of this window's Edit menu, asked for by a field before the menu gets it.
  bool IsMenuKey(const QEvent* event) const;
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   void (TCimtekercs_form::*handler)());
  void PublishStatus();
  // Tells who follows the window that its book now has the file it names (opened or saved).
  void AnnounceBookFile();
  // Watches the bound file (none: nothing) for another program's change.
  void WatchBookFile();
  // What a reading left out: a damaged vCard book's box, or the lines of what it skipped.
  void TellOpenWarnings(bool damaged);
  // The book as it was just read: its current record, the status and the caption.
  void ShowReadBook();
  // The window's changes, as the fields show them, kept as a previous version of the book before
  // it is read again; false (said) when that could not be made.
  bool KeepOwnChangesAsVersion();
  // Runs `save`; one refused because another program changed the file asks: write over it (Yes),
  // save under another name (No), or nothing.
  void SaveOverChangedFile(const std::function<void()>& save);
  void UpdateCaption();
  // After a commit has counted the begun record: the panels go and the new count shows.
  void ShowCommitted();
  // The texts typed into the fields of a begun record, when there are any besides the country the
  // box always shows.
  bool TypedRecord(TAdatlap& typed) const;
  // Enter in a name or address field: the next control in tab order that takes the focus.
  void FocusNextField(QWidget* from);
  void AddContactEntry(QComboBox* combo);
  // Before the panels give way to the details part: each contact box's text not added to its
  // list is asked about; Yes adds it, No drops it. False when the user chose to stay (Cancel):
  // that box has the focus.
  bool KeepTypedContacts();
  void CreateChangeCommands();
  TAdatlap FieldsNow() const;
  // After the fields, the shown record or the stack changed: the hint, the frame's store button and
  // the Edit menu's items follow.
  void UpdateChangeState();
  // Under autosave saves what the last stack step changed; marks the stack clean once saved.
  void SaveChange();
  void RemoveShownItem(QComboBox* combo);
  // The list entry a contact box shows, or -1.
  static int ShownItemOf(const QComboBox* combo);
  // Edit ▸ Adatlap törlése, Listaelem törlése and Rendezés név szerint follow what they can act on.
  void UpdateListCommands();

  // Shows a record with the whole texts and details its extras hold (none: the record alone).
  void ShowPerson(const TAdatlap& record, const TExtras* extras);
  // The texts of the fields as FieldsToRecord stores them, but whole.
  TFieldTexts FieldTextsNow() const;
  // Stores the change of the shown record; false when it could not (a birthday that is no date).
  bool StoreShownChange();
  // The extras a begun record takes from the fields and the details part.
  ExtrasPtr EnteredExtras(const TAdatlap& entered) const;
  // A birthday that is no date is refused with a message.
  bool BirthdayAccepted();
  // The book's kind decides the fields' limits and whether the details part edits.
  void UpdateBookKind();
  // The input panels or, while ticked, the details part in their place.
  void ShowPage();
  // Every group of the book's people, for the details part to offer.
  QStringList BookGroups();

  TBookFrame& frame_;
  TAdatlapLista book_;
  TFormPrompts prompts_;
  bool panels_visible_ = false;
  bool closed_ = false;
  // The stored record the fields show, and the fields as they were right after showing it.
  std::optional<std::size_t> shown_index_;
  TAdatlap shown_fields_{};
  bool showed_change_ = false;
  QUndoStack* undo_stack_ = nullptr;
  QComboBox* last_contact_ = nullptr;
  TPartnerCheck partner_check_;
  // The texts typed into the begun record before the user went to the record it pairs with.
  std::optional<TAdatlap> begun_typed_;
  // The whole texts and the details right after the stored record was shown.
  TFieldTexts shown_texts_;
  TPersonDetails shown_details_;
  std::optional<bool> keeps_extras_;
  bool details_shown_ = false;
  // The book's groups, gathered again when its revision or size moved.
  QStringList book_groups_;
  std::optional<std::pair<std::uint64_t, std::size_t>> groups_of_;
  TBookFileWatch* file_watch_ = nullptr;
  bool checking_file_ = false;
  bool lent_ = false;
  // The changed file the user chose to keep the window's own over.
  std::optional<TFileIdentity> declined_;

  QFrame* Bevel3 = nullptr;
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QFrame* Panel3 = nullptr;
  QLineEdit* vnev = nullptr;
  QLineEdit* knev = nullptr;
  QLineEdit* enev = nullptr;
  QComboBox* orszag = nullptr;
  QLineEdit* varos = nullptr;
  QLineEdit* irsz = nullptr;
  QLineEdit* utca = nullptr;
  QLineEdit* hazsz = nullptr;
  QComboBox* tel = nullptr;
  QComboBox* email = nullptr;
  QComboBox* web = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  TDetailsPanel* Panel4 = nullptr;
  QPushButton* TovabbiAdatokGomb = nullptr;
  std::vector<QWidget*> tab_order_;

  QMenu* Edit1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Window1 = nullptr;
};

}  // namespace cimtekercs
