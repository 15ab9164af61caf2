// Controls at fixed positions, window placement, and the texts between controls and records.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QWidget;

namespace cimtekercs {

inline constexpr int kEditHeight = 21;

// A record's stored bytes as the windows show them, and a typed text as a record stores it.
QString ShownText(std::string_view bytes);
std::string StoredText(const QString& text);

// A label at (x, y), sized to its caption. With a buddy its access key moves the focus there;
// without one the key is only underlined. The caption as written is kept in the "caption" property.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                  QWidget* buddy = nullptr, bool bold = false);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width);

// Moves a window, frame included, to the middle of its screen.
void CentreOnScreen(QWidget* window);

}  // namespace cimtekercs
