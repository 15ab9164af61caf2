// The main window: the frame around the phone book windows, with tool bar, menus and status bar.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "bookwindow/bookframe.h"
#include "phonebook/adatlap.h"
#include "phonebook/adatlaplista.h"
#include "printing/nyomtatas.h"
#include "widgets/activebook.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace cimtekercs {

class TCimtekercs_form;
namespace recentbooks {
class TRecentBooksMenu;
}
namespace syncwindow {
class TBookSyncRunner;
}

class Tmainform : public QMainWindow, public TBookFrame, public TActiveBook {
  Q_OBJECT

 public:
  explicit Tmainform(QWidget* parent = nullptr);
  ~Tmainform() override;

  // The phone book window that was active last (it names itself on every activation and
  // deactivation); none at start and once that window has closed.
  TCimtekercs_form* ActiveBook() const;
  // The first record of ActiveBook's document as it was at that window's last activation or
  // deactivation; none when its list was empty then, and none again once that document is cleared.
  const TAdatlap* ActiveFirst() const;
  // The document ActiveFirst belongs to, to walk the list from it; none when ActiveFirst is none.
  const TAdatlapLista* ActiveFirstBook() const;
  // What Print prints, asked for when it runs: ActiveBook's records and file name as they are at
  // that moment (not as they were at its last activation); nothing once that window has closed.
  PrintJobSource PrintSource() const;

  // Status bar panels 0, 1 and 2, all three at once.
  void SetStatus(const QString& panel0, const QString& panel1, const QString& panel2) override;
  // One panel alone, the others keep their texts.
  void SetStatusPanel(int panel, const QString& text) override;
  QString StatusPanelText(int panel) const;
  // Shows or hides the commit button "&Felvétel".
  void ShowFelvitel(bool show) override;
  // Enables the commands that need a phone book when the phone book windows plus `delta` are not 0.
  void UpdateCommands(int delta) override;

  // ActiveBook's document and paging, for the search windows.
  const TAdatlapLista* ActiveDocument() const override;
  void ShowActiveRecord(std::int32_t n) override;

  QMdiArea* MdiArea() const override { return mdi_area_; }
  QToolBar* ToolBar() const override { return tool_bar_; }
  // The open phone book windows, not counting one whose close handling has let it go.
  QList<TCimtekercs_form*> PhoneBooks() const;
  // The phone book window last brought to the front inside the frame, which the forwarded commands
  // act on; none when there is none.
  TCimtekercs_form* ActivePhoneBook() const;
  void Tile() override;
  void Cascade() override;
  void ArrangeIcons() override;
  // Opens each book in a window of its own, as File Open does with the name chosen: the command
  // line's books. A relative path is taken from the current folder.
  void OpenBookFiles(const QStringList& paths);
  // Runs every phone book window's close handling; false when one of them stays open.
  bool ClosePhoneBooks() override;

  // The single-instance windows, created at start-up and plugged in here. A command whose window is
  // not plugged in does nothing.
  void SetAboutBox(QWidget* about_box) { about_box_ = about_box; }
  void SetFindDialog(QWidget* find_dialog) { find_dialog_ = find_dialog; }
  void SetPrintDialog(QWidget* print_dialog) { print_dialog_ = print_dialog; }
  void SetResultsWindow(QWidget* results_window) { results_window_ = results_window; }
  QWidget* AboutBox() const { return about_box_; }
  QWidget* FindDialog() const { return find_dialog_; }
  QWidget* PrintDialog() const { return print_dialog_; }
  QWidget* ResultsWindow() const { return results_window_; }
  // Reports of the phone book windows.
  void BookActivated(TCimtekercs_form* book) override;
  void BookCleared(const TCimtekercs_form* book) override;
  void BookClosed(const TCimtekercs_form* book) override;
  void BookChangeShown(const TCimtekercs_form* book) override;

