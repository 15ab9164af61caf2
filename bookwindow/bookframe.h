// What a phone book window asks of the frame it lives in; the main window answers.
#pragma once

#include <QString>

class QMdiArea;
class QToolBar;

namespace cimtekercs {

class TCimtekercs_form;

class TBookFrame {
 public:
  // Status bar panels 0, 1 and 2, all three at once.
  virtual void SetStatus(const QString& panel0, const QString& panel1, const QString& panel2) = 0;
  // One panel alone, the others keep their texts.
  virtual void SetStatusPanel(int panel, const QString& text) = 0;
  // Shows or hides the commit button "&Felvétel".
  virtual void ShowFelvitel(bool show) = 0;
  // Enables the commands that need a phone book when the phone book windows plus `delta` are not 0.
  virtual void UpdateCommands(int delta) = 0;

  // Reports of the phone book windows: activation or deactivation, the document cleared, the
  // window gone.
  virtual void BookActivated(TCimtekercs_form* book) = 0;
  virtual void BookCleared(const TCimtekercs_form* book) = 0;
  virtual void BookClosed(const TCimtekercs_form* book) = 0;

  // The window's unstored change of a shown record appeared or went (the frame's store button).
  virtual void BookChangeShown(const TCimtekercs_form* book) = 0;

  // The frame's commands that a phone book window's menus forward.
  virtual void FindButtonClick() = 0;
  virtual void Tile() = 0;
  virtual void Cascade() = 0;
  virtual void ArrangeIcons() = 0;
  virtual bool ClosePhoneBooks() = 0;
  virtual QToolBar* ToolBar() const = 0;
  virtual QMdiArea* MdiArea() const = 0;

 protected:
  ~TBookFrame() = default;
};

}  // namespace cimtekercs
