// SPDX-License-Identifier: MIT
#include "localisation/localizeBase.h"

// The base has no behaviour of its own; this file keeps the one-class-per-file-pair layout.
