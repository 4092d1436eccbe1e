#pragma once

#include <QIcon>

/// The program's own icon, in every size it ships, for its windows and the About window.
QIcon ApplicationIcon();
