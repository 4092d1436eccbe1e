#pragma once

// The unit that the comment store's design names; the store lives in CommentStore.h.
#include "list/CommentStore.h"
