#pragma once

class QThread;

// Ends a worker thread its owner is about to destroy: asks its event loop to quit
// and waits up to waitMs. A thread still running after that is never destroyed
// while it runs: it is taken from its parent and deletes itself once it finishes.
// Does nothing for a null thread.
void quitAndReleaseThread(QThread* thread, int waitMs);
