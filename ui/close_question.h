#pragma once

// How the window asks whether it may close while a run writes to the
// cartridge or to the reader's firmware. The window never opens the message
// box itself: it hands the question to the asker, which by default shows a
// message box. Tests put an asker of their own in its place, so no modal
// dialog ever waits for an answer there.

#include <QString>
#include <functional>

class QWidget;

struct CloseQuestion {
  QWidget* parent = nullptr;
  QString title;
  QString text;             // what closing now would do, and the question
  QString closeWhenEnded;   // the button that closes the window once the run has ended
  QString keepOpen;         // the button that leaves the window open
};

enum class CloseAnswer { CloseWhenEnded, KeepOpen };

using CloseAsker = std::function<CloseAnswer(const CloseQuestion&)>;

// Asks the installed asker.
CloseAnswer askBeforeClosing(const CloseQuestion& question);

// Installs `asker` in place of the message box; an empty function brings the
// message box back.
void setCloseAsker(CloseAsker asker);