 public slots:
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void Autosave1Click();
  void FindButtonClick() override;
  void PrintButtonClick();
  void About1Click();
  // The help window, made at its first use.
  void Help2Click();
  void Exit1Click();
  void Toolbar2Click();
  void elejeButtonClick();
  void VegeButtonClick();
  void elozoButtonClick();
  void UjElemButtonClick();
  void KovButtonClick();
  void felvitelClick();
  void Emailpreferences1Click();
  void Homepagesettings1Click();
  void Internalmailing1Click();
  void Fastinternalbrowser1Click();
  // F3: the find dialog's last search again, on the active phone book.
  void RepeatFindClick();
  // File > "Nyomtatási &kép": the print dialog's pages in the toolkit's print preview.
  void PrintPreview1Click();
  // File > "Importálás...": a vCard or CSV file's records into the active phone book (a new one
  // when none is open), one undoable step, then the import report.
  void Importalas1Click();
  // File > "Exportálás...": the active phone book as vCard 3.0, vCard 4.0 or CSV.
  void Exportalas1Click();
  // File > "Korábbi változatok...": the active book's previous versions; the one chosen opens in a
  // new window as a book without a file.
  void KorabbiValtozatok1Click();
  // File > "Szinkronizálás...": the active vCard book's CardDAV account and sync (a .cir book or
  // one without a file is told how to save it as a vCard book).
  void Szinkronizalas1Click();

 protected:
  // Closing the frame first closes every phone book window, each asking about unsaved changes.
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateShortcuts();
  void AddPrintPreview();
  void AddContactCommands();
  void AddVersionsCommand();
  // File > "Legutóbbi címtekercsek", and the phone book windows' reports of the books they open
  // and save into it.
  void AddRecentBooks();
  void FollowRecentBooks(TCimtekercs_form* book);
  void AddSyncCommand();
  // The timed sync of a book whose account asks for one, from its opening on.
  void FollowSync(TCimtekercs_form* book);
  // The book window's sync, its progress and result in the status bar's last panel.
  syncwindow::TBookSyncRunner* SyncRunnerOf(TCimtekercs_form& book);
  void CreateToolBar();
  void CreateStatusBar();
  // Names for a screen reader where the parts show no caption.
  void NameForScreenReaders();
  QAction* MakeAction(const char* name, const QString& text, void (Tmainform::*handler)());
  TCimtekercs_form* CreatePhoneBook();
  // File Open's steps around loading the new window: minimised meanwhile, restored and cascaded
  // after, stopped by an error.
  void OpenInNewWindow(const std::function<void(TCimtekercs_form&)>& load);
  void SubWindowActivated(QMdiSubWindow* window);
  void RebuildMenuBar();
  // Runs `handler` on the active phone book window, if there is one.
  void Forward(const std::function<void(TCimtekercs_form&)>& handler);
  bool FelvitelKey(const QKeyEvent* key) const;
  // The commit button: shown for a begun record, and as "Módosítás" for a changed shown record.
  void UpdateFelvitel();

  QMdiArea* mdi_area_ = nullptr;
  QToolBar* tool_bar_ = nullptr;
  QLabel* status_panels_[3] = {};
  QMenu* File1 = nullptr;
  QMenu* View2 = nullptr;
  QMenu* Internet1 = nullptr;
  QMenu* Help1 = nullptr;

  QAction* New2 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;  // also the tool bar's SaveButton
  QAction* SaveAs1 = nullptr;
  QAction* Autosave1 = nullptr;
  QAction* Print1 = nullptr;  // also the tool bar's PrintButton
  QAction* Exit2 = nullptr;   // also the tool bar's SpeedButton6
  QAction* Toolbar2 = nullptr;
  QAction* About1 = nullptr;  // also the tool bar's SpeedButton7
  QAction* FindButton = nullptr;
  QAction* elejeButton = nullptr;
  QAction* VegeButton = nullptr;
  QAction* elozoButton = nullptr;
  QAction* UjElemButton = nullptr;
  QAction* KovButton = nullptr;
  QAction* felvitel = nullptr;
  bool felvitel_shown_ = false;  // a begun record awaits the commit button
  QAction* RepeatFind = nullptr;
  QAction* PrintPreview1 = nullptr;
  QAction* Importalas1 = nullptr;
  QAction* Exportalas1 = nullptr;
  QAction* KorabbiValtozatok1 = nullptr;
  QAction* Szinkronizalas1 = nullptr;
  recentbooks::TRecentBooksMenu* recent_books_ = nullptr;

  QPointer<TCimtekercs_form> active_book_;
  // ActiveFirst is the first record of this window's document; null stands for none.
  QPointer<TCimtekercs_form> active_first_owner_;
  QPointer<TCimtekercs_form> last_activated_;

  QPointer<QWidget> about_box_;
  QPointer<QWidget> help_window_;
  QPointer<QWidget> find_dialog_;
  QPointer<QWidget> print_dialog_;
  QPointer<QWidget> results_window_;
};

}  // namespace cimtekercs
