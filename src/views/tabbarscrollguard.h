#pragma once

class QTabBar;

// Qt 6.4 scrolls a tab bar whose last tab is hidden as if the chosen tab had to be
// brought in from the right: each tab the user picks slides to the right end, behind
// an empty band where the first tabs belong. The guard watches the bar (choice,
// resize, show) and, when its first shown tab has moved off the left edge that way,
// lays it out again from its start, where the chosen tab is in view.
void guardTabBarScrolling(QTabBar* bar);
