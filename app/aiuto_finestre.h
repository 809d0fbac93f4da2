// Help in every window: F1 and a "Help" button in the window's bottom-right corner, both
// opening the manual at the window's own section.
#pragma once
#include <functional>

class QPushButton;
class QWidget;

namespace quintaro {

// Adds both to `finestra`; `apri` opens the manual at the right section. Returns the button.
// Where the Help button's top edge is in a window of that size: drawings stop above it.
int cima_aiuto(const QWidget& finestra);
QPushButton* collega_aiuto(QWidget* finestra, std::function<void()> apri);

}  // namespace quintaro
