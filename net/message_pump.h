#pragma once
// The nested message loops of a thread that owns windows: waiting for a
// download or a history answer, a menu, a message box, an animation,
// letting the window catch up inside a long fill. They share one rule for
// the quit: a WM_QUIT ends the nested loop and is posted again, so the
// thread's own loop sees it and ends too.
#include <windows.h>

#include <functional>

// Handles one message taken from the queue: a WM_QUIT is posted again and
// gives false; any other message is translated and dispatched (true).
bool HandleQueuedMessage(const MSG& message);

// Handles every message already waiting, without waiting for more. False
// when a WM_QUIT came.
bool HandleWaitingMessages();

// Which messages a loop takes from the queue and drops unhandled.
using MessageSkip = std::function<bool(const MSG& message)>;

// Waits for the next message and handles it as HandleQueuedMessage does,
// unless `skip` drops it. False
// when a WM_QUIT came or the queue failed.
bool HandleNextMessage(const MessageSkip& skip = nullptr);
